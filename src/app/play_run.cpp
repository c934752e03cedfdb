#include "app/play_run.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <vector>

#include "app/autopilot.h"
#include "app/run_output.h"
#include "combat/manager_score.h"
#include "content/game_scenes.h"
#include "content/menu_scene.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/math.h"
#include "engine/store.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"
#include "host/desktop_host.h"

namespace app {

namespace {

constexpr const char* kGold = "TotalGold";
constexpr const char* kSelectedWeapon = "SelectedWeapon";
constexpr const char* kUnlockKeys[] = {"LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1",
                                       "Gun2",          "Gun3",    "Gun4",    "Gun5"};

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
        if (engine_.activeScene() != content::kGameScene) return;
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
    if (engine.activeScene() != content::kGameScene) return Outcome::Playing;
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
    if (engine.activeScene() != content::kGameScene || !spawner || LevelManager::m_CurrentLevel != LevelManager::kWaveLevel)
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
    const ManagerScore* score = engine.activeScene() == content::kGameScene ? engine.findComponent<ManagerScore>() : nullptr;
    const bool waveLevel = o.level == content::kWaveLevelNumber;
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

void addPlayOptions(OptionParser& options, PlayOptions& o) {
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
}

// What a started run holds; destroyed in reverse, so the host scope goes
// before the host and both before the engine.
struct PlayRun::Parts {
    Parts(std::ostream& out, std::ostream& err, const PlayOptions& o) : output(out, err, o.log, o.quiet) {}
    RunOutput output;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<host::DesktopHost> desktop;
    std::unique_ptr<host::HostScope> hostScope;
    AutopilotPlan plan;
    std::unique_ptr<Autopilot> pilot;
    std::unique_ptr<FromLevelStart> scripted;
    Holdings before;
    Outcome outcome = Outcome::Playing;
    std::optional<std::string> stop;
    bool over = false;

    // A run that cannot keep what it stores, or write what it logs, stops
    // at once rather than play on to an outcome that hides it.
    std::optional<std::string> stopped() {
        if (const auto& failure = engine->store().failure()) return *failure;
        if (output.writeFailed()) return output.writeFailure();
        return std::nullopt;
    }
};

PlayRun::PlayRun(PlayOptions options, std::ostream& out, std::ostream& err, std::string command)
    : o_(std::move(options)), out_(out), err_(err), command_(std::move(command)) {}

PlayRun::~PlayRun() = default;

int PlayRun::refuse(const std::string& usage, const std::string& why) {
    err_ << command_ << ": " << why << '\n' << usage << '\n';
    return kUsageExit;
}

eng::Engine& PlayRun::engine() { return *parts_->engine; }

std::optional<int> PlayRun::check(const std::string& usage) {
    const PlayOptions& o = o_;
    auto refuse = [&](const std::string& why) { return this->refuse(usage, why); };
    const int levels = static_cast<int>(content::levelInfos().size());
    if (o.level < 0 || o.level >= levels)
        return refuse("no level " + std::to_string(o.level) + ": the game has levels 0 to " + std::to_string(levels - 1));
    if (o.gun && (*o.gun < 0 || *o.gun >= content::menu_parts::kGuns))
        return refuse("no gun " + std::to_string(*o.gun) + ": the gun shop has guns 0 to " +
                      std::to_string(content::menu_parts::kGuns - 1));
    if (o.rewardDelay < 0) return refuse("--reward-delay wants a number of seconds not below 0");

    const std::filesystem::path storePath = o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store);
    // Opening the log truncates it, so it must not be a file the run reads.
    if (!o.log.empty() && sameFile(o.log, storePath)) return refuse("the log file '" + o.log + "' is the store");
    if (!o.log.empty() && !o.input.empty() && sameFile(o.log, o.input))
        return refuse("the log file '" + o.log + "' is the input file");

    return std::nullopt;
}

std::optional<int> PlayRun::start(const std::string& usage) {
    if (auto exit = check(usage)) return exit;
    const PlayOptions& o = o_;
    auto refuse = [&](const std::string& why) { return this->refuse(usage, why); };
    const std::filesystem::path storePath = o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store);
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

    parts_ = std::make_unique<Parts>(out_, err_, o);
    Parts& p = *parts_;
    if (auto why = p.output.open()) {
        err_ << command_ << ": " << *why << '\n';
        return 1;
    }
    p.engine = std::make_unique<eng::Engine>(eng::EngineConfig{o.seed});
    eng::Engine& engine = *p.engine;
    engine.log().keepLines(false);
    p.output.attach(engine.log());
    engine.setStore(std::move(store));
    p.before = Holdings::of(engine.store());

    p.desktop = std::make_unique<host::DesktopHost>(engine, host::DesktopHostConfig{o.rewardDelay, !o.noRewards});
    p.hostScope = std::make_unique<host::HostScope>(*p.desktop);
    p.plan.level = o.level;
    p.plan.gun = o.gun;
    p.plan.rewards = !o.noRewards;
    p.plan.rewardDelay = o.rewardDelay;
    p.plan.controls = !script;
    p.pilot = std::make_unique<Autopilot>(engine, p.plan);
    engine.input().addSource(*p.pilot);
    if (script) {
        p.scripted = std::make_unique<FromLevelStart>(engine, std::move(*script));
        engine.input().addSource(*p.scripted);
    }

    content::registerGameScenes(engine);
    engine.loadSceneNow(content::kMenuScene);
    p.stop = p.stopped();
    return std::nullopt;
}

void PlayRun::handOver(eng::InputSource& person) {
    Parts& p = *parts_;
    p.engine->input().removeSource(*p.pilot);
    if (p.scripted) p.engine->input().removeSource(*p.scripted);
    p.scripted.reset();
    p.plan.controls = false;
    p.plan.taps = false;
    p.pilot = std::make_unique<Autopilot>(*p.engine, p.plan);
    p.engine->input().addSource(*p.pilot);
    p.engine->input().addSource(person);
}

bool PlayRun::step() {
    Parts& p = *parts_;
    if (p.over) return false;
    eng::Engine& engine = *p.engine;
    if (p.stop || engine.time().unscaledTime + eng::kTimeEpsilon >= o_.seconds || p.pilot->stuck()) {
        p.over = true;
        return false;
    }
    engine.frame(kPlayFrame);
    p.outcome = outcomeOf(engine);
    p.stop = p.stopped();
    if (p.outcome != Outcome::Playing) {
        p.over = true;
        return false;
    }
    p.output.progress().update([&] { return progressText(engine, o_, p.pilot->tally()); });
    return true;
}

int PlayRun::finish(const std::optional<std::string>& endedBy) {
    Parts& p = *parts_;
    eng::Engine& engine = *p.engine;
    const Autopilot& pilot = *p.pilot;
    p.output.progress().end();
    const std::string said = p.stop                            ? "stopped: " + *p.stop
                             : p.outcome == Outcome::Completed ? "completed"
                             : p.outcome == Outcome::Failed    ? "failed"
                             : pilot.stuck()                   ? "stuck in the menu: " + *pilot.stuck()
                             : endedBy                         ? *endedBy
                                                               : "time up";
    printSummary(out_, engine, o_, p.outcome, said, pilot.tally(), p.before);
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - p.started;
    out_ << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    if (!p.stop) p.stop = p.output.writeFailure();
    if (p.stop || pilot.stuck()) {
        err_ << command_ << ": " << (p.stop ? *p.stop : *pilot.stuck()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
