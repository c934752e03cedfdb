/*
 * Turns the batches of a sweep into a table of points and reports that table as text, CSV or a
 * PNG. tableOf builds the table from batches alone, finding the varied fields by comparing their
 * sets, and leaves the points sorted by value. The printers and the chart recompute each point's
 * figures from its rows through sweepFiguresOf, so the outputs agree on what is counted. The
 * drawing helpers share one cairo context, whose colour, line width and font size carry over from
 * call to call, so each sets what it needs before drawing.
 */
#include "app/sweep_table.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/batch_report.h"
#include "app/swept_field.h"
#include "engine/core/math.h"
#include "flow/level_manager.h"

namespace app {

namespace {

std::string fixed(double v, int decimals = 1) { return eng::formatFixed(static_cast<float>(v), decimals); }
std::string percent(double rate) { return fixed(100 * rate) + " %"; }
std::string cell(const std::optional<double>& v) { return v ? fixed(*v) : "-"; }

// Text that fills its column still gets two spaces, so neighbouring columns cannot run together: a
// 12-letter text in a width of 10 comes out 14 wide.
std::string pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + "  " : text + std::string(width - text.size(), ' ');
}

std::string shortName(const std::string& field) {
    const auto dot = field.rfind('.');
    return dot == std::string::npos ? field : field.substr(dot + 1);
}

std::optional<double> meanOf(const std::vector<RunRecord>& rows, const std::function<double(const RunRecord&)>& of) {
    if (rows.empty()) return std::nullopt;
    double sum = 0;
    for (const RunRecord& r : rows) sum += of(r);
    return sum / static_cast<double>(rows.size());
}

// A measure of the chart: its name and its value at a point.
struct Plotted {
    const char* name;
    std::function<std::optional<double>(const SweepFigures&)> of;
};

// The completion rate has to stay first: panel() recognises it by its address in this one static
// list, and gives it the fixed 0 to 100 scale and the interval bars.
const std::vector<Plotted>& plotted() {
    static const std::vector<Plotted> p{
        {"completed (%)", [](const SweepFigures& f) -> std::optional<double> { return 100 * f.completed.rate(); }},
        {"time to finish (s), median", [](const SweepFigures& f) { return f.medianTime; }},
        {"kills, mean", [](const SweepFigures& f) { return f.kills; }},
        {"damage taken, mean", [](const SweepFigures& f) { return f.damageTaken; }},
        {"hit points left, mean", [](const SweepFigures& f) { return f.hitPointsLeft; }},
    };
    return p;
}

void text(cairo_t* c, double x, double y, const std::string& s, double size = 12) {
    cairo_set_source_rgb(c, 0.1, 0.1, 0.1);
    cairo_set_font_size(c, size);
    cairo_move_to(c, x, y);
    cairo_show_text(c, s.c_str());
}

// One measure against the first field's value, its dots joined; the
// completion rate with its 95 % interval.
void panel(cairo_t* c, double x, double y, double w, double h, const SweepTable& t, const Plotted& m) {
    std::vector<std::pair<double, double>> dots;
    std::vector<std::pair<double, double>> bars;
    for (const SweepPoint& p : t.points) {
        const SweepFigures f = sweepFiguresOf(p.rows);
        if (auto v = m.of(f)) dots.emplace_back(p.at[0], *v);
        // Bars are gathered for every point, but dots just for points with a value. The two
        // indexes still match where bars are read, because the completion rate has a value at each
        // point.
        bars.emplace_back(100 * f.completed.low(), 100 * f.completed.high());
    }
    text(c, x, y - 10, m.name, 14);
    cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
    cairo_set_line_width(c, 1);
    cairo_move_to(c, x, y);
    cairo_line_to(c, x, y + h);
    cairo_line_to(c, x + w, y + h);
    cairo_stroke(c);
    // Compares addresses, not names, so the caller must pass an element of plotted() itself; a
    // copy would be drawn as an ordinary measure.
    const bool rate = &m == &plotted().front();
    if (dots.empty()) return;
    double lo = rate ? 0 : dots[0].second, hi = rate ? 100 : dots[0].second;
    for (const auto& [v, value] : dots) {
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    if (!rate) {
        // A margin of at least 1 on both sides keeps hi - lo above 0, which py divides by: values
        // all at 5 give a scale from 4 to 6, and 10 to 40 gives 7 to 43.
        const double room = std::max(1.0, (hi - lo) * 0.1);
        lo -= room;
        hi += room;
    }
    // Takes the first and last points as the ends of the axis, so the points must be sorted by
    // value. If both ends are equal, px puts everything in the middle instead of dividing by zero.
    const double v0 = t.points.front().at[0], v1 = t.points.back().at[0];
    auto px = [&](double v) { return x + w * (v1 == v0 ? 0.5 : (v - v0) / (v1 - v0)); };
    // Cairo's y grows downwards, so the fraction is turned round: hi lands on y and lo on y + h.
    auto py = [&](double value) { return y + h * (1 - (value - lo) / (hi - lo)); };
    cairo_set_source_rgb(c, 0.18, 0.42, 0.75);
    cairo_set_line_width(c, 2);
    for (std::size_t i = 0; i < dots.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(c, px(dots[i].first), py(dots[i].second));
    cairo_stroke(c);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        cairo_arc(c, px(dots[i].first), py(dots[i].second), 3.5, 0, 2 * M_PI);
        cairo_fill(c);
        if (rate) {
            cairo_set_line_width(c, 1);
            cairo_move_to(c, px(dots[i].first), py(bars[i].first));
            cairo_line_to(c, px(dots[i].first), py(bars[i].second));
            cairo_stroke(c);
        }
    }
    text(c, x - 46, y + 10, fixed(hi, rate ? 0 : 1), 10);
    text(c, x - 46, y + h, fixed(lo, rate ? 0 : 1), 10);
    for (const SweepPoint& p : t.points) text(c, px(p.at[0]) - 8, y + h + 14, valueText(p.at[0]), 10);
}

// The completion rate over the grid: dark at 0, bright at 100 %.
void heatMap(cairo_t* c, double x, double y, double w, double h, const SweepTable& t) {
    std::vector<double> columns, rows;
    for (const SweepPoint& p : t.points) {
        if (std::find(columns.begin(), columns.end(), p.at[0]) == columns.end()) columns.push_back(p.at[0]);
        if (std::find(rows.begin(), rows.end(), p.at[1]) == rows.end()) rows.push_back(p.at[1]);
    }
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    const double cw = w / static_cast<double>(columns.size()), ch = h / static_cast<double>(rows.size());
    text(c, x, y - 30, "completed (%) by " + t.fields[0] + " (across) and " + t.fields[1] + " (up)", 14);
    for (const SweepPoint& p : t.points) {
        const auto i = std::find(columns.begin(), columns.end(), p.at[0]) - columns.begin();
        const auto j = std::find(rows.begin(), rows.end(), p.at[1]) - rows.begin();
        const double rate = sweepFiguresOf(p.rows).completed.rate();
        // Row 0 is the lowest value and sits at the bottom, and j + 1 gives the top edge of its
        // cell: with h = 560 and two rows, row 0 starts at y + 280 and row 1 at y.
        const double cx = x + static_cast<double>(i) * cw, cy = y + h - static_cast<double>(j + 1) * ch;
        cairo_set_source_rgb(c, 0.15 + 0.8 * rate, 0.1 + 0.75 * rate, 0.35 * (1 - rate) + 0.1);
        cairo_rectangle(c, cx, cy, cw - 1, ch - 1);
        cairo_fill(c);
        cairo_set_source_rgb(c, rate > 0.5 ? 0 : 1, rate > 0.5 ? 0 : 1, rate > 0.5 ? 0 : 1);
        cairo_set_font_size(c, 12);
        cairo_move_to(c, cx + cw / 2 - 16, cy + ch / 2 + 4);
        cairo_show_text(c, fixed(100 * rate).c_str());
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        text(c, x + (static_cast<double>(i) + 0.5) * cw - 8, y + h + 16, valueText(columns[i]), 11);
    for (std::size_t j = 0; j < rows.size(); ++j)
        text(c, x - 50, y + h - (static_cast<double>(j) + 0.5) * ch + 4, valueText(rows[j]), 11);
}

// Reads the number after the '='. Without a '=', npos + 1 wraps to 0, so begin still points into
// the string and the test below refuses the text. The number must run to the end: "=10" gives 10,
// "=10x" nothing.
std::optional<double> valueOf(const std::string& set) {
    const auto eq = set.find('=');
    double v = 0;
    const char* begin = set.data() + eq + 1;
    auto [end, ec] = std::from_chars(begin, set.data() + set.size(), v);
    if (eq == std::string::npos || ec != std::errc{} || end != set.data() + set.size()) return std::nullopt;
    return v;
}

}  // namespace

SweepFigures sweepFiguresOf(const std::vector<RunRecord>& rows) {
    SweepFigures f;
    f.completed.of = rows.size();
    std::vector<double> times;
    for (const RunRecord& r : rows)
        if (r.outcome == RunOutcome::Completed) {
            ++f.completed.count;
            times.push_back(r.levelSeconds);
        }
    if (auto s = spreadOf(times)) f.medianTime = s->median;
    f.kills = meanOf(rows, [](const RunRecord& r) { return r.kills; });
    f.damageTaken = meanOf(rows, [](const RunRecord& r) { return r.damageTaken; });
    f.hitPointsLeft = meanOf(rows, [](const RunRecord& r) { return r.hitPointsLeft; });
    return f;
}

// The heading is taken from the first point's key alone, so the other points must share its level,
// gun, runs and seeds. Seeds are shown as an inclusive range: 100 runs from seed 1 end at 1 + 100
// - 1 = 100.
void printSweep(std::ostream& out, const SweepTable& t) {
    if (t.points.empty()) return;
    const BatchKey& k = t.points.front().key;
    out << "sweep: level " << k.level << (k.level == LevelManager::kWaveLevel ? " (the wave level)" : "") << ", gun "
        << k.gun << ", " << k.runs << " runs a value, seeds " << k.firstSeed << " to " << k.firstSeed + k.runs - 1
        << '\n';
    out << "varied:";
    for (std::size_t i = 0; i < t.fields.size(); ++i) out << (i ? ", " : " ") << t.fields[i];
    out << "\nsets:";
    if (t.fixedSets.empty()) out << " none";
    for (std::size_t i = 0; i < t.fixedSets.size(); ++i) out << (i ? ", " : " ") << t.fixedSets[i];
    out << "\n\n";
    std::vector<std::size_t> widths;
    // A column is at least 10 wide, or the short name plus two spaces: "damage" gets 10, a
    // 13-letter name 15. The rows index widths by position, so p.at needs one value per field, in
    // the same order.
    for (const std::string& f : t.fields) widths.push_back(std::max<std::size_t>(10, shortName(f).size() + 2));
    for (std::size_t i = 0; i < t.fields.size(); ++i) out << pad(shortName(t.fields[i]), widths[i]);
    out << pad("completed (95 % interval)", 42) << pad("time to finish (s)", 20) << pad("kills", 8)
        << pad("damage taken", 14) << "hit points left\n";
    for (const SweepPoint& p : t.points) {
        const SweepFigures f = sweepFiguresOf(p.rows);
        for (std::size_t i = 0; i < p.at.size(); ++i) out << pad(valueText(p.at[i]), widths[i]);
        const Share& s = f.completed;
        out << pad(std::to_string(s.count) + " of " + std::to_string(s.of) + " = " + percent(s.rate()) + " (" +
                       percent(s.low()) + " to " + percent(s.high()) + ")",
                   42)
            << pad(cell(f.medianTime), 20) << pad(cell(f.kills), 8) << pad(cell(f.damageTaken), 14)
            << cell(f.hitPointsLeft) << '\n';
    }
}

// Unlike the printed table, this keeps the full field names, writes the rate's bounds as fractions
// rather than percentages, and leaves a measure without a value as an empty cell, so the column
// count stays the same.
void writeSweepCsv(std::ostream& out, const SweepTable& t) {
    for (const std::string& f : t.fields) out << f << ',';
    out << "runs,completed,completed low,completed high,median time to finish,mean kills,mean damage taken,"
           "mean hit points left\n";
    auto cellOf = [](const std::optional<double>& v) { return v ? eng::formatFloat(static_cast<float>(*v)) : ""; };
    for (const SweepPoint& p : t.points) {
        const SweepFigures f = sweepFiguresOf(p.rows);
        for (double v : p.at) out << valueText(v) << ',';
        out << p.rows.size() << ',' << f.completed.count << ','
            << eng::formatFloat(static_cast<float>(f.completed.low())) << ','
            << eng::formatFloat(static_cast<float>(f.completed.high())) << ',' << cellOf(f.medianTime) << ','
            << cellOf(f.kills) << ',' << cellOf(f.damageTaken) << ',' << cellOf(f.hitPointsLeft) << '\n';
    }
}

std::optional<std::string> drawSweepChart(const std::string& path, const SweepTable& t) {
    const bool grid = t.fields.size() == 2;
    const int width = 1000, height = grid ? 700 : 1000;
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* c = context.get();
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    if (grid) {
        heatMap(c, 80, 70, width - 140, height - 140, t);
    } else {
        text(c, 60, 24, "against " + t.fields[0], 15);
        const auto& ms = plotted();
        for (std::size_t i = 0; i < ms.size(); ++i) {
            // Two panels to a row, 470 apart, and rows 310 apart: the fifth (i = 4) starts at x
            // 70, y 690 and its axes end at y 930, inside the 1000 high image.
            const double px = 70 + static_cast<double>(i % 2) * 470, py = 70 + static_cast<double>(i / 2) * 310;
            panel(c, px, py, 400, 240, t, ms[i]);
        }
    }
    cairo_surface_flush(surface.get());
    // Cairo keeps an earlier failure on the surface, so one that could not be created is reported
    // here as well, as a chart that cannot be written.
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        return "cannot write the chart '" + path + "'";
    return std::nullopt;
}

// Compares the sets position by position, so the batches must list the same fields in the same
// order. A position whose text differs in some batch is a varied field, the rest are fixed. The
// result is assigned to out at the very end, so out stays untouched when a reason is returned.
std::optional<std::string> tableOf(std::vector<SweepPoint> points, SweepTable& out) {
    if (points.size() < 2) return "a sweep has two values or more; these rows hold " + std::to_string(points.size());
    const std::vector<std::string>& first = points[0].key.sets;
    for (const SweepPoint& p : points)
        if (p.key.sets.size() != first.size()) return "the batches set different fields, so they are not one sweep's";
    std::vector<std::size_t> varied;
    SweepTable t;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const std::string field = first[i].substr(0, first[i].find('='));
        bool differs = false;
        for (const SweepPoint& p : points) {
            if (p.key.sets[i].substr(0, p.key.sets[i].find('=')) != field)
                return "the batches set different fields, so they are not one sweep's";
            differs |= p.key.sets[i] != first[i];
        }
        if (!differs) {
            t.fixedSets.push_back(first[i]);
            continue;
        }
        varied.push_back(i);
        t.fields.push_back(field);
    }
    if (varied.empty() || varied.size() > 2)
        return "a sweep varies one field or two, these batches " + std::to_string(varied.size());
    for (SweepPoint& p : points) {
        BatchKey a = p.key, b = points[0].key;
        // With the sets blanked on both copies, sameBatch compares just what must be equal across
        // the sweep.
        a.sets = b.sets = {};
        if (!a.sameBatch(b)) return "the batches differ in more than the varied fields (level, gun, seconds, seeds...)";
        p.at.clear();
        for (std::size_t i : varied) {
            const auto v = valueOf(p.key.sets[i]);
            if (!v) return "the varied value of '" + p.key.sets[i] + "' is not a number";
            p.at.push_back(*v);
        }
    }
    // Vectors compare element by element, so the order is by the first field, then the second:
    // (10, 1), (10, 2), (20, 1). Equal points end up side by side, which lets the loop below find
    // duplicates by looking at neighbours. Numbers are compared, so "=10" and "=10.0" count as the
    // same value.
    std::sort(points.begin(), points.end(), [](const SweepPoint& a, const SweepPoint& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].at == points[i - 1].at) return "a value is given twice: " + points[i].key.sets[varied[0]];
    t.points = std::move(points);
    out = std::move(t);
    return std::nullopt;
}

}  // namespace app
