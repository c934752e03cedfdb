/*
 * Plays levels one fixed frame at a time until an ending, the time limit or a stop reason ends
 * them. The constructor wires the engine, store, host and input sources together in Parts; begin
 * loads the menu, while playNext goes on from the scene already showing. Both make a fresh Level
 * through beginLevel, which step advances and end turns into record_ and why_. step and end
 * dereference level_, so begin or playNext has to come first.
 */
#include "app/play_run.h"

#include "engine/content/content_loader.h"
#include "engine/core/math.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "flow/level_manager.h"
#include "host/desktop_host.h"

namespace app {

namespace {

enum class Panel { None, Completed, Failed };

// Reads the ending from the game's own panels, and only in the game scene. A missing flow, a panel
// list too short for the index and an empty entry all count as no panel.
Panel panelOf(eng::Engine& engine) {
    if (engine.activeScene() != kGameScene) return Panel::None;
    const LevelManager* flow = LevelManager::m_instance.get();
    if (!flow) return Panel::None;
    auto shown = [&](int panel) {
        if (panel >= static_cast<int>(flow->m_LevelPanels.size())) return false;
        const eng::SceneObject* p = flow->m_LevelPanels[static_cast<std::size_t>(panel)].get();
        return p && p->activeInHierarchy();
    };
    // A completion replaces a failure shown in the same frame.
    if (shown(LevelManager::kCompletePanel)) return Panel::Completed;
    if (shown(LevelManager::kFailPanel)) return Panel::Failed;
    return Panel::None;
}

}  // namespace

std::optional<std::string> checkSettings(const PlaySettings& s) {
    if (s.level < 0 || s.level >= kLevels)
        return "no level " + std::to_string(s.level) + ": the game has levels 0 to " + std::to_string(kLevels - 1);
    if (s.gun && (*s.gun < 0 || *s.gun >= kShopGuns))
        return "no gun " + std::to_string(*s.gun) + ": the gun shop has guns 0 to " + std::to_string(kShopGuns - 1);
    if (s.rewardDelay < 0) return "--reward-delay wants a number of seconds not below 0";
    return std::nullopt;
}

// Plays a script's timeline from the moment the game scene loaded, so its
// times do not depend on how long the menu took.
class PlayRun::FromLevelStart : public eng::InputSource {
public:
    FromLevelStart(eng::Engine& engine, eng::InputScript script) : engine_(engine), script_(std::move(script)) {}
    void feed(eng::Input& input, double time) override {
        if (engine_.activeScene() != kGameScene) return;
        // The first feed in the game scene fixes the start, which is kept from then on. With a
        // start of 3.5 s, a feed at 5.5 s reaches the script as 2 s.
        if (!start_) start_ = engine_.time().unscaledTime;
        script_.feed(input, time - *start_);
    }
    const eng::InputScript& script() const { return script_; }

private:
    eng::Engine& engine_;
    eng::InputScript script_;
    std::optional<double> start_;
};

// Member order matters: the host and the input sources are built on the engine, so it is declared
// before them and destroyed after them.
struct PlayRun::Parts {
    PlaySettings settings;
    eng::Engine engine;
    host::DesktopHost desktop;
    host::HostScope hostScope;
    // Remade when a person takes over the controls.
    std::optional<Autopilot> pilot;
    std::optional<FromLevelStart> scripted;

    Parts(const PlaySettings& s, std::unique_ptr<eng::Store> store, bool scripted)
        : settings(s),
          engine(eng::EngineConfig{s.seed}),
          desktop(engine, {s.rewardDelay, !s.noRewards}),
          hostScope(desktop),
          pilot(std::in_place, engine, plan(s, scripted)) {
        engine.log().keepLines(false);
        engine.setStore(std::move(store));
    }
    static AutopilotPlan plan(const PlaySettings& s, bool scripted) {
        AutopilotPlan p;
        p.level = s.level;
        p.gun = s.gun;
        p.rewards = !s.noRewards;
        p.rewardDelay = s.rewardDelay;
        p.controls = !scripted;
        return p;
    }
};

// The flag for Parts is read in the initializer list, before the body moves the script away.
PlayRun::PlayRun(const eng::Content& content, const PlaySettings& settings, std::unique_ptr<eng::Store> store,
                 std::optional<eng::InputScript> script)
    : parts_(std::make_unique<Parts>(settings, std::move(store), script.has_value())) {
    eng::Engine& engine = parts_->engine;
    engine.input().addSource(*parts_->pilot);
    if (script) engine.input().addSource(parts_->scripted.emplace(engine, std::move(*script)));
    content.registerScenes(engine);
    record_.seed = settings.seed;
}

PlayRun::~PlayRun() = default;

eng::Engine& PlayRun::engine() { return parts_->engine; }

std::optional<std::string> PlayRun::unplayedInput() const {
    if (!parts_->scripted) return std::nullopt;
    const eng::InputScript& script = parts_->scripted->script();
    if (script.pending() == 0) return std::nullopt;
    const std::size_t n = script.pending();
    return std::to_string(n) + (n == 1 ? " timeline event" : " timeline events") + " from " +
           eng::formatFloat(static_cast<float>(script.nextTime())) + " s on never applied: the run ended " +
           eng::formatFloat(record_.levelSeconds) + " s after the game scene's load, which timeline times count from";
}

const AutopilotTally& PlayRun::tally() const { return parts_->pilot->tally(); }

void PlayRun::handOver(eng::InputSource& person, bool personTaps) {
    Parts& p = *parts_;
    eng::Input& input = p.engine.input();
    // Both sources leave the input before reset and emplace destroy them, or it would be left
    // pointing at dead objects.
    input.removeSource(*p.pilot);
    if (p.scripted) input.removeSource(*p.scripted);
    p.scripted.reset();
    // The person plays the controls, and taps unless the autopilot does, as for a timeline.
    AutopilotPlan plan = Parts::plan(p.settings, true);
    plan.taps = !personTaps;
    input.addSource(p.pilot.emplace(p.engine, plan));
    input.addSource(person);
}

// What one level's play holds between its frames.
struct PlayRun::Level {
    RunRecorder recorder;
    // A copy of the callback, so whatever it captures by reference must live until the level ends.
    StopCheck mustStop;
    double since;
    // A level played after another counts from its pass through the menu.
    bool menuSeen;
    std::optional<std::string> stop;
    Panel panel = Panel::None;
    bool over = false;
    Level(int n, const StopCheck& check, double now, bool fromMenu)
        : recorder(n), mustStop(check), since(now), menuSeen(!fromMenu) {}
};

const RunRecord& PlayRun::play(const StopCheck& mustStop, const std::function<void()>& eachFrame) {
    begin(mustStop);
    return playLevel(eachFrame);
}

const RunRecord& PlayRun::playNext(int level, const StopCheck& mustStop, const std::function<void()>& eachFrame) {
    // The autopilot learns the new level before its first frame. Unlike begin, this loads no
    // scene, so the old panel is still up.
    parts_->pilot->playNext(level);
    beginLevel(level, true, mustStop);
    return playLevel(eachFrame);
}

void PlayRun::begin(const StopCheck& mustStop) {
    parts_->engine.loadSceneNow(kMenuScene);
    beginLevel(parts_->settings.level, false, mustStop);
}

const RunRecord& PlayRun::playLevel(const std::function<void()>& eachFrame) {
    while (step())
        if (eachFrame) eachFrame();
    return end();
}

void PlayRun::beginLevel(int level, bool fromMenu, const StopCheck& mustStop) {
    level_ = std::make_unique<Level>(level, mustStop, parts_->engine.time().unscaledTime, fromMenu);
    // Needs level_ set, as stopped reads its callback. A reason found here makes the first step
    // return false, so no frame is played.
    level_->stop = stopped();
}

// A run that cannot keep what it stores, or write what it logs, stops at
// once rather than play on to an outcome that hides it.
std::optional<std::string> PlayRun::stopped() {
    if (const auto& failure = parts_->engine.store().failure()) return *failure;
    return level_->mustStop ? level_->mustStop() : std::nullopt;
}

// Tests the stop reason, the time limit and a stuck autopilot before the frame, and a panel or
// quit request after it. A stop reason that turns up alone in a frame still returns true; the next
// call then ends the level.
bool PlayRun::step() {
    Level& l = *level_;
    eng::Engine& engine = parts_->engine;
    if (l.over) return false;
    // The epsilon absorbs rounding in the summed frame times: 60 frames of 1/60 s may add up to
    // slightly under 1 s, and without it a one-second limit could play a 61st.
    if (l.stop || engine.time().unscaledTime - l.since + eng::kTimeEpsilon >= parts_->settings.seconds ||
        parts_->pilot->stuck()) {
        l.over = true;
        return false;
    }
    engine.frame(kPlayFrame);
    // Stays true once set. For a level started by playNext, frames before the menu are neither
    // recorded nor checked for a panel, or the last level's panel would end the new one.
    l.menuSeen |= engine.activeScene() == kMenuScene;
    if (l.menuSeen) {
        l.recorder.afterFrame(engine);
        l.panel = panelOf(engine);
    }
    l.stop = stopped();
    l.over = l.panel != Panel::None || engine.quitRequested();
    return !l.over;
}

const RunRecord& PlayRun::end() {
    Level& l = *level_;
    l.over = true;
    const Autopilot& pilot = *parts_->pilot;
    // The recorder's record replaces the whole of record_, so the seed and the kills are filled in
    // again after it.
    record_ = l.recorder.record();
    record_.seed = parts_->settings.seed;
    record_.kills = pilot.tally().kills;
    why_ = l.stop ? l.stop : pilot.stuck();
    // The first match wins, so a store failure in the very frame that completes the level gives
    // Stopped.
    record_.outcome = l.stop                           ? RunOutcome::Stopped
                      : parts_->engine.quitRequested() ? RunOutcome::Quit
                      : l.panel == Panel::Completed    ? RunOutcome::Completed
                      : l.panel == Panel::Failed       ? RunOutcome::Failed
                      : pilot.stuck()                  ? RunOutcome::Stuck
                                                       : RunOutcome::TimeUp;
    // A completed wave level got through every wave: the boss's fall ends the
    // last one. A campaign level's objectives are only those it met.
    if (record_.outcome == RunOutcome::Completed && record_.level == LevelManager::kWaveLevel)
        for (auto& m : record_.milestones)
            if (!m) m = record_.levelSeconds;
    return record_;
}

}  // namespace app
