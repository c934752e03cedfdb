// The autopilot: plays the game as a person at the touch screen does. It
// looks at the scene (the shown panels and buttons, where the enemies stand,
// where the view points, the ammunition counter) and acts only as a finger
// can: through the input service (the look, fire, reload, weapon and move
// controls) and by tapping the UI's buttons.
//
// Fed once before each frame's input latch, it does five jobs:
// - the menu (scene 0): from the main panel, optionally to the gun shop to
//   select, buy or unlock the planned gun, then to the level select, the
//   planned level's button (watching the unlocking video of the locked mode
//   first when it is still locked) and the briefing's play button;
// - the level's card panel: a card (its preferred one among those shown)
//   and then the start button;
// - the level's briefing window: read for a moment, then closed;
// - the controls: turn toward the nearest living enemy it can see (else the
//   nearest of all), shoot it once the view is on it and nothing stands
//   between, reload an empty clip or between waves, switch to the other
//   firearm when one is spent, tap the slash button when an enemy is within
//   the blade's reach (the locked slash asks for its video once), throw
//   a grenade (key G) at a crowd of three or more within 14 m with none
//   nearer than 5 m, when the throwables controller has one, step
//   away from enemies that come too close (leaning toward where the fight
//   began, so a crowd does not corner it), sidestep to see a hidden target,
//   and walk back to where the fight began when no enemy is near;
// - watching the enemies die, for the tally.
// In a campaign level the objectives come first (app/objective_pilot.h):
// the parachute drop, the car, the drive toward the town and the
// helicopter; the controls above fight for the kill objective.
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
// the boss; a figure whose parts are tagged too counts once, as its
// outermost tagged object. One is killed when its own health says so
// (zombie, boss, the campaign enemies' health) or when it is removed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pilot_moves.h"
#include "engine/core/input.h"

namespace eng {
class Engine;
}

namespace app {

class ObjectivePilot;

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
    // The autopilot taps the menu and the panels; false when a person at
    // the window does (then it only watches, for the tally).
    bool taps = true;
};

// What the autopilot did and saw, for the summary.
struct AutopilotTally {
    int cardsChosen = 0;
    // Enemies it saw die.
    int kills = 0;
    // The kinds of vehicle it sat in, in order: "buggy", "car", "helicopter".
    std::vector<std::string> vehicles;
    // The level button it tapped, by its name: the mission's title ("第一关 空降突袭").
    std::string level;
};

class Autopilot : public eng::InputSource {
public:
    Autopilot(eng::Engine& engine, AutopilotPlan plan);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void feed(eng::Input& input, double time) override;

    const AutopilotTally& tally() const { return tally_; }
    // The campaign's next step: from the completion panel of the level just
    // played, its "Next" button, then through the menu to `level`, with a
    // fresh tally.
    void playNext(int level);
    // Set when the menu cannot lead to the planned level (a locked level, a
    // refused video): why. The run cannot go on.
    const std::optional<std::string>& stuck() const;

private:
    class MenuTaps;
    class PanelTaps;
    class BriefingTaps;
    class Controls;
    class EnemyWatch;

    // Taps the completion panel's "Next".
    void leave(double time);

    eng::Engine& engine_;
    AutopilotPlan plan_;
    AutopilotTally tally_;
    int scene_ = -1;
    std::unique_ptr<MenuTaps> menu_;
    std::unique_ptr<PanelTaps> panel_;
    std::unique_ptr<BriefingTaps> briefing_;
    std::unique_ptr<Controls> controls_;
    std::unique_ptr<EnemyWatch> enemies_;
    std::unique_ptr<ObjectivePilot> objectives_;
    // Tapping "Next" on the completion panel, for playNext.
    bool leaving_ = false;
    pilot::Finger leaveFinger_;
};

}  // namespace app
