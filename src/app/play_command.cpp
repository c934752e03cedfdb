#include "app/play_command.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/content_option.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/input_script.h"
#include "engine/math.h"
#include "engine/store.h"
#include "flow/enemy_creator.h"
#include "flow/level_manager.h"
#include "flow/manager_score.h"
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
constexpr const char* kUnlockKeys[] = {"LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1",
                                       "Gun2",          "Gun3",    "Gun4",    "Gun5"};

struct PlayOptions {
    std::uint64_t seed = 1;
    int level = LevelManager::kWaveLevel;
    int gun = -1;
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
    std::vector<int> unlocks;
    static Holdings of(const eng::Store& store) {
        Holdings h{store.getInt(kGold), {}};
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

std::string wavesOf(eng::Engine& engine) {
    const EnemyCreator* spawner = EnemyCreator::Instance.get();
    if (engine.activeScene() != kGameScene || !spawner || LevelManager::m_CurrentLevel != LevelManager::kWaveLevel)
        return "none";
    const int total = static_cast<int>(spawner->levelwave.size());
    return std::to_string(eng::clamp(spawner->Curwave, 0, total)) + " of " + std::to_string(total);
}

void printSummary(std::ostream& out, eng::Engine& engine, const PlayOptions& o, const std::string& outcome,
                  const AutopilotTally& tally, const Holdings& before) {
    const Holdings after = Holdings::of(engine.store());
    const ManagerScore* score = engine.activeScene() == kGameScene ? engine.findComponent<ManagerScore>() : nullptr;
    out << "summary\n";
    out << "outcome: " << outcome << '\n';
    out << "level: " << o.level << '\n';
    out << "waves: " << wavesOf(engine) << '\n';
    out << "kills: " << tally.kills << '\n';
    out << "cards chosen: " << tally.cardsChosen << '\n';
    out << "score: " << eng::formatFloat(score ? score->tempScore : 0.f) << '\n';
    out << "gold: " << before.gold << " -> " << after.gold << '\n';
    out << "unlocks:";
    bool any = false;
    for (std::size_t i = 0; i < before.unlocks.size(); ++i) {
        if (before.unlocks[i] == after.unlocks[i]) continue;
        out << (any ? ", " : " ") << kUnlockKeys[i] << ' ' << before.unlocks[i] << " -> " << after.unlocks[i];
        any = true;
    }
    out << (any ? "" : " none") << '\n';
    out << "simulated time: " << eng::formatFloat(static_cast<float>(engine.time().unscaledTime)) << " s\n";
}

}  // namespace

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    OptionParser options("shooter play");
    options.number("--seed", o.seed, "N", "seed of the random generator (default 1)")
        .number("--level", o.level, "N", "the level to play, 0 to 9 (default 9, the wave level)")
        .number("--gun", o.gun, "N", "the gun to choose in the gun shop first, 0 to 5 (default: keep the selected one)")
        .text("--input", o.input, "FILE", "play the controls from a scripted input timeline instead of the autopilot")
        .positive("--seconds", o.seconds, "S", "simulated seconds at most (default 900)")
        .number("--reward-delay", o.rewardDelay, "S", "seconds until the host grants a rewarded video (default 2)")
        .flag("--no-rewards", o.noRewards, "the host refuses every rewarded video")
        .text("--store", o.store, "PATH", "the persistent store file (default " + eng::Store::defaultPath().string() + ")")
        .text("--log", o.log, "FILE", "write the log lines to FILE instead of the standard output")
        .flag("--quiet", o.quiet, "leave the log lines out of the standard output");
    addContentOption(options, o.content);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // The scenes come from the content directory, checked whole before anything is built.
    const std::optional<eng::Content> content = openContent(o.content, "shooter play", err);
    if (!content) return kUsageExit;
    auto refuse = [&](const std::string& why) {
        err << "shooter play: " << why << '\n';
        return kUsageExit;
    };
    if (o.level < 0 || o.level >= kLevels)
        return refuse("no level " + std::to_string(o.level) + ": the game has levels 0 to " + std::to_string(kLevels - 1));
    if (o.gun < -1 || o.gun >= kShopGuns)
        return refuse("no gun " + std::to_string(o.gun) + ": the gun shop has guns 0 to " + std::to_string(kShopGuns - 1));
    if (o.rewardDelay < 0) return refuse("--reward-delay wants a number of seconds not below 0");

    std::optional<eng::InputScript> script;
    std::unique_ptr<eng::Store> store;
    try {
        if (!o.input.empty()) script = eng::InputScript::parseFile(o.input);
        store = eng::Store::openFile(o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store));
    } catch (const eng::InputScriptError& e) {
        return refuse(e.what());
    } catch (const eng::StoreError& e) {
        return refuse(e.what());
    }

    std::ofstream logFile;
    if (!o.log.empty()) {
        logFile.open(o.log, std::ios::out | std::ios::trunc);
        if (!logFile) {
            err << "shooter play: cannot write '" << o.log << "'\n";
            return 1;
        }
    }
    std::ostream* logTo = !o.log.empty() ? &logFile : o.quiet ? nullptr : &out;

    const auto start = std::chrono::steady_clock::now();
    eng::Engine engine(eng::EngineConfig{o.seed});
    if (logTo) engine.log().addSink([logTo](std::string_view line) { *logTo << line << '\n'; });
    engine.setStore(std::move(store));
    const Holdings before = Holdings::of(engine.store());

    host::DesktopHost desktop(engine, {o.rewardDelay, !o.noRewards});
    host::HostScope hostScope(desktop);
    AutopilotPlan plan;
    plan.level = o.level;
    if (o.gun >= 0) plan.gun = o.gun;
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
    while (engine.time().unscaledTime + eng::kTimeEpsilon < o.seconds && !pilot.stuck()) {
        engine.frame(kFrame);
        outcome = outcomeOf(engine);
        if (outcome != Outcome::Playing) break;
    }
    const std::string said = outcome == Outcome::Completed ? "completed"
                             : outcome == Outcome::Failed  ? "failed"
                             : pilot.stuck()               ? "stuck in the menu: " + *pilot.stuck()
                                                           : "time up";
    printSummary(out, engine, o, said, pilot.tally(), before);
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    if (pilot.stuck()) {
        err << "shooter play: " << *pilot.stuck() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
