#include "app/play_command.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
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
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/math.h"
#include "engine/store.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"
#include "combat/manager_score.h"
#include "host/desktop_host.h"

namespace app {

namespace {

constexpr const char* kGold = "TotalGold";
constexpr const char* kSelectedWeapon = "SelectedWeapon";
constexpr const char* kUnlockKeys[] = {"LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1",
                                       "Gun2",          "Gun3",    "Gun4",    "Gun5"};

struct PlayOptions : PlaySettings {
    std::string input;
    std::string store;
    std::string log;
    bool quiet = false;
    std::string content;
};

// The store's values that the summary compares, before and after.
struct Holdings {
    int gold = 0;
    int gun = 0;  // the gun shop's number of the selected weapon
    std::vector<int> unlocks;
    static Holdings of(const eng::Store& store) {
        // The shop stores gun 0 as weapon 2 and gun 2 as weapon 0.
        const int weapon = store.getInt(kSelectedWeapon);
        Holdings h{store.getInt(kGold), weapon == 2 ? 0 : weapon == 0 ? 2 : weapon, {}};
        for (const char* key : kUnlockKeys) h.unlocks.push_back(store.getInt(key));
        return h;
    }
};

// The waves whose quota was met, of the level's waves; empty outside the wave level.
std::optional<std::pair<int, int>> wavesOf(eng::Engine& engine) {
    const EnemyCreator* spawner = EnemyCreator::Instance.get();
    if (engine.activeScene() != kGameScene || !spawner || LevelManager::m_CurrentLevel != LevelManager::kWaveLevel)
        return std::nullopt;
    const int total = static_cast<int>(spawner->levelwave.size());
    return std::pair{eng::clamp(spawner->Curwave, 0, total), total};
}

std::string wavesLine(eng::Engine& engine, RunOutcome outcome) {
    const auto waves = wavesOf(engine);
    if (!waves) return "none (not the wave level)";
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
    const Holdings after = storeFailed ? Holdings{} : Holdings::of(engine.store());
    const ManagerScore* score = engine.activeScene() == kGameScene ? engine.findComponent<ManagerScore>() : nullptr;
    const bool waveLevel = o.level == LevelManager::kWaveLevel;
    out << "summary\n";
    out << "outcome: " << said << '\n';
    out << "level: " << o.level << (waveLevel ? " (the wave level)" : " (a campaign level)") << '\n';
    if (storeFailed) out << "gun: unknown (the store failed)\n";
    else if (!o.gun) out << "gun: " << after.gun << " (kept from the store)\n";
    else if (*o.gun == after.gun) out << "gun: " << after.gun << " (chosen in the gun shop)\n";
    else out << "gun: " << after.gun << " (gun " << *o.gun << " was not bought)\n";
    out << "waves cleared: " << wavesLine(engine, record.outcome) << '\n';
    out << "enemies killed: " << tally.kills << '\n';
    out << "skill cards chosen: " << tally.cardsChosen << '\n';
    out << "level time: " << eng::formatFloat(record.levelSeconds) << " s\n";
    out << "damage taken: " << eng::formatFloat(record.damageTaken) << '\n';
    out << "hit points left: " << eng::formatFloat(record.hitPointsLeft) << '\n';
    out << "shots fired: " << record.shotsFired << '\n';
    out << "hits: " << record.hits << '\n';
    out << (waveLevel ? "waves got through:" : "objectives met:");
    bool anyMet = false;
    for (std::size_t i = 0; i < record.milestones.size(); ++i) {
        if (!record.milestones[i]) continue;
        out << (anyMet ? ", " : " ") << i + 1 << " at " << eng::formatFixed(*record.milestones[i], 1) << " s";
        anyMet = true;
    }
    out << (anyMet ? "" : " none") << '\n';
    out << "score: " << eng::formatFloat(score ? score->tempScore : 0.f)
        << (waveLevel ? " (zombies and the boss give no points)" : "") << '\n';
    if (storeFailed) {
        out << "gold in the store: " << before.gold << " -> unknown (the store failed)\n";
        out << "unlocked in the store: unknown (the store failed)\n";
    } else {
        out << "gold in the store: " << before.gold << " -> " << after.gold << '\n';
        out << "unlocked in the store:";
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
    if (const auto waves = wavesOf(engine))
        text += ", wave " + std::to_string(std::min(waves->first + 1, waves->second)) + " of " +
                std::to_string(waves->second);
    return text + ", " + std::to_string(tally.kills) + " killed";
}

}  // namespace

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    OptionParser options("shooter play");
    options.number("--seed", o.seed, "N", "seed of the random generator (default 1)")
        .number("--level", o.level, "N", "the level to play, 0 to 9 (default 9, the wave level)")
        .number("--gun", o.gun, "N", "the gun to choose in the gun shop first, 0 to 5 (default: keep the selected one)")
        .path("--input", o.input, "FILE", "play the controls from a scripted input timeline instead of the autopilot")
        .positive("--seconds", o.seconds, "S", "simulated seconds at most (default 900)")
        .number("--reward-delay", o.rewardDelay, "S", "seconds until the host grants a rewarded video (default 2)")
        .flag("--no-rewards", o.noRewards, "the host refuses every rewarded video")
        .path("--store", o.store, "PATH", "the persistent store file (default " + eng::Store::defaultPath().string() + ")")
        .path("--log", o.log, "FILE", "write the log lines to FILE instead of the standard output")
        .flag("--quiet", o.quiet, "leave the log lines out of the standard output");
    addContentOption(options, o.content);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // The scenes come from the content directory, checked whole before anything is built.
    const std::optional<eng::Content> content = openContent(o.content, "shooter play", err);
    if (!content) return kUsageExit;
    auto refuse = [&](const std::string& why) {
        err << "shooter play: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    if (auto why = checkSettings(o)) return refuse(*why);

    const std::filesystem::path storePath = o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store);
    // Opening the log truncates it, so it must not be a file the run reads.
    if (!o.log.empty() && sameFile(o.log, storePath)) return refuse("the log file '" + o.log + "' is the store");
    if (!o.log.empty() && !o.input.empty() && sameFile(o.log, o.input))
        return refuse("the log file '" + o.log + "' is the input file");

    std::optional<eng::InputScript> script;
    std::unique_ptr<eng::Store> store;
    try {
        if (!o.input.empty()) script = eng::InputScript::parseFile(o.input);
        store = eng::Store::openFile(storePath);
    } catch (const eng::InputScriptError& e) {
        return refuse(e.what());
    } catch (const eng::StoreError& e) {
        return refuse(e.what());
    }

    RunOutput output(out, err, o.log, o.quiet);
    if (auto why = output.open()) {
        err << "shooter play: " << *why << '\n';
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    PlayRun run(*content, o, std::move(store), std::move(script));
    eng::Engine& engine = run.engine();
    output.attach(engine.log());
    const Holdings before = Holdings::of(engine.store());
    const RunRecord& record = run.play(
        [&]() -> std::optional<std::string> {
            if (output.writeFailed()) return output.writeFailure();
            return std::nullopt;
        },
        [&] { output.progress().update([&] { return progressText(engine, o, run.tally()); }); });
    output.progress().end();
    std::optional<std::string> stop = record.outcome == RunOutcome::Stopped ? run.why() : std::nullopt;
    const std::string said = stop                                      ? "stopped: " + *stop
                             : record.outcome == RunOutcome::Completed ? "completed"
                             : record.outcome == RunOutcome::Failed    ? "failed"
                             : record.outcome == RunOutcome::Stuck     ? "stuck in the menu: " + *run.why()
                                                                       : "time up";
    printSummary(out, engine, o, record, said, run.tally(), before);
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    if (!stop) stop = output.writeFailure();
    if (stop || record.outcome == RunOutcome::Stuck) {
        err << "shooter play: " << (stop ? *stop : *run.why()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
