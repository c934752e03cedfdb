// A headless run of the game from the main menu: what `play` runs once,
// `batch` runs for every seed and `campaign` runs level after level. The
// caller owns the output (where the log goes) and the summary; the run owns
// the engine, the host, the autopilot and what it records.
//
//   PlayRun run(content, settings, std::move(store), std::move(script));
//   output.attach(run.engine().log());
//   const RunRecord& r = run.play([&] { return output.writeFailed() ? ... : std::nullopt; });
//   if (r.outcome == RunOutcome::Completed) run.playNext(settings.level + 1, ...);  // the campaign
//
// A caller that sets the pace itself (the window of `watch`) plays the same
// frames one at a time: begin(mustStop), then step() while it says the level
// goes on, then end(). Every frame is kPlayFrame seconds, whoever watches.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/run_record.h"
#include "app/scene_indices.h"
#include "engine/core/input_script.h"

namespace eng {
class Content;
class Engine;
class InputSource;
class Store;
}  // namespace eng

namespace app {

// What decides how a run plays: the options `play` and `batch` share.
struct PlaySettings {
    std::uint64_t seed = 1;
    int level = LevelManager::kWaveLevel;
    std::optional<int> gun;
    float seconds = 900;
    float rewardDelay = 2;
    bool noRewards = false;
};

// The simulated seconds of one frame.
inline constexpr float kPlayFrame = 1.f / 60;

// Why the settings name nothing to play (a level or gun without content, a
// negative reward delay); empty when they fit.
std::optional<std::string> checkSettings(const PlaySettings& settings);

class PlayRun {
public:
    // Plays `content`'s scenes (the engine shares them, so `content` may go
    // first). `script`, when given, plays the level's controls instead of
    // the autopilot, its times counted from the game scene's load.
    PlayRun(const eng::Content& content, const PlaySettings& settings, std::unique_ptr<eng::Store> store,
            std::optional<eng::InputScript> script);
    ~PlayRun();
    PlayRun(const PlayRun&) = delete;
    PlayRun& operator=(const PlayRun&) = delete;

    eng::Engine& engine();
    const AutopilotTally& tally() const;

    // Call before the first frame: `person` plays the controls and taps the
    // menu and the panels; the autopilot then only watches, for the tally.
    // Without `personTaps` the autopilot taps them, as it does for a
    // timeline, so what the person played replays as one.
    void handOver(eng::InputSource& person, bool personTaps = true);

    // Why the run must stop now, asked before the first frame and after each.
    using StopCheck = std::function<std::optional<std::string>()>;
    // Loads the main menu and plays frames until the completion or failure
    // panel shows, the game asks to quit, --seconds run out, the autopilot is
    // stuck in the menu or `mustStop` (or the store) says so; `eachFrame`
    // runs after every frame.
    const RunRecord& play(const StopCheck& mustStop, const std::function<void()>& eachFrame = {});
    // After a completion: taps "Next" on its panel, goes through the menu to
    // `level` and plays it as `play` does, with a fresh record and tally and
    // --seconds counted from now. The panel still showing counts for
    // nothing until the menu has been passed through.
    const RunRecord& playNext(int level, const StopCheck& mustStop, const std::function<void()>& eachFrame = {});
    // play, a frame at a time: begin loads the main menu; step runs one frame
    // and is false once the level is over (its panel showed, --seconds ran
    // out, the menu got stuck, `mustStop` or the store said so), or already
    // was; end gives the record of what was played, however far that went
    // (a run ended from outside before its level did counts as time up),
    // and no frame is played after it.
    void begin(const StopCheck& mustStop);
    bool step();
    const RunRecord& end();
    const RunRecord& record() const { return record_; }
    // After end(): the input timeline's events the run ended before, as one
    // warning; empty without a script or when every event was applied.
    std::optional<std::string> unplayedInput() const;
    // Why it stopped or got stuck, for the outcomes that have one.
    const std::optional<std::string>& why() const { return why_; }

private:
    class FromLevelStart;
    struct Parts;
    struct Level;
    void beginLevel(int level, bool fromMenu, const StopCheck& mustStop);
    std::optional<std::string> stopped();
    const RunRecord& playLevel(const std::function<void()>& eachFrame);
    std::unique_ptr<Parts> parts_;
    std::unique_ptr<Level> level_;
    RunRecord record_;
    std::optional<std::string> why_;
};

}  // namespace app
