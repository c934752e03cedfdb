/*
 * Plays one level or the whole campaign from the command line's options and reports how it went.
 * Both commands take the same path: openRun checks the options and opens what the run needs, a
 * PlayRun takes over the store and plays the frames, and the report is put together from its
 * record, its tally and the store. Write failures gather in RunOutput, which is asked during the
 * frames to stop the run and again afterwards to choose the exit code. The store's holdings have
 * to be read before the first frame, because playing changes them.
 */
#include "app/play_command.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/content_option.h"
#include "app/options.h"
#include "app/play_run.h"
#include "app/run_output.h"
#include "combat/manager_score.h"
#include "engine/core/input_script.h"
#include "engine/core/math.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"

namespace app {

namespace {

constexpr const char* kGold = "TotalGold";
constexpr const char* kSelectedWeapon = "SelectedWeapon";
// The order here is also the order of Holdings::unlocks; printSummary uses one index for both, so
// names and values must stay in step.
constexpr const char* kUnlockKeys[] = {"LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1",
                                       "Gun2",          "Gun3",    "Gun4",    "Gun5"};

// The store's values that the summary compares, before and after.
struct Holdings {
    int gold = 0;
    int gun = 0;  // the gun shop's number of the selected weapon
    // One value for each of kUnlockKeys, in that order. Empty in a default Holdings, which
    // therefore must not be indexed.
    std::vector<int> unlocks;
    static Holdings of(const eng::Store& store) {
        // The shop stores gun 0 as weapon 2 and gun 2 as weapon 0.
        const int weapon = store.getInt(kSelectedWeapon);
        // Undoes the swap: stored weapon 2 reads as gun 0, stored 0 as gun 2, and other numbers
        // stay as they are. Without it, the comparison with --gun in printSummary would go wrong
        // for guns 0 and 2.
        Holdings h{store.getInt(kGold), weapon == 2 ? 0 : weapon == 0 ? 2 : weapon, {}};
        for (const char* key : kUnlockKeys) h.unlocks.push_back(store.getInt(key));
        return h;
    }
};

// The objectives of a campaign level, in the order of the record's milestones.
constexpr const char* kObjectives[kMilestones] = {"parachute", "car", "city", "helicopter"};

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& i : items) text += (text.empty() ? "" : ", ") + i;
    return text.empty() ? "none" : text;
}

// "1 at 7.5 s, 2 at 21.3 s" (waves) or "parachute, car" (objectives; with
// `timed`, "parachute at 7.5 s, car at 21.3 s"); "none" when none was met.
std::string milestonesLine(const RunRecord& record, bool waves, bool timed) {
    std::vector<std::string> met;
    // The kMilestones bound keeps kObjectives[i] within its array, and it limits the waves listed
    // as well.
    for (std::size_t i = 0; i < record.milestones.size() && i < kMilestones; ++i) {
        // A milestone that was not met is left out without renumbering the others: with the first
        // and third met, the waves read "1, 3".
        if (!record.milestones[i]) continue;
        std::string item = waves ? std::to_string(i + 1) : kObjectives[i];
        if (timed) item += " at " + eng::formatFixed(*record.milestones[i], 1) + " s";
        met.push_back(std::move(item));
    }
    return listed(met);
}

// "3 of 3": the level flow's kills of the level's target.
std::string killsAgainstTarget(eng::Engine& engine) {
    // The level flow is asked only while the game scene is active; in the menu, or without a
    // current level, the answer is "0 of 0".
    LevelManager* flow = engine.activeScene() == kGameScene ? LevelManager::m_instance.get() : nullptr;
    const Levels* level = flow ? flow->currentLevel() : nullptr;
    if (!level) return "0 of 0";
    return std::to_string(flow->m_EnemiesKilled) + " of " + std::to_string(level->EnemyKills);
}

// The waves whose quota was met, of the level's waves; empty outside the wave level.
std::optional<std::pair<int, int>> wavesOf(eng::Engine& engine) {
    const EnemyCreator* spawner = EnemyCreator::Instance.get();
    if (engine.activeScene() != kGameScene || !spawner || LevelManager::m_CurrentLevel != LevelManager::kWaveLevel)
        return std::nullopt;
    const int total = static_cast<int>(spawner->levelwave.size());
    // Curwave serves as the count of cleared waves. The clamp keeps the pair sensible, from 0 up
    // to the total, whatever the spawner's counter has reached.
    return std::pair{eng::clamp(spawner->Curwave, 0, total), total};
}

// `level` is the level that was asked for, not the one the engine has loaded. That is how a run
// for the wave level that got stuck in the menu is told apart from a run for a campaign level.
std::string wavesLine(eng::Engine& engine, int level, RunOutcome outcome) {
    if (level != LevelManager::kWaveLevel) return "none (not the wave level)";
    const auto waves = wavesOf(engine);
    if (!waves) return "none (the level was not reached)";
    const auto [cleared, total] = *waves;
    std::string line = std::to_string(cleared) + " of " + std::to_string(total);
    // The boss's fall completes the level whatever is left of its wave.
    if (outcome == RunOutcome::Completed && cleared < total)
        line += " (the boss fell during wave " + std::to_string(cleared + 1) + ")";
    return line;
}

void printSummary(std::ostream& out, eng::Engine& engine, const PlayOptions& o, const RunRecord& record,
                  const std::string& said, const AutopilotTally& tally, const Holdings& before) {
    // A store that failed is not asked again: a lock would hold each read for the whole wait.
    const bool storeFailed = engine.store().failure().has_value();
    // After a store failure this is only a placeholder full of zeros with no unlocks, so each use
    // of `after` below has to stay behind a test of storeFailed.
    const Holdings after = storeFailed ? Holdings{} : Holdings::of(engine.store());
    // Null outside the game scene, as when the run got stuck in the menu; the score line then
    // prints 0.
    const ManagerScore* score = engine.activeScene() == kGameScene ? engine.findComponent<ManagerScore>() : nullptr;
    const bool waveLevel = record.level == LevelManager::kWaveLevel;
    out << "summary\n";
    out << "outcome: " << said << '\n';
    out << "level: " << record.level << (waveLevel ? " (the wave level)" : " (a campaign level)") << '\n';
    // The store failure is tested first, since the placeholder's gun 0 would otherwise pass for a
    // real one. After that, the gun now in the store shows whether the purchase worked: with 3
    // asked for and 0 still selected, the line says that gun 3 was not bought.
    if (storeFailed) out << "gun: unknown (the store failed)\n";
    else if (!o.gun) out << "gun: " << after.gun << " (kept from the store)\n";
    else if (*o.gun == after.gun) out << "gun: " << after.gun << " (chosen in the gun shop)\n";
    else out << "gun: " << after.gun << " (gun " << *o.gun << " was not bought)\n";
    out << "waves cleared: " << wavesLine(engine, o.level, record.outcome) << '\n';
    out << "enemies killed: " << tally.kills << '\n';
    out << "skill cards chosen: " << tally.cardsChosen << '\n';
    out << "level time: " << eng::formatFloat(record.levelSeconds) << " s\n";
    out << "damage taken: " << eng::formatFloat(record.damageTaken) << '\n';
    out << "hit points left: " << eng::formatFloat(record.hitPointsLeft) << '\n';
    out << "shots fired: " << record.shotsFired << '\n';
    out << "hits: " << record.hits << '\n';
    out << (waveLevel ? "waves got through: " : "objectives met: ") << milestonesLine(record, waveLevel, true) << '\n';
    if (!waveLevel) {
        out << "vehicles used: " << listed(tally.vehicles) << '\n';
        out << "kills against the target: " << killsAgainstTarget(engine) << '\n';
    }
    out << "score: " << eng::formatFloat(score ? score->tempScore : 0.f)
        << (waveLevel ? " (zombies and the boss give no points)" : "") << '\n';
    if (storeFailed) {
        out << "gold in the store: " << before.gold << " -> unknown (the store failed)\n";
        out << "unlocked in the store: unknown (the store failed)\n";
    } else {
        out << "gold in the store: " << before.gold << " -> " << after.gold << '\n';
        out << "unlocked in the store:";
        // Picks the separator: the first changed key follows a space, later ones a comma. If it is
        // still false after the loop, nothing changed and the line ends with "nothing new".
        bool any = false;
        for (std::size_t i = 0; i < before.unlocks.size(); ++i) {
            if (before.unlocks[i] == after.unlocks[i]) continue;
            out << (any ? ", " : " ") << kUnlockKeys[i] << ' ' << before.unlocks[i] << " -> " << after.unlocks[i];
            any = true;
        }
        out << (any ? "" : " nothing new") << '\n';
    }
    out << "simulated time: " << eng::formatFloat(static_cast<float>(engine.time().unscaledTime)) << " s\n";
    out << "game time: " << eng::formatFloat(static_cast<float>(engine.time().time)) << " s\n";
}

// "simulated 61 s, level 9, wave 2 of 4, 9 killed"
std::string progressText(eng::Engine& engine, const PlayOptions& o, const AutopilotTally& tally) {
    std::string text = "simulated " + eng::formatFixed(static_cast<float>(engine.time().unscaledTime), 0) +
                       " s, level " + std::to_string(o.level);
    // The wave being fought is one past the cleared ones: 1 cleared of 4 shows "wave 2 of 4". Once
    // all 4 are cleared, the minimum keeps it at 4 instead of 5.
    if (const auto waves = wavesOf(engine))
        text += ", wave " + std::to_string(std::min(waves->first + 1, waves->second)) + " of " +
                std::to_string(waves->second);
    return text + ", " + std::to_string(tally.kills) + " killed";
}

// The options of both commands; play's own (the level and the input) where play shows them.
void addRunOptions(OptionParser& options, PlayOptions& o, bool play) {
    // The parser is handed the fields of `o` to fill, so this has to run before the arguments are
    // parsed. With `play` false, o.level and o.input have no option and keep their defaults;
    // runCampaign then sets the level itself.
    options.number("--seed", o.seed, "N", "seed of the random generator (default 1)");
    if (play) options.number("--level", o.level, "N", "the level to play, 0 to 9 (default 9, the wave level)");
    options.number("--gun", o.gun, "N",
                   "the gun to choose in the gun shop first, 0 to 5 (default: keep the selected one)");
    if (play)
        options.path("--input", o.input, "FILE",
                     "play the controls from a scripted input timeline instead of the autopilot");
    options
        .positive(
            "--seconds", o.seconds, "S",
            play ? "simulated seconds at most (default 900)" : "simulated seconds at most for each level (default 900)")
        .number("--reward-delay", o.rewardDelay, "S", "seconds until the host grants a rewarded video (default 2)")
        .flag("--no-rewards", o.noRewards, "the host refuses every rewarded video")
        .path("--store", o.store, "PATH",
              "the persistent store file (default " + eng::Store::defaultPath().string() + ")")
        .path("--log", o.log, "FILE", "write the log lines to FILE instead of the standard output")
        .flag("--quiet", o.quiet, "leave the log lines out of the standard output");
    addContentOption(options, o.content);
    if (play)
        options
            .note(
                "Timeline times count from the game scene's load, not from the start of the run: the menu's "
                "seconds come out of --seconds first. Events the run ends before are named in one warning on "
                "the standard error.")
            .note(
                "Exit codes: 0 the level played to an outcome: completed, failed, time up (--seconds ran out) or "
                "quit (the game was quit, as by the console's Exit); 1 the run could not go on: stopped (the "
                "store, the log file or the standard output failed a write) or stuck in the menu; 2 bad input "
                "(an option, the content, the store or the input file), refused before anything runs.");
    else
        options.note(
            "Exit codes: 0 all ten levels completed, or the game was quit; 1 a level ended otherwise "
            "(failed, time up, stuck in the menu: the campaign stops there) or the run could not go on "
            "(the store, the log file or the standard output failed a write); 2 bad input (an option, "
            "the content or the store), refused before anything runs.");
}

// Whether the store lets the menu open a level: level 0 and the wave level
// (through its video) always, campaign level n once "LevelUnlocked" has reached n.
bool campaignLevelOpen(const eng::Store& store, int level) {
    return level == 0 || level == LevelManager::kWaveLevel || level <= store.getInt("LevelUnlocked");
}

// A write that failed stops the run; checked after every frame.
std::optional<std::string> writeStop(RunOutput& output) {
    // An empty result lets the run go on; a text ends it.
    return output.writeFailed() ? output.writeFailure() : std::nullopt;
}

// What both commands open before they run: the content, the input script,
// the store and the output. Empty with the exit code when the command cannot run.
struct Opened {
    std::optional<eng::Content> content;
    // Empty when no input file was named; the autopilot then plays the level's controls too.
    std::optional<eng::InputScript> script;
    // Moved into the PlayRun, so afterwards the store is reached through engine.store() and this
    // pointer is null.
    std::unique_ptr<eng::Store> store;
    // When set, the other members are empty and the caller must return this code at once.
    std::optional<int> exit;
};

// The order of the steps matters. The store is opened only after the content, the settings and the
// log path have been accepted, and the output comes last, so a command refused on the way has not
// yet opened its output.
Opened openRun(const PlayOptions& o, const OptionParser& options, std::ostream& err, const std::string& command,
               RunOutput& output) {
    // For input that does not fit: the reason, then the usage line, and the usage exit code.
    auto refuse = [&](const std::string& why) {
        err << command << ": " << why << '\n' << options.usage() << '\n';
        return Opened{std::nullopt, std::nullopt, nullptr, kUsageExit};
    };
    Opened opened;
    // The scenes come from the content directory, checked whole before anything is built.
    opened.content = openContent(o.content, command, err);
    // openContent was given `err` and the command's name for its message, so nothing more is
    // printed here.
    if (!opened.content) return Opened{std::nullopt, std::nullopt, nullptr, kUsageExit};
    if (auto why = checkSettings(o)) return refuse(*why);

    // Resolved once, so that the log check below compares against the very path that is opened
    // afterwards.
    const std::filesystem::path storePath =
        o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store);
    // Opening the log truncates it, so it must not be a file the run reads.
    if (auto why = logFileRefusal(o.log, storePath, o.input)) return refuse(*why);
    // A script or a store that cannot be used is reported by exception; both become a refusal here
    // and do not leave the command. The script is parsed first, so a malformed one ends the
    // command before the store is opened.
    try {
        if (!o.input.empty()) opened.script = eng::InputScript::parseFile(o.input);
        opened.store = eng::Store::openFile(storePath);
    } catch (const eng::InputScriptError& e) {
        return refuse(e.what());
    } catch (const eng::StoreError& e) {
        return refuse(e.what());
    }
    // A locked campaign level cannot be chosen in the menu: say how to open it.
    if (!campaignLevelOpen(*opened.store, o.level)) {
        // Written without the usage line: the options are well formed, it is the store that does
        // not allow the level yet.
        err << command << ": level " << o.level << " is locked: complete the levels before it first (shooter play "
            << "--level " << opened.store->getInt("LevelUnlocked") << " and on, in order), or play them all with "
            << "shooter campaign\n";
        return Opened{std::nullopt, std::nullopt, nullptr, kUsageExit};
    }
    // Exit code 1 and not the usage code: the input was accepted, but the output cannot be
    // written.
    if (auto why = output.open()) {
        err << command << ": " << *why << '\n';
        return Opened{std::nullopt, std::nullopt, nullptr, 1};
    }
    return opened;
}

// "completed", "failed", "time up", "quit (…)", "stuck in the menu: …" or "stopped: …".
std::string said(const RunRecord& record, const PlayRun& run) {
    switch (record.outcome) {
        case RunOutcome::Stopped: return "stopped: " + run.why().value_or("");
        case RunOutcome::Completed: return "completed";
        case RunOutcome::Failed: return "failed";
        case RunOutcome::Stuck: return "stuck in the menu: " + run.why().value_or("");
        case RunOutcome::Quit: return "quit (the game was quit)";
        // Leaves the switch for the return below, which also covers a value outside the named
        // outcomes.
        case RunOutcome::TimeUp: break;
    }
    return "time up";
}

// Why the run could not go on, if it could not: a stop, a write that failed
// after the last frame, or the menu.
std::optional<std::string> failureOf(const RunRecord& record, const PlayRun& run, RunOutput& output) {
    // The order decides which reason is reported. A stop explains itself; after that a failed
    // write comes before the menu's reason. Completed, failed, time up and quit give nothing here
    // unless a write failed, which is why play exits 0 on them.
    if (record.outcome == RunOutcome::Stopped) return run.why();
    if (auto write = output.writeFailure()) return write;
    if (record.outcome == RunOutcome::Stuck) return run.why();
    return std::nullopt;
}

}  // namespace

void addPlayOptions(OptionParser& options, PlayOptions& o) { addRunOptions(options, o, true); }

// Nothing outside the run can end it here, so both fields of Ended stay empty and the outcome is
// the record's own.
PlayFrames::Ended PlayFrames::play(PlayRun& run, const PlayRun::StopCheck& mustStop,
                                   const std::function<void()>& eachFrame) {
    run.play(mustStop, eachFrame);
    return {};
}

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    OptionParser options("shooter play");
    addPlayOptions(options, o);
    // A value means the command is already over, and it is the exit code to hand back.
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    PlayFrames asFastAsTheyGo;
    return runPlayWith(o, options, out, err, "shooter play", asFastAsTheyGo);
}

// `options` is needed only for the usage line of a refusal; the values have already been parsed
// into `o`. The caller's `frames` decides the pace, while opening, summary and exit code are the
// same for each kind of frames.
int runPlayWith(const PlayOptions& o, const OptionParser& options, std::ostream& out, std::ostream& err,
                const std::string& command, PlayFrames& frames) {
    RunOutput output(out, err, o.log, o.quiet);
    Opened opened = openRun(o, options, err, command, output);
    if (opened.exit) return *opened.exit;

    // Started after openRun, so the wall time leaves out loading the content and opening the
    // store.
    const auto start = std::chrono::steady_clock::now();
    PlayRun run(*opened.content, o, std::move(opened.store), std::move(opened.script));
    eng::Engine& engine = run.engine();
    output.attach(engine.log());
    // Has to come before the frames are played; read later, it would equal the state after the run
    // and the summary would show no change.
    const Holdings before = Holdings::of(engine.store());
    // The first callback can stop the run, the second only shows progress. The progress text is
    // passed as a function, which leaves it to update() whether to build it for a given frame.
    const PlayFrames::Ended ended = frames.play(
        run, [&] { return writeStop(output); },
        [&] { output.progress().update([&] { return progressText(engine, o, run.tally()); }); });
    const RunRecord& record = run.record();
    // The progress line has to be finished before the summary is printed, or the two could mix on
    // a terminal.
    output.progress().end();
    // Only a run its level had not ended yet was ended from outside.
    const std::string outcome = ended.by && record.outcome == RunOutcome::TimeUp ? *ended.by : said(record, run);
    printSummary(out, engine, o, record, outcome, run.tally(), before);
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    // Input events that were not reached are only a warning and leave the exit code alone.
    if (auto unplayed = run.unplayedInput()) err << command << ": warning: " << *unplayed << '\n';
    // Comes after the summary, so a run that could not go on still reports how far it got. Only
    // one reason is printed, and the run's own goes before one from `frames`.
    if (auto failure = failureOf(record, run, output)) {
        err << command << ": " << *failure << '\n';
        return 1;
    }
    if (ended.failure) {
        err << command << ": " << *ended.failure << '\n';
        return 1;
    }
    return 0;
}

int runCampaign(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    OptionParser options("shooter campaign");
    addRunOptions(options, o, false);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // Level 0 is open on any store, so openRun's check for a locked level passes. The default
    // level of the options is the wave level, which is where the campaign ends.
    o.level = 0;
    RunOutput output(out, err, o.log, o.quiet);
    Opened opened = openRun(o, options, err, "shooter campaign", output);
    if (opened.exit) return *opened.exit;

    const auto start = std::chrono::steady_clock::now();
    // No script: the campaign has no --input option.
    PlayRun run(*opened.content, o, std::move(opened.store), std::nullopt);
    eng::Engine& engine = run.engine();
    output.attach(engine.log());
    const Holdings before = Holdings::of(engine.store());
    int completed = 0, kills = 0;
    bool quit = false;
    std::optional<std::string> failure;
    // The simulated time at which the level before ended. The engine's clock runs on through the
    // whole campaign, so a level's own time is a difference: ends at 46.1 and 98.4 make the second
    // level 52.3 s long.
    double since = 0;
    // Printed ahead of the loop, because each level's line is written as soon as that level ends.
    out << "summary\n";
    // The campaign's levels in order, then the wave level their completion opens.
    for (int level = 0; level < kLevels; ++level) {
        // A copy for the progress text alone, which takes the level number from the options; `o`
        // keeps level 0.
        PlayOptions shown = o;
        shown.level = level;
        auto stop = [&] { return writeStop(output); };
        auto progress = [&] { output.progress().update([&] { return progressText(engine, shown, run.tally()); }); };
        // One PlayRun serves the whole campaign, so the store and the clock carry over from level
        // to level. playNext is reached only after a completed level, because the loop breaks on
        // any other outcome.
        const RunRecord& record = level == 0 ? run.play(stop, progress) : run.playNext(level, stop, progress);
        output.progress().end();
        const double now = engine.time().unscaledTime;
        // Taken after each level, since the tally is read level by level and the total is kept
        // only here.
        kills += run.tally().kills;
        out << "level " << level << " (" << run.tally().level << "): " << said(record, run) << " in "
            << eng::formatFixed(static_cast<float>(now - since), 1) << " s; ";
        if (level == LevelManager::kWaveLevel)
            out << "waves cleared: " << wavesLine(engine, level, record.outcome)
                << "; skill cards chosen: " << run.tally().cardsChosen << '\n';
        else
            out << "objectives met: " << milestonesLine(record, false, false)
                << "; vehicles used: " << listed(run.tally().vehicles)
                << "; kills against the target: " << killsAgainstTarget(engine)
                << "; damage taken: " << eng::formatFloat(record.damageTaken) << '\n';
        since = now;
        // A level that failed or ran out of time usually leaves `failure` empty; the count of
        // completed levels below then turns it into exit code 1.
        if (record.outcome != RunOutcome::Completed) {
            failure = failureOf(record, run, output);
            quit = record.outcome == RunOutcome::Quit;
            break;
        }
        ++completed;
    }
    // Asked once more after the levels, because a failed store must not be read for the final
    // gold.
    const bool storeFailed = engine.store().failure().has_value();
    out << "levels completed: " << completed << " of " << kLevels << '\n';
    out << "enemies killed: " << kills << '\n';
    if (storeFailed) out << "gold in the store: " << before.gold << " -> unknown (the store failed)\n";
    else out << "gold in the store: " << before.gold << " -> " << engine.store().getInt(kGold) << '\n';
    out << "simulated time: " << eng::formatFloat(static_cast<float>(engine.time().unscaledTime)) << " s\n";
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    // A known reason is reported before the plain message about the level, and it gives exit code
    // 1 even when the player quit.
    if (failure) {
        err << "shooter campaign: " << *failure << '\n';
        return 1;
    }
    // The player who quits has ended the campaign, as play's quit does.
    if (completed < kLevels && !quit) {
        // `completed` doubles as the number of the level that ended the campaign, since levels
        // count from 0 and the loop stops at the first one not completed: after levels 0, 1 and 2
        // it is 3, the level that was not.
        err << "shooter campaign: level " << completed << " was not completed\n";
        return 1;
    }
    return 0;
}

}  // namespace app
