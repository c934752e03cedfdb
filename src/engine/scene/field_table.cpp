/*
 * Holds the part of field listing that needs no template code. Entries are appended in listing
 * order, then hints are filled in through a chain; duplicate names and empty ranges throw while
 * the table is being built.
 */
#include "engine/scene/field_table.h"

#include <cstdio>
#include <stdexcept>

namespace eng {

FieldTable::Hints FieldTable::add(std::string name, Compile compile) {
    if (indexOf(name) >= 0) throw std::logic_error("field " + name + " is listed twice");
    fields_.push_back({std::move(name), compile, {}});
    // An index, not a reference, since a later push_back may move the entries.
    return Hints(*this, fields_.size() - 1);
}

FieldTable::Hints& FieldTable::Hints::range(double min, double max) {
    // Written negated so that a NaN bound is refused too; min equal to max passes.
    if (!(min <= max)) throw std::logic_error("field " + table_.fields_[index_].name + " has an empty range");
    hints().min = min;
    hints().max = max;
    return *this;
}

FieldTable::Hints& FieldTable::Hints::unit(std::string unit) {
    hints().unit = std::move(unit);
    return *this;
}

FieldTable::Hints& FieldTable::Hints::about(std::string about) {
    hints().about = std::move(about);
    return *this;
}

FieldTable::Hints& FieldTable::Hints::state() {
    hints().state = true;
    return *this;
}

namespace {
// As a file writes it: 0.25, 100, 1e+06.
std::string shortNumber(double d) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", d);
    return text;
}
}  // namespace

std::string FieldHints::rangeText() const {
    const std::string u = unit.empty() ? "" : " " + unit;
    // An open upper end is tested first, so 5 with no lower bound and unit "m" falls through to
    // "at most 5 m".
    if (max == std::numeric_limits<double>::infinity()) return "at least " + shortNumber(min) + u;
    if (min == -std::numeric_limits<double>::infinity()) return "at most " + shortNumber(max) + u;
    return shortNumber(min) + " to " + shortNumber(max) + u;
}

int FieldTable::indexOf(std::string_view name) const {
    // add refuses duplicates, so the first match is the only one.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
