/*
 * Runs a tune from the command line: it turns the arguments into TuneSettings, lets tune() choose
 * the values, and plays each chosen value as a batch through a callback. The arguments and both
 * ends of the range are checked before the first batch. With shards, the callback writes its own
 * slice to the shared directory and waits for the others, so that each process searches on the
 * same rows and arrives at the same next value. A batch that fails leaves the search by an
 * exception that carries the exit code.
 */
#include "app/tune_command.h"

#include <filesystem>
#include <ostream>
#include <variant>

#include "app/batch_call.h"
#include "app/options.h"
#include "app/shard_files.h"
#include "app/swept_field.h"
#include "app/tune_search.h"
#include "engine/core/math.h"

namespace app {

namespace {

// A batch that refused or failed: its exit code, after it said why.
struct BatchFailed {
    int code;
};

std::string measureText(const TuneTarget& target, const std::optional<TuneEstimate>& m) {
    if (!m) return "no run completed";
    if (target.measure == TuneTarget::Measure::Completed) {
        auto pc = [](double v) { return eng::formatFixed(static_cast<float>(100 * v), 1) + " %"; };
        return pc(m->estimate) + " (" + pc(m->low) + " to " + pc(m->high) + ")";
    }
    auto s = [](double v) { return eng::formatFixed(static_cast<float>(v), 1) + " s"; };
    return s(m->estimate) + " (" + s(m->low) + " to " + s(m->high) + ")";
}

}  // namespace

int runTune(CommandArgs args, std::ostream& out, std::ostream& err) {
    BatchCall batch;
    TuneSettings s;
    // Zero stands for "not given" here: both defaults depend on other options and are worked out
    // after parsing.
    s.maxRuns = 0;
    s.tolerance = 0;
    std::vector<std::string> sets;
    std::string target, shard, rows;
    int waitSeconds = 3600;
    OptionParser options("shooter tune");
    batch.addOptions(options);
    options.positive("--runs", s.runsPerBatch, "N", "runs a batch, fresh seeds for each (default 50)")
        .list("--set", sets, "TEMPLATE:CLASS.field=LOW..HIGH",
              "the field to tune and its range; a plain value holds for all")
        .text("--target", target, "completed=R|time=S",
              "the completion rate (0.9) or median seconds to finish to reach")
        .positive("--tolerance", s.tolerance, "T",
                  "stop once the answer's 95 % interval is narrower (default: range / 20)")
        .positive("--max-runs", s.maxRuns, "M", "the most runs to spend (default: 40 batches)")
        .positive("--step", s.step, "S", "play only values LOW + k * S: 1 for a field that takes whole numbers")
        .text("--shard", shard, "K/N",
              "play the K-th of N slices of every batch; the shards share their rows in --rows")
        .path("--rows", rows, "DIR", "the directory the shards of a tune share")
        .positive("--wait", waitSeconds, "S", "how long a shard waits for the others' rows of a batch (default 3600)");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    auto refuse = [&](const std::string& why) {
        err << "shooter tune: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    std::optional<SweptField> field;
    std::size_t at = 0;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SweptParse p = parseSwept(sets[i]);
        if (p.why) return refuse(*p.why);
        if (!p.field) continue;
        // A list or a range with a COUNT has its values filled in and is refused; a plain --set
        // was skipped above and stays in sets for every batch.
        if (field || !p.field->values.empty())
            return refuse("a tune varies one field over a range: one --set FIELD=LOW..HIGH");
        field = p.field;
        at = i;
    }
    if (!field) return refuse("a tune varies one field over a range: one --set FIELD=LOW..HIGH");
    if (target.empty()) return refuse("--target completed=R or --target time=S says what to reach");
    if (auto why = parseTarget(target, s.target)) return refuse(*why);
    // A range may be given backwards: 40..10 is searched as 10 to 40.
    s.low = std::min(field->low, field->high);
    s.high = std::max(field->low, field->high);
    // With 10..40 this is 30 / 20 = 1.5, but not less than a step: a step of 2 makes it 2.
    if (s.tolerance == 0) s.tolerance = std::max(s.step, (s.high - s.low) / 20);
    if (s.maxRuns == 0) s.maxRuns = 40 * s.runsPerBatch;
    // tune() plays both ends before it looks at the limit, so the limit has to cover them: 100
    // runs at 50 a batch.
    if (s.maxRuns < 2 * s.runsPerBatch) return refuse("--max-runs leaves no room for the two ends' batches");
    s.firstSeed = batch.firstSeed();
    int k = 1, n = 1;
    if (!shard.empty()) {
        if (auto why = parseShardOf(shard, k, n)) return refuse(*why);
        if (rows.empty()) return refuse("--shard shares each batch's rows: give the directory with --rows DIR");
    } else if (!rows.empty()) {
        return refuse("--rows goes with --shard");
    }
    // Tries both ends now, so that an end the batch refuses stops the command before any runs are
    // spent.
    for (double end : {s.low, s.high}) {
        std::vector<std::string> endSets = sets;
        endSets[at] = field->setText(end);
        if (!batch.check(endSets, "shooter tune", err)) return kUsageExit;
    }

    TuneResult r;
    try {
        r = tune(s, [&](double value, std::uint64_t first, std::uint64_t runs) {
            std::vector<std::string> valueSets = sets;
            valueSets[at] = field->setText(value);
            auto played = batch.play(valueSets, first, runs, k, n, err);
            // Throwing is the way out of tune(), whose callback can return rows but no failure;
            // the partial result is dropped.
            if (const int* code = std::get_if<int>(&played)) throw BatchFailed{*code};
            BatchRows& mine = std::get<BatchRows>(played);
            if (shard.empty()) return std::move(mine.rows);
            // A batch is named by its first seed: every batch of a tune has seeds of its own.
            auto pathOf = [&](int of) {
                return (std::filesystem::path(rows) /
                        ("seeds-" + std::to_string(first) + "-shard-" + std::to_string(of) + ".csv"))
                    .string();
            };
            std::vector<RunRecord> all;
            // The own slice is written before waiting; if each shard waited first, none would find
            // the others' rows. The shards must also run with the same settings, since the file
            // names tell batches apart by their first seed alone.
            auto why = writeShardRows(pathOf(k), mine);
            if (!why) why = gatherShards(mine, pathOf, std::chrono::seconds(waitSeconds), all);
            if (why) {
                err << "shooter tune: " << *why << '\n';
                throw BatchFailed{1};
            }
            return all;
        });
    } catch (const BatchFailed& f) {
        return f.code;
    }
    out << "tune: " << field->field << " from " << valueText(s.low) << " to " << valueText(s.high) << " for "
        << targetText(s.target) << ", tolerance " << valueText(s.tolerance) << '\n';
    out << "value       runs   "
        << (s.target.measure == TuneTarget::Measure::Completed ? "completed" : "median time to finish")
        << " (95 % interval)\n";
    for (const TunePoint& p : r.points) {
        // Rows of all batches played at this value are pooled, so three batches of 50 show as 150
        // runs. Text too long for its column still gets one space.
        const std::string v = valueText(p.value), n = std::to_string(p.rows.size());
        out << v << std::string(v.size() < 12 ? 12 - v.size() : 1, ' ') << n
            << std::string(n.size() < 7 ? 7 - n.size() : 1, ' ') << measureText(s.target, measureOf(s.target, p.rows))
            << '\n';
    }
    // Just the two ends have been played in this case, and the points are sorted by value, so
    // front is the low end and back the high one.
    if (r.ending == TuneResult::Ending::Unreachable) {
        err << "shooter tune: the range cannot reach " << targetText(s.target) << ": at " << valueText(s.low) << ", "
            << measureText(s.target, measureOf(s.target, r.points.front().rows)) << "; at " << valueText(s.high) << ", "
            << measureText(s.target, measureOf(s.target, r.points.back().rows)) << '\n';
        return kUsageExit;
    }
    out << "answer: " << field->field << " = " << valueText(r.value) << " (95 % interval " << valueText(r.low) << " to "
        << valueText(r.high) << ")\n";
    out << "runs spent: " << r.runs << '\n';
    // Running out of runs still prints the answer so far; the exit code tells a script that its
    // interval is wider than asked.
    if (r.ending == TuneResult::Ending::OutOfRuns) {
        err << "shooter tune: the interval is still " << valueText(r.high - r.low) << " wide, not narrower than "
            << valueText(s.tolerance) << ", after " << r.runs << " runs (--max-runs " << s.maxRuns << ")\n";
        return kUsageExit;
    }
    return 0;
}

}  // namespace app
