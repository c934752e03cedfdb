/*
 * Plays a batch of runs for each value of one or two varied fields and reports them as a table,
 * with a CSV file and a chart on request. runSweep turns the --set options into combinations,
 * checks them all, then plays them one by one. A whole sweep goes straight to tableOf and report;
 * with --shard, each value's rows go to a file instead and nothing is reported. runMerge later
 * reads those files, puts the shards of each value together and ends in the same tableOf and
 * report.
 */
#include "app/sweep_command.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <variant>

#include "app/batch_call.h"
#include "app/options.h"
#include "app/run_output.h"
#include "app/shard_files.h"
#include "app/sweep_table.h"
#include "app/swept_field.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> writeFile(const std::string& path, const std::function<void(std::ostream&)>& what) {
    std::ofstream f(path, std::ios::out | std::ios::trunc);
    if (f) what(f);
    // Text may still sit in the buffer, so the flush is what brings out a write that fails late,
    // such as on a full disk.
    if (!f || !f.flush()) return "cannot write '" + path + "'";
    return std::nullopt;
}

// The summary and the chart of a whole sweep.
int report(const SweepTable& table, const std::string& csv, const std::string& chart, std::ostream& out,
           std::ostream& err, const char* command) {
    printSweep(out, table);
    std::optional<std::string> failure;
    if (!csv.empty()) failure = writeFile(csv, [&](std::ostream& f) { writeSweepCsv(f, table); });
    // After a failed CSV the chart is not drawn, so the first failure is the one reported. The
    // summary has been printed by then in either case.
    if (!failure && !chart.empty()) failure = drawSweepChart(chart, table);
    if (!failure) return 0;
    err << command << ": " << *failure << '\n';
    return 1;
}

int runMerge(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::string csv, chart;
    std::vector<std::string> files;
    OptionParser options("shooter sweep merge FILE...");
    options.arguments(files)
        .path("--csv", csv, "FILE", "also write one summary row per value")
        .path("--chart", chart, "FILE.png", "draw the measures against the value, or the grid's heat map");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    auto refuse = [&](const std::string& why) {
        err << "shooter sweep merge: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    if (files.empty()) return refuse("no files of rows to merge");
    // The shards of each value, gathered by the batch they belong to.
    struct Value {
        BatchKey key;
        // Shard k sits at index k - 1; an empty slot is a shard whose file has not been read.
        std::vector<std::optional<BatchRows>> shards;
    };
    std::vector<Value> values;
    for (const std::string& f : files) {
        // Checked before anything is written, as an output that is also an input would overwrite
        // the rows being merged.
        if ((!csv.empty() && sameFile(csv, f)) || (!chart.empty() && sameFile(chart, f)))
            return refuse("'" + f + "' is an input and an output");
        BatchRows b;
        if (auto why = readRows(f, b)) return refuse(*why);
        auto v = std::find_if(values.begin(), values.end(), [&](const Value& v) { return v.key.sameBatch(b.key); });
        if (v == values.end()) {
            values.push_back({b.key, std::vector<std::optional<BatchRows>>(static_cast<std::size_t>(b.key.shards))});
            // push_back may have moved the elements, so the old iterator cannot be used again.
            v = values.end() - 1;
        }
        auto& slot = v->shards[static_cast<std::size_t>(b.key.shard - 1)];
        if (slot) return refuse("'" + f + "' is shard " + std::to_string(b.key.shard) + " of a value given twice");
        slot = std::move(b);
    }
    std::vector<SweepPoint> points;
    for (Value& v : values) {
        SweepPoint p{{}, v.key, {}};
        // The joined rows make up the whole batch, so the point's key says shard 1 of 1.
        p.key.shard = p.key.shards = 1;
        // Rows are joined in shard order whatever the order of the files on the command line. A
        // gap is refused, since a value with fewer runs would not compare with the rest.
        for (std::size_t k = 0; k < v.shards.size(); ++k) {
            if (!v.shards[k])
                return refuse("shard " + std::to_string(k + 1) + " of " + std::to_string(v.shards.size()) + " of " +
                              (v.key.sets.empty() ? std::string("the batch") : v.key.sets.back()) + " is missing");
            p.rows.insert(p.rows.end(), v.shards[k]->rows.begin(), v.shards[k]->rows.end());
        }
        points.push_back(std::move(p));
    }
    SweepTable table;
    if (auto why = tableOf(std::move(points), table)) return refuse(*why);
    return report(table, csv, chart, out, err, "shooter sweep merge");
}

}  // namespace

int runSweep(CommandArgs args, std::ostream& out, std::ostream& err) {
    // "merge" has options of its own, so it is split off before the sweep's options are parsed.
    if (!args.empty() && args[0] == "merge") return runMerge(args.subspan(1), out, err);
    BatchCall batch;
    std::uint64_t runs = 100;
    std::vector<std::string> sets;
    std::string csv, chart, shard, rows;
    OptionParser options("shooter sweep");
    batch.addOptions(options);
    options.positive("--runs", runs, "N", "runs a value, the same seeds for every value (default 100)")
        .list("--set", sets, "TEMPLATE:CLASS.field=LOW..HIGH/COUNT|V1,V2,...",
              "vary a field over a range or a list (one or two of them, two make a grid); a plain value holds for all")
        .path("--csv", csv, "FILE", "also write one summary row per value")
        .path("--chart", chart, "FILE.png", "draw the measures against the value, or the grid's heat map")
        .text("--shard", shard, "K/N",
              "play the K-th of N slices of every value's seeds and write their rows to --rows")
        .path("--rows", rows, "DIR", "where --shard writes each value's rows");
    if (auto exit = options.parseForCommand(args, out, err)) {
        // Exit code 0 without a run is the help text, to which the merge form is added here.
        if (*exit == 0)
            out << "and: shooter sweep merge FILE... reports the rows of shards (shooter sweep merge --help)\n";
        return *exit;
    }
    auto refuse = [&](const std::string& why) {
        err << "shooter sweep: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    std::vector<SweptField> varied;
    std::vector<std::size_t> at;  // where each varied field sits among the sets
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SweptParse p = parseSwept(sets[i]);
        if (p.why) return refuse(*p.why);
        // A set without a field to vary is a plain value: it stays in sets and so holds for every
        // combination.
        if (!p.field) continue;
        if (p.field->values.empty())
            return refuse("--set " + sets[i] + ": a sweep's range wants a COUNT: LOW..HIGH/COUNT");
        varied.push_back(*p.field);
        at.push_back(i);
    }
    if (varied.empty() || varied.size() > 2)
        return refuse("a sweep varies one field or two (--set FIELD=LOW..HIGH/COUNT or =V1,V2,...), not " +
                      std::to_string(varied.size()));
    // Without --shard the batch is played as slice 1 of 1, which is all of it.
    int k = 1, n = 1;
    if (!shard.empty()) {
        if (auto why = parseShardOf(shard, k, n)) return refuse(*why);
        if (rows.empty()) return refuse("--shard writes each value's rows: give the directory with --rows DIR");
        if (!csv.empty() || !chart.empty())
            return refuse("--csv and --chart show a whole sweep: give them to 'shooter sweep merge'");
    } else if (!rows.empty()) {
        return refuse("--rows goes with --shard");
    }

    for (const std::string& output : {csv, chart})
        if (!output.empty())
            if (auto why = batch.clashes(output)) return refuse(*why);
    if (!csv.empty() && !chart.empty() && sameFile(csv, chart)) return refuse("--csv and --chart name one file");

    // Every combination of the varied values, the first field slowest.
    std::vector<std::vector<double>> combinations{{}};
    // Starts from one empty combination and extends each by every value of the next field. The
    // values 1,2 and then 10,20,30 give (1,10), (1,20), (1,30), (2,10) and so on, six in all.
    for (const SweptField& f : varied) {
        std::vector<std::vector<double>> longer;
        for (const auto& c : combinations)
            for (double v : f.values) {
                longer.push_back(c);
                longer.back().push_back(v);
            }
        combinations = std::move(longer);
    }
    std::vector<std::vector<std::string>> valueSets(combinations.size(), sets);
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        // The varied text goes back to the place its set had, so the order of the sets stays as
        // given.
        for (std::size_t f = 0; f < varied.size(); ++f) valueSets[i][at[f]] = varied[f].setText(combinations[i][f]);
        // All combinations are checked before the first is played, so a bad last value does not
        // cost the runs of those before it.
        if (!batch.check(valueSets[i], "shooter sweep", err)) return kUsageExit;
    }
    std::vector<SweepPoint> points;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        // Each value gets the same first seed and number of runs, so differences come from the
        // value and not the seeds. An int in the result is an exit code that ends the sweep.
        auto played = batch.play(valueSets[i], batch.firstSeed(), runs, k, n, err);
        if (const int* code = std::get_if<int>(&played)) return *code;
        BatchRows& b = std::get<BatchRows>(played);
        if (!shard.empty()) {
            // The number is the combination's place in the order built above, so shards started
            // with the same --set options use the same number for the same value. The second value
            // on shard 3 goes to value-2-shard-3.csv.
            const std::string file =
                (fs::path(rows) / ("value-" + std::to_string(i + 1) + "-shard-" + std::to_string(k) + ".csv")).string();
            if (auto failure = writeShardRows(file, b)) {
                err << "shooter sweep: " << *failure << '\n';
                return 1;
            }
            continue;
        }
        points.push_back({{}, b.key, std::move(b.rows)});
    }
    // A shard holds only a slice of each value's runs, so it ends without a table.
    if (!shard.empty()) return 0;
    SweepTable table;
    if (auto why = tableOf(std::move(points), table)) return refuse(*why);
    return report(table, csv, chart, out, err, "shooter sweep");
}

}  // namespace app
