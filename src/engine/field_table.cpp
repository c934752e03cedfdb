/*
 * Keeps fields in listing order under unique names, so a position serves as the field's index.
 */
#include "engine/field_table.h"

#include <stdexcept>

namespace eng {

void FieldTable::add(std::string name, Compile compile) {
    // Checked before storing, so a repeat, even of a base's field, leaves the table unchanged.
    if (indexOf(name) >= 0) throw std::logic_error("field " + name + " is listed twice");
    fields_.push_back({std::move(name), compile});
}

int FieldTable::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng
