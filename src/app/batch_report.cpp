/*
 * Turns the rows of a batch into figures and prints them as aligned text tables. figuresOf()
 * counts completions and milestones, and the chart uses it as well. The table of measures says how
 * to take each value from a row and which rows count, and both the report and the comparison walk
 * through it, so a new entry appears in both. printComparison() prints two full reports and then
 * the differences, and relies on the rows of both batches standing in the same seed order.
 */
#include "app/batch_report.h"

#include <array>
#include <functional>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/core/math.h"
#include "flow/level_manager.h"

namespace app {

namespace {

// One line of the report: its label and the way to get its value from a row.
struct Measure {
    const char* name;
    // The run's value; empty when the run does not count for it.
    std::function<std::optional<double>(const RunRecord&)> of;
};

// Built on the first call and shared from then on. The order here is the order of the printed
// lines.
const std::array<Measure, 6>& measures() {
    static const std::array<Measure, 6> m{{
        {"time to finish (s)",
         [](const RunRecord& r) -> std::optional<double> {
             // A run that did not complete has no time to finish; counting the time at which it
             // ended would pull the mean towards the failures.
             if (r.outcome != RunOutcome::Completed) return std::nullopt;
             return r.levelSeconds;
         }},
        {"kills", [](const RunRecord& r) -> std::optional<double> { return r.kills; }},
        {"damage taken", [](const RunRecord& r) -> std::optional<double> { return r.damageTaken; }},
        {"hit points left", [](const RunRecord& r) -> std::optional<double> { return r.hitPointsLeft; }},
        {"shots fired", [](const RunRecord& r) -> std::optional<double> { return r.shotsFired; }},
        {"accuracy (%)",
         [](const RunRecord& r) -> std::optional<double> {
             // Without a shot there is no accuracy: leaving the run out avoids a division by zero
             // and does not count it as 0 %.
             if (r.shotsFired == 0) return std::nullopt;
             // The 100.0 comes first so that the whole sum is done in floating point: 30 hits of
             // 40 shots give 75.
             return 100.0 * r.hits / r.shotsFired;
         }},
    }};
    return m;
}

std::string fixed(double v, int decimals = 1) { return eng::formatFixed(static_cast<float>(v), decimals); }
// Takes a rate from 0 to 1: 0.425 becomes "42.5 %".
std::string percent(double rate) { return fixed(100 * rate) + " %"; }

std::string shareText(const Share& s) {
    return std::to_string(s.count) + " of " + std::to_string(s.of) + " = " + percent(s.rate()) + " (95 % interval " +
           percent(s.low()) + " to " + percent(s.high()) + ")";
}

// Sets the text to the right of its cell. Longer text is not cut, it pushes the rest of the line
// along.
std::string column(const std::string& text, int width) {
    std::ostringstream s;
    s << std::setw(width) << text;
    return s.str();
}

// Pads to the width on the right, so "kills" in 20 gets 15 spaces. Text that fills or exceeds the
// cell still gets one space, to keep it apart from the next.
std::string left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// Without a spread it prints four dashes of the same width, so the columns stay in line.
std::string spreadCells(const std::optional<Spread>& s) {
    if (!s) return column("-", 10) + column("-", 10) + column("-", 10) + column("-", 10);
    return column(fixed(s->mean), 10) + column(fixed(s->median), 10) + column(fixed(s->p10), 10) +
           column(fixed(s->p90), 10);
}

// Holds only the runs that count for the measure, so its size differs between measures; the report
// shows it in the "runs" column.
std::vector<double> valuesOf(const Measure& m, const std::vector<RunRecord>& rows) {
    std::vector<double> v;
    for (const RunRecord& r : rows)
        if (auto x = m.of(r)) v.push_back(*x);
    return v;
}

// The times of the runs that reached milestone i, counted from 0. Rows that hold fewer milestones
// are passed over.
std::vector<double> milestoneTimes(const std::vector<RunRecord>& rows, std::size_t i) {
    std::vector<double> v;
    for (const RunRecord& r : rows)
        if (i < r.milestones.size() && r.milestones[i]) v.push_back(*r.milestones[i]);
    return v;
}

// runs is the number of rows in hand, while the last seed comes from the key: first seed 1 and 100
// runs give "seeds 1 to 100".
void printBatchLines(std::ostream& out, const BatchKey& k, std::size_t runs) {
    out << "batch: level " << k.level
        << (k.level == LevelManager::kWaveLevel ? " (the wave level)" : " (a campaign level)") << ", gun " << k.gun
        << ", " << runs << " runs, seeds " << k.firstSeed << " to " << k.firstSeed + k.runs - 1 << '\n';
    out << "sets:";
    for (std::size_t i = 0; i < k.sets.size(); ++i) out << (i ? ", " : " ") << k.sets[i];
    out << (k.sets.empty() ? " none" : "") << '\n';
}

}  // namespace

const char* milestoneWord(int level) { return level == LevelManager::kWaveLevel ? "wave" : "objective"; }

const char* milestoneVerb(int level) { return level == LevelManager::kWaveLevel ? "got through" : "met"; }

// Every share is of all rows, not of those that got as far as the milestone before, so a run that
// failed early counts against all later ones. The list has kMilestones entries even for no rows,
// which lets two batches be compared place by place.
BatchFigures figuresOf(const std::vector<RunRecord>& rows) {
    BatchFigures f;
    f.completed.of = rows.size();
    f.milestones.assign(kMilestones, Share{0, rows.size()});
    for (const RunRecord& r : rows) {
        if (r.outcome == RunOutcome::Completed) {
            ++f.completed.count;
            f.timeToFinish.push_back(r.levelSeconds);
        }
        for (std::size_t i = 0; i < kMilestones && i < r.milestones.size(); ++i)
            if (r.milestones[i]) ++f.milestones[i].count;
    }
    return f;
}

void printReport(std::ostream& out, const BatchKey& key, const std::vector<RunRecord>& rows) {
    const BatchFigures f = figuresOf(rows);
    printBatchLines(out, key, rows.size());
    out << "completed: " << shareText(f.completed) << '\n';
    out << "outcomes:";
    for (RunOutcome o : {RunOutcome::Completed, RunOutcome::Failed, RunOutcome::TimeUp, RunOutcome::Stuck,
                         RunOutcome::Stopped, RunOutcome::Quit}) {
        std::size_t n = 0;
        // The comparison is true or false and adds 1 or 0, so n is the number of runs with this
        // outcome. An outcome nobody had is still printed with 0, except Quit.
        for (const RunRecord& r : rows) n += r.outcome == o;
        // Only a script quits; the autopilot's batches never show it.
        if (o == RunOutcome::Quit && n == 0) continue;
        out << (o == RunOutcome::Completed ? " " : ", ") << outcomeName(o) << ' ' << n;
    }
    out << "\n\n"
        << left("measure", 20) << column("runs", 6) << column("mean", 10) << column("median", 10) << column("p10", 10)
        << column("p90", 10) << '\n';
    for (const Measure& m : measures()) {
        const std::vector<double> v = valuesOf(m, rows);
        out << left(m.name, 20) << column(std::to_string(v.size()), 6) << spreadCells(spreadOf(v)) << '\n';
    }
    const std::string word = milestoneWord(key.level);
    out << '\n'
        << left(word, 11) << left(milestoneVerb(key.level), 48) << "time (s):" << column("mean", 10)
        << column("median", 10) << column("p10", 10) << column("p90", 10) << '\n';
    for (std::size_t i = 0; i < f.milestones.size(); ++i) {
        const Share& s = f.milestones[i];
        // The cells use the widths of the heading, and the nine spaces after them stand below its
        // "time (s):".
        out << left(std::to_string(i + 1), 11)
            << left(std::to_string(s.count) + " of " + std::to_string(s.of) + " = " + percent(s.rate()) + " (" +
                        percent(s.low()) + " to " + percent(s.high()) + ")",
                    48)
            << "         " << spreadCells(spreadOf(milestoneTimes(rows, i))) << '\n';
    }
}

void printComparison(std::ostream& out, const BatchKey& first, const std::vector<RunRecord>& a, const BatchKey& second,
                     const std::vector<RunRecord>& b) {
    out << "first\n";
    printReport(out, first, a);
    out << "\nsecond\n";
    printReport(out, second, b);
    out << "\ndifference (second - first), paired by seed, with its 95 % interval\n";
    // Prints one difference, or a dash when there is none to estimate. scale is 100 for shares, so
    // 0.05 is shown as +5.0 points, and 1 for measures. Only the plus needs adding, as a negative
    // number brings its own sign.
    auto line = [&](const std::string& name, const std::optional<Difference>& d, double scale) {
        out << left(name, 36);
        if (!d) out << "-\n";
        else
            out << (d->estimate >= 0 ? "+" : "") << fixed(d->estimate * scale) << " (" << fixed(d->low * scale)
                << " to " << fixed(d->high * scale) << ", " << d->n << " pairs)\n";
    };
    const BatchFigures fa = figuresOf(a), fb = figuresOf(b);
    line("completed (points of %)", shareDifference(fa.completed, fb.completed), 100);
    for (const Measure& m : measures()) {
        // Pairs where both runs count for the measure.
        std::vector<double> va, vb;
        // Row i of both batches must be of the same seed. A seed that completed in only one batch
        // gives no pair for the time to finish: if 60 of 100 seeds completed in both, that line
        // rests on 60 pairs.
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const auto x = m.of(a[i]), y = m.of(b[i]);
            if (x && y) {
                va.push_back(*x);
                vb.push_back(*y);
            }
        }
        line(m.name, pairedDifference(va, vb), 1);
    }
    // The first batch's level names the milestones of both, which fits because a comparison plays
    // one level with two collections of sets.
    for (std::size_t i = 0; i < fa.milestones.size() && i < fb.milestones.size(); ++i)
        line(std::string(milestoneWord(first.level)) + " " + std::to_string(i + 1) + " " + milestoneVerb(first.level) +
                 " (points of %)",
             shareDifference(fa.milestones[i], fb.milestones[i]), 100);
}

}  // namespace app
