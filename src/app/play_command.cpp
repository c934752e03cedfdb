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

constexpr float kFrame = 1.f / 60;
// Build indices of the content's scenes.
constexpr int kMenuScene = 0, kGameScene = 1;
// The level flow numbers the levels 0 to 9, the last the wave level.
constexpr int kLevels = LevelManager::kWaveLevel + 1;
// The gun shop's guns, by the menu's shop number.
constexpr int kShopGuns = 6;
constexpr const char* kGold = "TotalGold";
constexpr const char* kSelectedWeapon = "SelectedWeapon";
constexpr const char* kUnlockKeys[] = {"LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1",
                                       "Gun2",          "Gun3",    "Gun4",    "Gun5"};

struct PlayOptions {
    std::uint64_t seed = 1;
    int level = LevelManager::kWaveLevel;
    std::optional<int> gun;
    std::string input;
    float seconds = 900;
    float rewardDelay = 2;
    bool noRewards = false;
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

// Plays a script's timeline from the moment the game scene loaded, so its
// times do not depend on how long the menu took.
class FromLevelStart : public eng::InputSource {
public:
    FromLevelStart(eng::Engine& engine, eng::InputScript script) : engine_(engine), script_(std::move(script)) {}
    void feed(eng::Input& input, double time) override {
        if (engine_.activeScene() != kGameScene) return;
        if (!start_) start_ = engine_.time().unscaledTime;
        script_.feed(input, time - *start_);
    }

private:
    eng::Engine& engine_;
    eng::InputScript script_;
    std::optional<double> start_;
};

enum class Outcome { Playing, Completed, Failed };

Outcome outcomeOf(eng::Engine& engine) {
    if (engine.activeScene() != kGameScene) return Outcome::Playing;
    const LevelManager* flow = LevelManager::m_instance.get();
    if (!flow) return Outcome::Playing;
    auto shown = [&](int panel) {
        if (panel >= static_cast<int>(flow->m_LevelPanels.size())) return false;
        const eng::SceneObject* p = flow->m_LevelPanels[static_cast<std::size_t>(panel)].get();
        return p && p->activeInHierarchy();
    };
    // A completion replaces a failure shown in the same frame.
    if (shown(LevelManager::kCompletePanel)) return Outcome::Completed;
    if (shown(LevelManager::kFailPanel)) return Outcome::Failed;
    return Outcome::Playing;
}

// The waves whose quota was met, of the level's waves; empty outside the wave level.
std::optional<std::pair<int, int>> wavesOf(eng::Engine& engine) {
    const EnemyCreator* spawner = EnemyCreator::Instance.get();
    if (engine.activeScene() != kGameScene || !spawner || LevelManager::m_CurrentLevel != LevelManager::kWaveLevel)
        return std::nullopt;
    const int total = static_cast<int>(spawner->levelwave.size());
    return std::pair{eng::clamp(spawner->Curwave, 0, total), total};
}

std::string wavesLine(eng::Engine& engine, Outcome outcome) {
    const auto waves = wavesOf(engine);
    if (!waves) return "none (not the wave level)";
    const auto [cleared, total] = *waves;
    std::string line = std::to_string(cleared) + " of " + std::to_string(total);
    // The boss's fall completes the level whatever is left of its wave.
    if (outcome == Outcome::Completed && cleared < total)
        line += " (the boss fell during wave " + std::to_string(cleared + 1) + ")";
    return line;
}

void printSummary(std::ostream& out, eng::Engine& engine, const PlayOptions& o, Outcome outcome,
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
    out << "waves cleared: " << wavesLine(engine, outcome) << '\n';
    out << "enemies killed: " << tally.kills << '\n';
    out << "skill cards chosen: " << tally.cardsChosen << '\n';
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
    if (o.level < 0 || o.level >= kLevels)
        return refuse("no level " + std::to_string(o.level) + ": the game has levels 0 to " + std::to_string(kLevels - 1));
    if (o.gun && (*o.gun < 0 || *o.gun >= kShopGuns))
        return refuse("no gun " + std::to_string(*o.gun) + ": the gun shop has guns 0 to " + std::to_string(kShopGuns - 1));
    if (o.rewardDelay < 0) return refuse("--reward-delay wants a number of seconds not below 0");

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
    eng::Engine engine(eng::EngineConfig{o.seed});
    engine.log().keepLines(false);
    output.attach(engine.log());
    engine.setStore(std::move(store));
    const Holdings before = Holdings::of(engine.store());

    host::DesktopHost desktop(engine, {o.rewardDelay, !o.noRewards});
    host::HostScope hostScope(desktop);
    AutopilotPlan plan;
    plan.level = o.level;
    plan.gun = o.gun;
    plan.rewards = !o.noRewards;
    plan.rewardDelay = o.rewardDelay;
    plan.controls = !script;
    Autopilot pilot(engine, plan);
    engine.input().addSource(pilot);
    std::optional<FromLevelStart> scripted;
    if (script) engine.input().addSource(scripted.emplace(engine, std::move(*script)));

    content->registerScenes(engine);
    engine.loadSceneNow(kMenuScene);
    Outcome outcome = Outcome::Playing;
    // A run that cannot keep what it stores, or write what it logs, stops
    // at once rather than play on to an outcome that hides it.
    auto stopped = [&]() -> std::optional<std::string> {
        if (const auto& failure = engine.store().failure()) return *failure;
        if (output.writeFailed()) return output.writeFailure();
        return std::nullopt;
    };
    std::optional<std::string> stop = stopped();
    while (!stop && engine.time().unscaledTime + eng::kTimeEpsilon < o.seconds && !pilot.stuck()) {
        engine.frame(kFrame);
        outcome = outcomeOf(engine);
        stop = stopped();
        if (outcome != Outcome::Playing) break;
        output.progress().update([&] { return progressText(engine, o, pilot.tally()); });
    }
    output.progress().end();
    const std::string said = stop                          ? "stopped: " + *stop
                             : outcome == Outcome::Completed ? "completed"
                             : outcome == Outcome::Failed  ? "failed"
                             : pilot.stuck()               ? "stuck in the menu: " + *pilot.stuck()
                                                           : "time up";
    printSummary(out, engine, o, outcome, said, pilot.tally(), before);
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    if (!stop) stop = output.writeFailure();
    if (stop || pilot.stuck()) {
        err << "shooter play: " << (stop ? *stop : *pilot.stuck()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
