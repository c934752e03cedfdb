// The autopilot: plays the game as a person at the touch screen does. It
// looks at the scene (the shown panels and buttons, where the enemies stand,
// where the view points, the ammunition counter) and acts only as a finger
// can: through the input service (the look, fire, reload, weapon and move
// controls) and by tapping the UI's buttons.
//
// Fed once before each frame's input latch, it does four jobs:
// - the menu (scene 0): from the main panel, optionally to the gun shop to
//   select, buy or unlock the planned gun, then to the level select, the
//   planned level's button (watching the unlocking video of the locked mode
//   first when it is still locked) and the briefing's play button;
// - the level's card panel: a card (its preferred one among those shown)
//   and then the start button;
// - the controls: turn toward the nearest living enemy, shoot it once the
//   view is on it and nothing stands between, reload an empty clip or
//   between waves, switch to the other firearm when one is spent, tap the
//   slash button when an enemy is within the blade's reach (the locked
//   slash asks for its video once), and step back or aside from an enemy
//   that comes too close;
// - watching the enemies die, for the tally.
// A scripted input timeline can play the controls instead (`controls`
// false); the taps are still the autopilot's, as a script has no fingers
// for the UI.
//
// It keeps a person's pace: a panel is read for a moment before it is
// tapped, the arena is looked over a few times a second, and a video is
// waited for (the reward delay) before the next tap. In the gun shop it
// watches at most one video per visit: a gun that needs more gold than
// that is bought on a later run.
//
// Enemies are the objects tagged "Enemy" and those carrying a zombie or
// the boss.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/input.h"

namespace eng {
class Engine;
}

namespace app {

struct AutopilotPlan {
    // The level tapped in the level select.
    int level = 9;
    // The gun chosen in the gun shop; none: the one selected before.
    std::optional<int> gun;
    // Rewarded videos arrive this many seconds after they are asked for;
    // without rewards nothing waits for one.
    bool rewards = true;
    float rewardDelay = 2;
    // The autopilot plays the controls; false when a script does.
    bool controls = true;
};

// What the autopilot did and saw, for the summary.
struct AutopilotTally {
    int cardsChosen = 0;
    int wavesStarted = 0;
    // Enemies it saw die.
    int kills = 0;
};

class Autopilot : public eng::InputSource {
public:
    Autopilot(eng::Engine& engine, AutopilotPlan plan);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void feed(eng::Input& input, double time) override;

    const AutopilotTally& tally() const { return tally_; }
    // Set when the menu cannot lead to the planned level (a locked level, a
    // refused video): why. The run cannot go on.
    const std::optional<std::string>& stuck() const;

    class MenuTaps;
    class PanelTaps;
    class Controls;
    class EnemyWatch;

private:
    eng::Engine& engine_;
    AutopilotPlan plan_;
    AutopilotTally tally_;
    int scene_ = -1;
    std::unique_ptr<MenuTaps> menu_;
    std::unique_ptr<PanelTaps> panel_;
    std::unique_ptr<Controls> controls_;
    std::unique_ptr<EnemyWatch> enemies_;
};

}  // namespace app
