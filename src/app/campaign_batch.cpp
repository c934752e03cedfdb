/*
 * Plays whole campaigns, one per seed, and prints how far they got. The command checks its options
 * and opens the content before runSeeds forks, so the children inherit the opened content. Each
 * child plays the levels in order on a store file of its own and returns one record, whose
 * milestones are running times on one clock. The parent then builds the table from those records,
 * taking level times as differences between neighbouring milestones.
 */
#include "app/campaign_batch.h"

#include <unistd.h>

#include <map>
#include <ostream>

#include "app/batch_runner.h"
#include "app/batch_stats.h"
#include "app/content_option.h"
#include "app/options.h"
#include "app/play_run.h"
#include "app/run_output.h"
#include "app/scene_indices.h"
#include "app/scratch_dir.h"
#include "engine/core/math.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"

namespace app {

namespace {

std::string percent(double rate) { return eng::formatFixed(static_cast<float>(100 * rate), 1) + " %"; }

// Text that fills or exceeds its column still gets two spaces, so neighbouring columns never run
// together.
std::string pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + "  " : text + std::string(width - text.size(), ' ');
}

std::string shareText(const Share& s) {
    return std::to_string(s.count) + " of " + std::to_string(s.of) + " = " + percent(s.rate()) + " (" +
           percent(s.low()) + " to " + percent(s.high()) + ")";
}

// One campaign as a record: each level's milestone is the simulated time at
// which it was completed; the outcome is the last level's.
RunRecord playCampaign(const eng::Content& content, PlaySettings settings, const std::filesystem::path& storeFile) {
    // The settings are a copy, so the campaign can be made to start at level 0 without touching
    // the caller's.
    settings.level = 0;
    PlayRun run(content, settings, eng::Store::openFile(storeFile), std::nullopt);
    RunRecord total;
    total.seed = settings.seed;
    // One empty entry per level from the start: the row then has kLevels milestone cells however
    // early the campaign ends, which is the number runSeeds is told to expect.
    total.milestones.assign(kLevels, std::nullopt);
    for (int level = 0; level < kLevels; ++level) {
        // One PlayRun serves the whole campaign: play starts the first level and playNext goes on
        // from there.
        const RunRecord& r = level == 0 ? run.play({}) : run.playNext(level, {});
        total.outcome = r.outcome;
        total.kills += r.kills;
        total.damageTaken += r.damageTaken;
        total.shotsFired += r.shotsFired;
        total.hits += r.hits;
        // Assigned, not added: kills, damage and shots are totals over the campaign, but hit
        // points are those left in the last level played.
        total.hitPointsLeft = r.hitPointsLeft;
        total.levelSeconds = static_cast<float>(run.engine().time().unscaledTime);
        // Stopping at the first level not completed means that a milestone is set only if all
        // earlier ones are. printCampaigns relies on this when it looks at just the previous or
        // the last milestone.
        if (r.outcome != RunOutcome::Completed) break;
        total.milestones[static_cast<std::size_t>(level)] = total.levelSeconds;
    }
    return total;
}

void printCampaigns(std::ostream& out, const PlaySettings& o, std::uint64_t runs, const std::vector<RunRecord>& rows) {
    out << "batch campaign: levels 0 to " << kLevels - 1 << " in order, gun "
        << (o.gun ? std::to_string(*o.gun) : std::string("kept")) << ", " << runs << " runs, seeds " << o.seed << " to "
        << o.seed + runs - 1 << '\n';
    Share all{0, rows.size()};
    for (const RunRecord& r : rows) all.count += r.milestones.back().has_value();
    out << "all completed: " << shareText(all) << "\n\n";
    out << pad("level", 7) << pad("reached", 9) << pad("completed (95 % interval of all runs)", 44)
        << "level time (s):  median     p10     p90  ended there\n";
    for (std::size_t level = 0; level < static_cast<std::size_t>(kLevels); ++level) {
        std::size_t reached = 0;
        // The share is of all campaigns, not of those that reached the level. If 80 of 100 reach
        // it and 60 complete it, the line shows 80 reached and 60 of 100 = 60.0 %.
        Share completed{0, rows.size()};
        std::vector<double> times;
        std::map<std::string, int> ended;
        for (const RunRecord& r : rows) {
            if (level > 0 && !r.milestones[level - 1]) continue;
            ++reached;
            const auto& done = r.milestones[level];
            if (!done) {
                ++ended[outcomeName(r.outcome)];
                continue;
            }
            ++completed.count;
            // Milestones count from the start of the campaign, so the previous one is taken off:
            // completed at 75.5 after 30.0 gives 45.5 s for this level.
            times.push_back(*done - (level > 0 ? *r.milestones[level - 1] : 0.f));
        }
        // Empty when nobody completed the level; the row then shows dashes in place of the three
        // times.
        const auto spread = spreadOf(times);
        auto cell = [&](double v) {
            const std::string t = eng::formatFixed(static_cast<float>(v), 1);
            // Right-aligns to 8 characters: "45.5" gets four spaces in front. A longer number
            // still gets one, to stay apart from its neighbour.
            return std::string(t.size() < 8 ? 8 - t.size() : 1, ' ') + t;
        };
        out << pad(std::to_string(level), 7) << pad(std::to_string(reached), 9) << pad(shareText(completed), 44)
            << "               "
            << (spread ? cell(spread->median) + cell(spread->p10) + cell(spread->p90)
                       : std::string("       -       -       -"));
        std::string there;
        for (const auto& [outcome, n] : ended) there += (there.empty() ? "" : ", ") + outcome + " " + std::to_string(n);
        out << "  " << (there.empty() ? "-" : there) << '\n';
    }
}

}  // namespace

int runCampaignBatch(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlaySettings o;
    std::string content;
    std::uint64_t runs = 100;
    // 0 stands for no --jobs given and is replaced by availableCores() below.
    int jobs = 0;
    OptionParser options("shooter batch campaign");
    options.number("--seed", o.seed, "N", "the first run's seed; the others count up from it (default 1)")
        .number("--gun", o.gun, "N", "the gun to choose in the gun shop first, 0 to 5 (default: keep the selected one)")
        .positive("--seconds", o.seconds, "S", "simulated seconds at most per level (default 900)")
        .number("--reward-delay", o.rewardDelay, "S", "seconds until the host grants a rewarded video (default 2)")
        .flag("--no-rewards", o.noRewards, "the host refuses every rewarded video")
        .positive("--runs", runs, "N", "the number of campaigns (default 100)")
        .positive("--jobs", jobs, "J", "campaigns at once (default: the cores)");
    addContentOption(options, content);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    auto refuse = [&](const std::string& why) {
        err << "shooter batch campaign: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    if (auto why = checkSettings(o)) return refuse(*why);
    // Unsigned addition wraps, so a last seed smaller than the first means the range ran past the
    // largest 64-bit value. Starting at that value, 1 run fits and 2 are refused.
    if (o.seed + (runs - 1) < o.seed)
        return refuse("--seed " + std::to_string(o.seed) + " leaves no room for " + std::to_string(runs) + " seeds");
    const std::optional<eng::Content> opened = openContent(content, "shooter batch campaign", err);
    if (!opened) return kUsageExit;

    // Must outlive runSeeds, as the children keep their store files in it. They leave through
    // _exit, which skips destructors, so this object is destroyed in the parent alone.
    const ScratchDir stores("shooter-campaigns");
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t i = 0; i < runs; ++i) seeds.push_back(o.seed + i);
    ProgressLine progress(err, isTerminal(err));
    const std::vector<RunRecord> rows = runSeeds(
        seeds, jobs > 0 ? jobs : availableCores(), kLevels,
        [&](std::uint64_t seed) {
            // This runs in the forked child, so the process id is the child's own and no two
            // campaigns running at once share a file.
            const auto file = stores.path() / ("run-" + std::to_string(::getpid()) + ".db");
            PlaySettings settings = o;
            settings.seed = seed;
            RunRecord r = playCampaign(*opened, settings, file);
            // playCampaign has returned, so its run no longer exists when the store file and its
            // possible companions go. Removing a name that does not exist is no error. A later
            // child may be given the same process id and must not find an old store under its
            // name.
            for (const char* end : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
            return r;
        },
        progress);
    printCampaigns(out, o, runs, rows);
    return 0;
}

}  // namespace app
