// What one play of a level measured, beyond what the autopilot saw: the
// numbers `play` prints in its summary and `batch` gathers over many runs.
//
// The recorder looks at the scene after every frame, as a person watching
// the screen would, and needs nothing of the game but its public state:
// - the level's clock starts when the game scene loads;
// - damage taken adds up every fall of the player's hit points (the cards'
//   healing and the regeneration do not take it back); hit points left are
//   the player's at the end (0 once the player is gone);
// - a shot is a round leaving a firearm's clip (a shotgun's pellets are one
//   shot); a hit is an enemy losing health in a frame (one per enemy and
//   frame: a round through two zombies is two hits, a slash is a hit too);
// - a milestone is a wave cleared (the wave level) or an objective met (a
//   campaign level), at the level time it happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"

namespace eng {
class Engine;
}
class BaseMonster;
class EnemyDamageNew;
class HealthControllerPlayer;
class ScriptWeapon;

namespace app {

// The waves of the wave level, the objectives of a campaign level.
inline constexpr std::size_t kMilestones = 4;

// Quit: the game asked to quit (the console's Exit, the pause menu's quit).
enum class RunOutcome { Completed, Failed, TimeUp, Stuck, Stopped, Quit };
// "completed", "failed", "time up", "stuck", "stopped", "quit".
const char* outcomeName(RunOutcome outcome);
std::optional<RunOutcome> outcomeNamed(std::string_view name);

// Where on the ground (world x and z) something happened in a run: the
// player losing hit points (`amount` of them), the player dying, an enemy
// dying. Kept by the run for a heat map; not one of a batch's rows.
struct Spot {
    enum class Kind : std::uint8_t { Damage, Death, Kill };
    Kind kind = Kind::Damage;
    float x = 0, z = 0, amount = 1;
};

struct RunRecord {
    std::uint64_t seed = 0;
    // The level played: the one the level flow loaded, whichever way it was
    // chosen (the command line, or the menu in a window); the one asked for
    // until the game scene loads.
    int level = 0;
    RunOutcome outcome = RunOutcome::TimeUp;
    // Seconds of simulated time from the game scene's load to the end.
    float levelSeconds = 0;
    int kills = 0;
    float damageTaken = 0;
    float hitPointsLeft = 0;
    int shotsFired = 0;
    int hits = 0;
    // Level time of each wave cleared or objective met, in their order;
    // empty for one not reached; kMilestones of them.
    std::vector<std::optional<float>> milestones;
    std::vector<Spot> spots;
};

class RunRecorder {
public:
    // `level` is the level number the run asks for; the one the game scene
    // loads decides the milestones.
    explicit RunRecorder(int level);
    ~RunRecorder();

    // After each frame.
    void afterFrame(eng::Engine& engine);
    // The record so far (seed, outcome and kills are the caller's).
    const RunRecord& record() const { return record_; }

private:
    struct Firearm;
    struct Enemy;
    void sweep(eng::Engine& engine);
    void readMilestones(float levelTime);

    RunRecord record_;
    std::optional<double> levelStart_;
    double nextSweep_ = 0;
    eng::Handle<HealthControllerPlayer> player_;
    float playerHitPoints_ = 0;
    std::vector<Firearm> firearms_;
    std::vector<ScriptWeapon*> found_;  // the sweep's look over the player's parts, reused
    std::vector<Enemy> enemies_;
};

}  // namespace app
