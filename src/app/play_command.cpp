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
#include "app/options.h"
#include "app/run_output.h"
#include "content/game_scenes.h"
#include "content/menu_scene.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/math.h"
#include "engine/store.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"
#include "combat/manager_score.h"
#include "host/desktop_host.h"

namespace app {

using content::LevelInfo;

namespace {

constexpr float kFrame = 1.f / 60;
constexpr const char* kGold = "TotalGold";
constexpr const char* kSelectedWeapon = "SelectedWeapon";
constexpr const char* kUnlockKeys[] = {"LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1",
                                       "Gun2",          "Gun3",    "Gun4",    "Gun5"};

// The options of play; the campaign shares all but the level and the input.
struct PlayOptions {
    std::uint64_t seed = 1;
    int level = content::kWaveLevelNumber;
    std::optional<int> gun;
    std::string input;
    float seconds = 900;
    float rewardDelay = 2;
    bool noRewards = false;
    std::string store;
    std::string log;
    bool quiet = false;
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

// What a campaign level's summary says of its objectives.
struct CampaignResult {
    // "parachute, car, city, helicopter", or "none".
    std::string objectives;
    // "buggy, helicopter", or "none".
    std::string vehicles;
    // "3 of 3".
    std::string kills;
};

std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& i : items) text += (text.empty() ? "" : ", ") + i;
    return text.empty() ? "none" : text;
}

CampaignResult campaignResult(eng::Engine& engine, const AutopilotTally& tally) {
    LevelManager* flow = engine.activeScene() == content::kGameScene ? LevelManager::m_instance.get() : nullptr;
    const Levels* level = flow ? flow->currentLevel() : nullptr;
    if (!level) return {"none", listed(tally.vehicles), "0 of 0"};
    std::vector<std::string> met;
    const std::pair<bool, const char*> objectives[] = {
        {level->Parashot, "parachute"}, {level->GetinCar, "car"}, {level->GoCity, "city"}, {level->GetHeli, "helicopter"}};
    for (const auto& [done, name] : objectives)
        if (done) met.emplace_back(name);
    return {listed(met), listed(tally.vehicles),
            std::to_string(flow->m_EnemiesKilled) + " of " + std::to_string(level->EnemyKills)};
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
    if (!waveLevel) {
        const CampaignResult campaign = campaignResult(engine, tally);
        out << "objectives met: " << campaign.objectives << '\n';
        out << "vehicles used: " << campaign.vehicles << '\n';
        out << "kills against the target: " << campaign.kills << '\n';
    }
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

// The options of both commands; play's own (the level and the input) where play shows them.
void addRunOptions(OptionParser& options, PlayOptions& o, bool play) {
    options.number("--seed", o.seed, "N", "seed of the random generator (default 1)");
    if (play) options.number("--level", o.level, "N", "the level to play, 0 to 9 (default 9, the wave level)");
    options.number("--gun", o.gun, "N", "the gun to choose in the gun shop first, 0 to 5 (default: keep the selected one)");
    if (play)
        options.path("--input", o.input, "FILE",
                     "play the controls from a scripted input timeline instead of the autopilot");
    options
        .positive("--seconds", o.seconds, "S",
                  play ? "simulated seconds at most (default 900)"
                       : "simulated seconds at most for each level (default 900)")
        .number("--reward-delay", o.rewardDelay, "S", "seconds until the host grants a rewarded video (default 2)")
        .flag("--no-rewards", o.noRewards, "the host refuses every rewarded video")
        .path("--store", o.store, "PATH", "the persistent store file (default " + eng::Store::defaultPath().string() + ")")
        .path("--log", o.log, "FILE", "write the log lines to FILE instead of the standard output")
        .flag("--quiet", o.quiet, "leave the log lines out of the standard output");
}

// Whether the store lets the menu open a level: level 0 and the wave level
// (through its video) always, campaign level n once "LevelUnlocked" has reached n.
bool campaignLevelOpen(const eng::Store& store, int level) {
    return level == 0 || level == content::kWaveLevelNumber || level <= store.getInt("LevelUnlocked");
}

// One run of the program: the engine on the store, the output, the desktop
// host and the autopilot, from the main menu on.
class Session {
public:
    Session(const PlayOptions& o, std::unique_ptr<eng::Store> store, RunOutput& output, int level,
            const SceneRegistry& scenes)
        : engine_(eng::EngineConfig{o.seed}), output_(output) {
        engine_.log().keepLines(false);
        output.attach(engine_.log());
        engine_.setStore(std::move(store));
        before_ = Holdings::of(engine_.store());
        desktop_.emplace(engine_, host::DesktopHostConfig{o.rewardDelay, !o.noRewards});
        hostScope_.emplace(*desktop_);
        AutopilotPlan plan;
        plan.level = level;
        plan.gun = o.gun;
        plan.rewards = !o.noRewards;
        plan.rewardDelay = o.rewardDelay;
        plan.controls = o.input.empty();
        pilot_.emplace(engine_, plan);
        engine_.input().addSource(*pilot_);
        scenes(engine_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A store that fails, or a log or output that cannot be written, stops
    // the run at once rather than play on to an outcome that hides it.
    std::optional<std::string> stopped() {
        if (const auto& failure = engine_.store().failure()) return *failure;
        if (output_.writeFailed()) return output_.writeFailure();
        return std::nullopt;
    }

    // Frames until the level ends on a panel, the time (from `since`) runs
    // out, the menu cannot go on or the run is stopped. With `fromMenu`, the
    // panels count only once the menu has been passed through, as a level
    // left through "Next" still shows its completion panel for a frame.
    Outcome playLevel(double since, float seconds, bool fromMenu, const std::function<std::string()>& progress) {
        Outcome outcome = Outcome::Playing;
        bool menuSeen = !fromMenu;
        stop_ = stopped();
        while (!stop_ && engine_.time().unscaledTime - since + eng::kTimeEpsilon < seconds && !pilot_->stuck()) {
            engine_.frame(kFrame);
            menuSeen |= engine_.activeScene() == content::kMenuScene;
            outcome = menuSeen ? outcomeOf(engine_) : Outcome::Playing;
            stop_ = stopped();
            if (outcome != Outcome::Playing) break;
            output_.progress().update(progress);
        }
        output_.progress().end();
        return outcome;
    }

    // "completed", "failed", "time up", "stuck in the menu: …" or "stopped: …".
    std::string said(Outcome outcome) const {
        return stop_                           ? "stopped: " + *stop_
               : outcome == Outcome::Completed ? "completed"
               : outcome == Outcome::Failed    ? "failed"
               : pilot_->stuck()               ? "stuck in the menu: " + *pilot_->stuck()
                                               : "time up";
    }
    // Why the run could not go on, if it could not.
    std::optional<std::string> failure() const {
        if (stop_) return stop_;
        if (auto write = output_.writeFailure()) return write;
        return pilot_->stuck();
    }

    eng::Engine& engine() { return engine_; }
    Autopilot& pilot() { return *pilot_; }
    const Holdings& before() const { return before_; }

private:
    eng::Engine engine_;
    RunOutput& output_;
    Holdings before_;
    std::optional<host::DesktopHost> desktop_;
    std::optional<host::HostScope> hostScope_;
    std::optional<Autopilot> pilot_;
    std::optional<std::string> stop_;
};

// Checks the options both commands take, opens the store and the output.
// Empty with the exit code when the command cannot run.
struct Opened {
    std::unique_ptr<eng::Store> store;
    std::optional<int> exit;
};

Opened openRun(const PlayOptions& o, const OptionParser& options, std::ostream& err, const std::string& command,
               RunOutput& output, const std::function<std::optional<std::string>()>& readInput) {
    auto refuse = [&](const std::string& why) {
        err << command << ": " << why << '\n' << options.usage() << '\n';
        return Opened{nullptr, kUsageExit};
    };
    if (o.gun && (*o.gun < 0 || *o.gun >= content::menu_parts::kGuns))
        return refuse("no gun " + std::to_string(*o.gun) + ": the gun shop has guns 0 to " +
                      std::to_string(content::menu_parts::kGuns - 1));
    if (o.rewardDelay < 0) return refuse("--reward-delay wants a number of seconds not below 0");

    const std::filesystem::path storePath = o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store);
    // Opening the log truncates it, so it must not be a file the run reads.
    if (!o.log.empty() && sameFile(o.log, storePath)) return refuse("the log file '" + o.log + "' is the store");
    if (!o.log.empty() && !o.input.empty() && sameFile(o.log, o.input))
        return refuse("the log file '" + o.log + "' is the input file");
    if (auto why = readInput()) return refuse(*why);
    Opened opened;
    try {
        opened.store = eng::Store::openFile(storePath);
    } catch (const eng::StoreError& e) {
        return refuse(e.what());
    }
    if (auto why = output.open()) {
        err << command << ": " << *why << '\n';
        return Opened{nullptr, 1};
    }
    return opened;
}

void registerGameScenes(eng::Engine& engine) { content::registerGameScenes(engine); }

}  // namespace

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    OptionParser options("shooter play");
    addRunOptions(options, o, true);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    const int levels = static_cast<int>(content::levelInfos().size());
    if (o.level < 0 || o.level >= levels) {
        err << "shooter play: no level " << o.level << ": the game has levels 0 to " << levels - 1 << '\n'
            << options.usage() << '\n';
        return kUsageExit;
    }

    std::optional<eng::InputScript> script;
    RunOutput output(out, err, o.log, o.quiet);
    Opened opened = openRun(o, options, err, "shooter play", output, [&]() -> std::optional<std::string> {
        try {
            if (!o.input.empty()) script = eng::InputScript::parseFile(o.input);
        } catch (const eng::InputScriptError& e) {
            return e.what();
        }
        return std::nullopt;
    });
    if (opened.exit) return *opened.exit;
    // A locked campaign level cannot be chosen in the menu: say how to open it.
    if (!campaignLevelOpen(*opened.store, o.level)) {
        err << "shooter play: level " << o.level << " is locked: complete the levels before it first (shooter play "
            << "--level " << opened.store->getInt("LevelUnlocked") << " and on, in order), or play them all with "
            << "shooter campaign\n";
        return kUsageExit;
    }

    const auto start = std::chrono::steady_clock::now();
    Session session(o, std::move(opened.store), output, o.level, registerGameScenes);
    eng::Engine& engine = session.engine();
    std::optional<FromLevelStart> scripted;
    if (script) engine.input().addSource(scripted.emplace(engine, std::move(*script)));
    engine.loadSceneNow(content::kMenuScene);
    const Outcome outcome =
        session.playLevel(0, o.seconds, false, [&] { return progressText(engine, o, session.pilot().tally()); });
    printSummary(out, engine, o, outcome, session.said(outcome), session.pilot().tally(), session.before());
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    if (auto failure = session.failure()) {
        err << "shooter play: " << *failure << '\n';
        return 1;
    }
    return 0;
}

int runCampaign(CommandArgs args, std::ostream& out, std::ostream& err) {
    return runCampaignOn(args, out, err, registerGameScenes);
}

int runCampaignOn(CommandArgs args, std::ostream& out, std::ostream& err, const SceneRegistry& scenes) {
    PlayOptions o;
    OptionParser options("shooter campaign");
    addRunOptions(options, o, false);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    RunOutput output(out, err, o.log, o.quiet);
    Opened opened = openRun(o, options, err, "shooter campaign", output, [] { return std::nullopt; });
    if (opened.exit) return *opened.exit;

    const auto start = std::chrono::steady_clock::now();
    Session session(o, std::move(opened.store), output, 0, scenes);
    eng::Engine& engine = session.engine();
    const std::vector<LevelInfo>& infos = content::levelInfos();
    engine.loadSceneNow(content::kMenuScene);
    int completed = 0, kills = 0;
    std::optional<std::string> failure;
    double since = 0;
    std::vector<std::string> lines;
    out << "summary\n";
    for (int level = 0; level < content::kCampaignLevels; ++level) {
        PlayOptions shown = o;
        shown.level = level;
        if (level > 0) session.pilot().playNext(level);
        const Outcome outcome = session.playLevel(since, o.seconds, level > 0, [&] {
            return progressText(engine, shown, session.pilot().tally());
        });
        const double now = engine.time().unscaledTime;
        const CampaignResult result = campaignResult(engine, session.pilot().tally());
        kills += session.pilot().tally().kills;
        out << "level " << level << " (" << infos[static_cast<std::size_t>(level)].title << "): " << session.said(outcome)
            << " in " << eng::formatFixed(static_cast<float>(now - since), 1) << " s; objectives met: " << result.objectives
            << "; vehicles used: " << result.vehicles << "; kills against the target: " << result.kills << '\n';
        since = now;
        if (outcome != Outcome::Completed) {
            failure = session.failure();
            break;
        }
        ++completed;
    }
    const bool storeFailed = engine.store().failure().has_value();
    out << "levels completed: " << completed << " of " << content::kCampaignLevels << '\n';
    out << "enemies killed: " << kills << '\n';
    if (storeFailed) out << "gold in the store: " << session.before().gold << " -> unknown (the store failed)\n";
    else out << "gold in the store: " << session.before().gold << " -> " << engine.store().getInt(kGold) << '\n';
    out << "simulated time: " << eng::formatFloat(static_cast<float>(engine.time().unscaledTime)) << " s\n";
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    if (failure) {
        err << "shooter campaign: " << *failure << '\n';
        return 1;
    }
    if (completed < content::kCampaignLevels) {
        err << "shooter campaign: level " << completed << " was not completed\n";
        return 1;
    }
    return 0;
}

}  // namespace app
