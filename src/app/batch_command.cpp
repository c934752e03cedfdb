/*
 * Runs the three forms of the batch command: seeded runs of one level, the merge of shards' rows,
 * and the campaign form, which is handed on. A seeded batch parses and checks its whole command
 * line, loads the content once, makes a scratch directory, and only then plays its seeds through
 * runSeeds(). The rows that come back feed the report, the comparison, the CSV, the chart and the
 * heatmap. A BatchKey describes what was played and travels with the rows, which lets a merge tell
 * whether files belong together. Refusals come before the first run and return kUsageExit; failed
 * outputs are gathered and turned into exit code 1 by finish().
 */
#include "app/batch_command.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_chart.h"
#include "app/batch_report.h"
#include "app/batch_rows.h"
#include "app/batch_runner.h"
#include "app/campaign_batch.h"
#include "app/content_option.h"
#include "app/content_override.h"
#include "app/heatmap.h"
#include "app/options.h"
#include "app/play_run.h"
#include "app/run_output.h"
#include "app/scratch_dir.h"
#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/store.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kVs = "--vs";

// The play settings plus what concerns the batch as a whole. An empty string means the option was
// not given, and jobs 0 means as many as there are cores.
struct BatchOptions : PlaySettings {
    std::string input;
    std::string store;
    std::string content;
    std::uint64_t runs = 100;
    int jobs = 0;
    std::vector<std::string> sets;
    std::string csv;
    std::string chart;
    std::string shard;
    std::string heatmap;
    std::string heatmapOf = "damage";
};

constexpr std::string_view kTempPrefix = "shooter-batch-";

// A batch's temporary directory, named after the process that made it:
// "shooter-batch-<pid>-XXXXXX". One whose process is gone was left by a
// batch that was killed outright; it is removed by the next batch.
void removeStaleTempDirs(const fs::path& in) {
    // Errors end the scan quietly: clearing old directories is a courtesy and must not stop the
    // new batch.
    std::error_code ec;
    for (fs::directory_iterator it(in, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kTempPrefix)) continue;
        const std::string_view rest = std::string_view(name).substr(kTempPrefix.size());
        pid_t pid = 0;
        const auto [after, bad] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        // For "shooter-batch-123-abc" the rest is "123-abc": pid becomes 123 and after points at
        // the second dash. Anything else is not a batch's name and is left alone. A pid of 0 or
        // below must not reach kill(), where it means a process group, not one process.
        if (bad != std::errc{} || pid <= 0 || after == rest.data() + rest.size() || *after != '-') continue;
        // Only a process that is surely gone: another user's answers EPERM.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// The batch's own scratch directory, after clearing those of batches killed outright.
ScratchDir batchScratch() {
    // The pid in the new name is what keeps a batch started meanwhile from taking this directory
    // for a stale one.
    removeStaleTempDirs(fs::temp_directory_path());
    return ScratchDir(std::string(kTempPrefix) + std::to_string(::getpid()));
}

// Stops at the first set that does not parse or names an unknown class or field; out then still
// holds the ones before it, so a caller uses it only on success. The order given is kept.
std::optional<std::string> parseSets(const std::vector<std::string>& sets, const eng::ComponentRegistry& registry,
                                     std::vector<ContentOverride>& out) {
    for (const std::string& s : sets) {
        ContentOverride o;
        if (auto why = parseOverride(s, o)) return why;
        if (auto why = checkOverride(registry, o)) return why;
        out.push_back(std::move(o));
    }
    return std::nullopt;
}

// Reads "2/4" as k = 2 and n = 4. Both parts must be whole numbers to their last character, so
// "2/", "2/4x" and a number too large for an int are refused. k and n may already be changed when
// it refuses.
std::optional<std::string> parseShard(const std::string& text, int& k, int& n) {
    const auto slash = text.find('/');
    auto whole = [](std::string_view s, int& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc{} && end == s.data() + s.size();
    };
    if (slash == std::string::npos || !whole(std::string_view(text).substr(0, slash), k) ||
        !whole(std::string_view(text).substr(slash + 1), n) || n < 1 || k < 1 || k > n)
        return "--shard wants K/N with N at least 1 and K from 1 to N, not '" + text + "'";
    return std::nullopt;
}

// Writes the numbers as text in one fixed form, so equal settings give equal keys in every shard's
// file. The shard fields are not set here: runSeedsBatch() fills them from --shard, and a key
// without one stands for the whole batch.
BatchKey keyOf(const BatchOptions& o, const std::vector<ContentOverride>& sets) {
    BatchKey k;
    k.level = o.level;
    k.gun = o.gun ? std::to_string(*o.gun) : "kept";
    k.seconds = eng::formatFloat(o.seconds);
    k.rewardDelay = eng::formatFloat(o.rewardDelay);
    k.rewards = !o.noRewards;
    k.input = o.input;
    k.content = o.content;
    for (const ContentOverride& s : sets) k.sets.push_back(overrideText(s));
    k.firstSeed = o.seed;
    k.runs = o.runs;
    return k;
}

// Writes `what` to `path` whole, or says why not.
std::optional<std::string> writeFile(const std::string& path, const std::function<void(std::ostream&)>& what) {
    std::ofstream f(path, std::ios::out | std::ios::trunc);
    if (f) what(f);
    // The flush comes before success is reported because a full disk may show only when the
    // buffered rows are really written. A file that did not open ends here too, without what
    // having been called.
    if (!f || !f.flush()) return "cannot write '" + path + "'";
    return std::nullopt;
}

void writeRows(std::ostream& to, const BatchKey& key, const std::vector<RunRecord>& rows) {
    writeHeader(to, key, kMilestones);
    for (const RunRecord& r : rows) to << formatRow(r) << '\n';
}

// Joins the sets with ", " for the chart's legend and the heatmap's caption; the separator is left
// out while the text is still empty, that is before the first set.
std::string seriesLabel(const BatchKey& k) {
    std::string s = k.sets.empty() ? "no --set" : "";
    for (const std::string& set : k.sets) s += (s.empty() ? "" : ", ") + set;
    return s;
}

// Takes one entry per output, empty where it was written. Only the first failure is printed, but
// one is enough for exit code 1.
int finish(std::ostream& err, const std::vector<std::optional<std::string>>& failures) {
    for (const auto& f : failures)
        if (f) {
            err << "shooter batch: " << *f << '\n';
            return 1;
        }
    return 0;
}

// Puts the shards' rows back together in shard order, whatever the order of the files, then
// reports them as one batch. All checks come before the report and the files, so a refused merge
// writes nothing.
int runMerge(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::string csv, chart;
    std::vector<std::string> files;
    OptionParser options("shooter batch merge FILE...");
    options.arguments(files)
        .path("--csv", csv, "FILE", "also write the merged rows to FILE")
        .path("--chart", chart, "FILE.png", "draw the report's chart into FILE.png");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    auto refuse = [&](const std::string& why) {
        err << "shooter batch merge: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    if (files.empty()) return refuse("no files of rows to merge");
    std::vector<BatchRows> shards;
    for (const std::string& f : files) {
        // Checked before the file is read, since writing the result would otherwise replace the
        // rows it was made from.
        if ((!csv.empty() && sameFile(csv, f)) || (!chart.empty() && sameFile(chart, f)))
            return refuse("'" + f + "' is an input and an output");
        BatchRows b;
        if (auto why = readRows(f, b)) return refuse(*why);
        shards.push_back(std::move(b));
    }
    const BatchKey& key = shards[0].key;
    // One slot per shard, by shard number less one. The slots point into shards, which must
    // therefore not grow any more from here on.
    std::vector<const BatchRows*> byShard(static_cast<std::size_t>(key.shards), nullptr);
    for (std::size_t i = 0; i < shards.size(); ++i) {
        // Must come before the slot is taken: the slots are counted from the first file's key, so
        // a shard number of another batch could lie outside them.
        if (!shards[i].key.sameBatch(key))
            return refuse("'" + files[i] + "' is of another batch than '" + files[0] +
                          "' (a different level, gun, seconds, rewards, input, sets, seeds or number of shards)");
        const BatchRows*& slot = byShard[static_cast<std::size_t>(shards[i].key.shard - 1)];
        if (slot)
            return refuse("shard " + std::to_string(shards[i].key.shard) + " of " + std::to_string(key.shards) +
                          " is given twice");
        slot = &shards[i];
    }
    std::vector<RunRecord> rows;
    for (std::size_t i = 0; i < byShard.size(); ++i) {
        // An empty slot is a shard that no file held: files for 1 and 3 of 3 leave slot 1 empty,
        // and shard 2 is named as missing.
        if (!byShard[i])
            return refuse("shard " + std::to_string(i + 1) + " of " + std::to_string(key.shards) + " is missing");
        rows.insert(rows.end(), byShard[i]->rows.begin(), byShard[i]->rows.end());
    }
    BatchKey whole = key;
    // The merged rows are a whole batch, shard 1 of 1, so a CSV written here does not carry the
    // first file's shard number.
    whole.shard = whole.shards = 1;
    printReport(out, whole, rows);
    std::vector<std::optional<std::string>> failures;
    if (!csv.empty()) failures.push_back(writeFile(csv, [&](std::ostream& f) { writeRows(f, whole, rows); }));
    if (!chart.empty())
        failures.push_back(drawChart(chart, milestoneWord(whole.level), {{seriesLabel(whole), figuresOf(rows)}}));
    return finish(err, failures);
}

int runSeedsBatch(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace

int runBatch(CommandArgs args, std::ostream& out, std::ostream& err) {
    // A merge only reads and writes files, so it returns before the signal handling that the forms
    // with runs need.
    if (!args.empty() && args[0] == "merge") return runMerge(args.subspan(1), out, err);
    // Ended by a signal, the batch first ends its runs and removes its temporary files.
    StopOnSignals signals;
    try {
        if (!args.empty() && args[0] == "campaign") return runCampaignBatch(args.subspan(1), out, err);
        return runSeedsBatch(args, out, err);
    } catch (const BatchStopped& stopped) {
        // The exception has already unwound the batch, so its scratch directory object is
        // destroyed by now. The message is flushed before raiseCaught(), which may end the
        // process; if that returns, the exit code is 128 plus the signal, 130 for SIGINT.
        err << "shooter batch: " << stopped.what() << '\n' << std::flush;
        signals.raiseCaught();
        return 128 + stopped.signal();
    }
}

namespace {

// Works in three stages: parse and check, play, write. The order matters: the scratch directory is
// made only after the options and the content have passed, and no run starts before the script and
// the store have been tried.
int runSeedsBatch(CommandArgs args, std::ostream& out, std::ostream& err) {
    BatchOptions o;
    // Split off before parsing; listed for the help.
    bool vsInHelp = false;
    OptionParser options("shooter batch");
    options.number("--seed", o.seed, "N", "the first run's seed; the others count up from it (default 1)")
        .number("--level", o.level, "N", "the level to play, 0 to 9 (default 9, the wave level)")
        .number("--gun", o.gun, "N", "the gun to choose in the gun shop first, 0 to 5 (default: keep the selected one)")
        .path("--input", o.input, "FILE", "play the controls from a scripted input timeline instead of the autopilot")
        .positive("--seconds", o.seconds, "S", "simulated seconds at most per run (default 900)")
        .number("--reward-delay", o.rewardDelay, "S", "seconds until the host grants a rewarded video (default 2)")
        .flag("--no-rewards", o.noRewards, "the host refuses every rewarded video")
        .path("--store", o.store, "PATH", "each run starts from a copy of this store (default: a first-start store)")
        .positive("--runs", o.runs, "N",
                  "the number of runs, at most " + std::to_string(kMaxBatchRuns) + " (default 100)")
        .positive("--jobs", o.jobs, "J", "runs at once (default: the cores)")
        .list("--set", o.sets, "TEMPLATE:CLASS.field=VALUE",
              "change a template's field for every run, as its file would (a scene or derived template "
              "that sets the field itself keeps its value); repeatable")
        .path("--csv", o.csv, "FILE", "also write one row per run to FILE")
        .path("--chart", o.chart, "FILE.png", "draw the time to finish and the share per wave or objective")
        .text("--shard", o.shard, "K/N", "play the K-th of N slices of the seeds and write their rows")
        .path("--heatmap", o.heatmap, "FILE.png", "draw where the --heatmap-of happened, on the level from above")
        .text("--heatmap-of", o.heatmapOf, "damage|deaths|kills",
              "the player's damage taken (default), the player's deaths or the enemies' deaths")
        .flag("--vs", vsInHelp, "a second batch on the same seeds follows: its --set options");
    addContentOption(options, o.content);
    // What stands before the first --vs belongs to the first batch and what follows to the second.
    // Without --vs the search ends at args.end(), and the first parser gets everything.
    const auto vs = std::find(args.begin(), args.end(), kVs);
    const CommandArgs firstArgs(args.begin(), vs);
    if (auto exit = options.parseForCommand(firstArgs, out, err)) {
        if (*exit == 0)
            out << "and: shooter batch merge FILE... reports the rows of shards (shooter batch merge --help)\n"
                   "and: shooter batch campaign plays whole campaigns (shooter batch campaign --help)\n";
        return *exit;
    }
    auto refuse = [&](const std::string& why) {
        err << "shooter batch: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    std::vector<std::string> secondSets;
    const bool comparing = vs != args.end();
    if (comparing) {
        OptionParser second("shooter batch ... --vs");
        second.list("--set", secondSets, "TEMPLATE:CLASS.field=VALUE", "a content field of the second batch");
        try {
            // Skips the --vs itself. With nothing after it the second batch has no sets and plays
            // the content as it is, which compares the first batch's sets with the unchanged game.
            if (!second.parse(CommandArgs(vs + 1, args.end()))) {
                out << second.help();
                return 0;
            }
        } catch (const UsageError& e) {
            err << e.what() << " (only --set follows --vs)\n" << options.usage() << '\n';
            return kUsageExit;
        }
    }
    if (auto why = checkSettings(o)) return refuse(*why);
    if (o.runs > kMaxBatchRuns)
        return refuse("--runs " + std::to_string(o.runs) + " is more than the " + std::to_string(kMaxBatchRuns) +
                      " runs a batch holds: shard a larger one (--shard) and merge the shards' rows");
    // Unsigned arithmetic wraps, so a last seed below the first means that the range ran over: in
    // 64 bits, five runs from 2^64 - 3 would end at 1. runs is at least 1 by its option, so runs -
    // 1 does not wrap itself.
    if (o.seed + (o.runs - 1) < o.seed)
        return refuse("--seed " + std::to_string(o.seed) + " leaves no room for " + std::to_string(o.runs) + " seeds");
    std::vector<ContentOverride> sets, otherSets;
    // The class and field are the command line's to get right; the template
    // and the value the content's, which the loader checks.
    eng::ComponentRegistry classes;
    registerGameComponents(classes);
    if (auto why = parseSets(o.sets, classes, sets)) return refuse(*why);
    if (auto why = parseSets(secondSets, classes, otherSets)) return refuse(*why);
    // Loaded once here, before the runs fork, so every run shares the checked content.
    const std::optional<eng::Content> content = openContent(o.content, "shooter batch", err, sets);
    if (!content) return kUsageExit;
    std::optional<eng::Content> otherContent;
    // The second batch gets its own content with only its own sets; those given before --vs do not
    // carry over.
    if (comparing) {
        otherContent = openContent(o.content, "shooter batch", err, otherSets);
        if (!otherContent) return kUsageExit;
    }
    BatchKey key = keyOf(o, sets);
    if (!o.shard.empty()) {
        // Writes straight into the key, so this must come before key.shardSeeds() picks the seeds
        // to play.
        if (auto why = parseShard(o.shard, key.shard, key.shards)) return refuse(*why);
        if (comparing) return refuse("--vs and --shard do not go together: shard each batch on its own");
        if (!o.chart.empty()) return refuse("--chart draws a whole batch: give it to 'shooter batch merge'");
    }
    // Checked even without --heatmap, so a misspelled kind is refused in any case.
    const auto heatKind = heatKindNamed(o.heatmapOf);
    if (!heatKind) return refuse("--heatmap-of wants damage, deaths or kills, not '" + o.heatmapOf + "'");
    if (!o.heatmap.empty() && (comparing || !o.shard.empty()))
        return refuse("--heatmap draws one whole batch: not with --vs or --shard");
    if (comparing && !o.csv.empty())
        return refuse("--vs and --csv do not go together: write each batch's rows on its own");
    // An output is opened for writing from scratch, so one that names the store or the input file
    // would destroy what the user handed in.
    for (const std::string& output : {o.csv, o.chart, o.heatmap}) {
        if (output.empty()) continue;
        if (!o.store.empty() && sameFile(output, o.store)) return refuse("'" + output + "' is the store");
        if (!o.input.empty() && sameFile(output, o.input)) return refuse("'" + output + "' is the input file");
    }
    if (!o.csv.empty() && !o.chart.empty() && sameFile(o.csv, o.chart))
        return refuse("--csv and --chart name one file");

    std::optional<eng::InputScript> script;
    // Lives until the function returns, on a refusal as well as at the end, because the runs and
    // the heatmap both keep their files in it.
    const ScratchDir stores = batchScratch();
    const fs::path storeCopy = stores.path() / "start.db";
    try {
        if (!o.input.empty()) script = eng::InputScript::parseFile(o.input);
        if (!o.store.empty()) {
            std::error_code ec;
            if (!fs::is_regular_file(o.store, ec)) return refuse("no store file '" + o.store + "'");
            // Every run starts from this one copy, so the given store is never opened, and a
            // change to it during the batch cannot make later runs start differently.
            fs::copy_file(o.store, storeCopy, ec);
            if (ec) return refuse("cannot read the store '" + o.store + "': " + ec.message());
            eng::Store::openFile(storeCopy);  // refused here, not in every run
        }
    } catch (const eng::InputScriptError& e) {
        return refuse(e.what());
    } catch (const eng::StoreError& e) {
        // The message names the copy the batch made; the user knows the file given.
        std::string why = e.what();
        for (std::size_t at; (at = why.find(storeCopy.string())) != std::string::npos;)
            why.replace(at, storeCopy.string().size(), o.store);
        return refuse(why + " (the store given with --store)");
    }

    const int jobs = o.jobs > 0 ? o.jobs : availableCores();
    const std::vector<std::uint64_t> seeds = key.shardSeeds();
    ProgressLine progress(err, isTerminal(err));
    // Plays all the seeds on one content and gives back their rows. A comparison calls it twice
    // with the same seeds, so that the two batches differ only in their sets.
    auto batchOf = [&](const eng::Content& played) {
        return runSeeds(
            seeds, jobs, kMilestones,
            [&](std::uint64_t seed) {
                // Named after the process that plays the run, so runs going on at once do not
                // share a store.
                const fs::path file = stores.path() / ("run-" + std::to_string(::getpid()) + ".db");
                if (!o.store.empty()) fs::copy_file(storeCopy, file);
                // Copies only the play settings out of the batch's options, so each run can have
                // its own seed while the shared options stay as they are.
                PlaySettings settings = o;
                settings.seed = seed;
                PlayRun run(played, settings, eng::Store::openFile(file), script);
                RunRecord r = run.play({});
                // The spots go back beside the row, the level's boxes with the first run's.
                if (!o.heatmap.empty()) {
                    // A run in a process of its own cannot hand its spots over in memory, so they
                    // go into a file named after the seed, which the heatmap step below reads. The
                    // boxes are needed once, as all runs play the same level.
                    HeatSpots spots{seed == seeds.front() ? groundBoxesOf(run.engine()) : std::vector<GroundBox>{},
                                    r.spots};
                    if (auto why = writeHeatSpots((stores.path() / ("spots-" + std::to_string(seed))).string(), spots))
                        throw std::runtime_error(*why);
                }
                // The run's own store goes with it; the directory goes at the end.
                for (const char* end : {"", "-journal", "-wal", "-shm"}) fs::remove(file.string() + end);
                return r;
            },
            progress);
    };
    const std::vector<RunRecord> rows = batchOf(*content);
    std::vector<std::optional<std::string>> failures;
    // A shard prints no report, since its figures would cover only a part of the seeds. Its rows
    // go to the CSV file or else to out, headed by the key that the merge compares.
    if (!o.shard.empty()) {
        if (o.csv.empty()) writeRows(out, key, rows);
        else failures.push_back(writeFile(o.csv, [&](std::ostream& f) { writeRows(f, key, rows); }));
        return finish(err, failures);
    }
    std::vector<ChartSeries> series{{seriesLabel(key), figuresOf(rows)}};
    if (comparing) {
        // Starts only when the first batch is done, so the two never compete for the cores and
        // --jobs holds for both.
        const std::vector<RunRecord> otherRows = batchOf(*otherContent);
        const BatchKey otherKey = keyOf(o, otherSets);
        printComparison(out, key, rows, otherKey, otherRows);
        series.push_back({seriesLabel(otherKey), figuresOf(otherRows)});
    } else {
        printReport(out, key, rows);
        if (!o.csv.empty()) failures.push_back(writeFile(o.csv, [&](std::ostream& f) { writeRows(f, key, rows); }));
    }
    // A CSV that could not be written does not stop the chart or the heatmap: each output is
    // tried, and finish() reports at the end.
    if (!o.chart.empty()) failures.push_back(drawChart(o.chart, milestoneWord(o.level), series));
    if (!o.heatmap.empty()) {
        // One HeatSpots is passed along for all seeds, so the picture covers the whole batch. A
        // spots file that cannot be read counts as a failure, but the drawing is still tried.
        HeatSpots spots;
        for (std::uint64_t seed : seeds)
            if (auto why = readHeatSpots((stores.path() / ("spots-" + std::to_string(seed))).string(), spots))
                failures.push_back(why);
        failures.push_back(drawHeatmap(o.heatmap, *heatKind, spots,
                                       "level " + std::to_string(o.level) + ", " + std::to_string(rows.size()) +
                                           " runs, seeds " + std::to_string(seeds.front()) + " to " +
                                           std::to_string(seeds.back()) + ": " + seriesLabel(key)));
    }
    return finish(err, failures);
}

}  // namespace
}  // namespace app
