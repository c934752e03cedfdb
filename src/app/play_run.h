// One play of a level, headless, from the main menu to the end: what `play`
// runs once and `batch` runs for every seed. The caller owns the output
// (where the log goes) and the summary; the run owns the engine, the host,
// the autopilot and what it records.
//
//   PlayRun run(content, settings, std::move(store), std::move(script));
//   output.attach(run.engine().log());
//   const RunRecord& r = run.play([&] { return output.writeFailed() ? ... : std::nullopt; });
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/run_record.h"
#include "engine/input_script.h"
#include "flow/level_manager.h"

namespace eng {
class Content;
class Engine;
class Store;
}  // namespace eng

namespace app {

// Build indices of the content's scenes.
inline constexpr int kMenuScene = 0, kGameScene = 1;
// The level flow numbers the levels 0 to 9, the last the wave level.
inline constexpr int kLevels = LevelManager::kWaveLevel + 1;
// The gun shop's guns, by the menu's shop number.
inline constexpr int kShopGuns = 6;

// What decides how a run plays: the options `play` and `batch` share.
struct PlaySettings {
    std::uint64_t seed = 1;
    int level = LevelManager::kWaveLevel;
    std::optional<int> gun;
    float seconds = 900;
    float rewardDelay = 2;
    bool noRewards = false;
};

// Why the settings name nothing to play (a level or gun without content, a
// negative reward delay); empty when they fit.
std::optional<std::string> checkSettings(const PlaySettings& settings);

class PlayRun {
public:
    // Plays `content`'s scenes (which must outlive nothing: the engine
    // shares them). `script`, when given, plays the level's controls
    // instead of the autopilot, its times counted from the game scene's load.
    PlayRun(const eng::Content& content, const PlaySettings& settings, std::unique_ptr<eng::Store> store,
            std::optional<eng::InputScript> script);
    ~PlayRun();
    PlayRun(const PlayRun&) = delete;
    PlayRun& operator=(const PlayRun&) = delete;

    eng::Engine& engine();
    const AutopilotTally& tally() const;

    // Why the run must stop now, asked before the first frame and after each.
    using StopCheck = std::function<std::optional<std::string>()>;
    // Loads the main menu and plays frames until the completion or failure
    // panel shows, --seconds run out, the autopilot is stuck in the menu or
    // `mustStop` (or the store) says so; `eachFrame` runs after every frame.
    const RunRecord& play(const StopCheck& mustStop, const std::function<void()>& eachFrame = {});
    const RunRecord& record() const { return record_; }
    // Why it stopped or got stuck, for the outcomes that have one.
    const std::optional<std::string>& why() const { return why_; }

private:
    class FromLevelStart;
    struct Parts;
    std::unique_ptr<Parts> parts_;
    RunRecord record_;
    std::optional<std::string> why_;
};

}  // namespace app
