// The autopilot: plays the game as a person at the touch screen does. It
// looks at the scene (where the enemies stand, where the view points, what
// the ammunition counter and the panels show) and acts only as a finger
// can: through the input service (look, fire, reload and move controls)
// and by tapping the UI's buttons.
//
// Fed once before each frame's input latch, it does three jobs:
// - the menu (scene 0): the taps that lead from the main panel to the
//   chosen level (MenuTaps);
// - the level's panels: the skill cards and the start button (PanelTaps);
// - the controls: turn toward the nearest living enemy, shoot it once the
//   view is on it and nothing stands between, reload an empty clip or
//   between waves, and back away from an enemy that comes too close
//   (Controls). A scripted input timeline can play the controls instead;
//   the taps are then still the autopilot's, since a script has no fingers
//   for the UI.
//
// It reacts with a person's pace: a panel is tapped a moment after it
// opens, and enemies are looked for a few times a second.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/handle.h"
#include "engine/input.h"
#include "engine/math.h"

namespace eng {
class Engine;
class SceneObject;
class UiButton;
}  // namespace eng
class ScriptWeapon;
class WeaponsPlayer;

namespace app {

struct AutopilotPlan {
    // The level tapped in the level select.
    int level = 9;
    // The gun chosen in the gun shop; none: the one selected before.
    std::optional<int> gun;
    // Whether rewarded videos are granted; without, nothing waits for one.
    bool rewards = true;
    // The autopilot plays the controls; false when a script does.
    bool controls = true;
};

// What the autopilot did, for the summary.
struct AutopilotTally {
    int cardsChosen = 0;
    int wavesStarted = 0;
    // Enemies it saw die.
    int kills = 0;
};

class Autopilot : public eng::InputSource {
public:
    Autopilot(eng::Engine& engine, AutopilotPlan plan);
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void feed(eng::Input& input, double time) override;

    const AutopilotTally& tally() const { return tally_; }

private:
    // Taps one button when `time` has reached `notBefore`; true when it
    // took the tap (shown and interactable).
    class Finger {
    public:
        bool tap(eng::UiButton* button, double time);
        // The next tap waits `seconds` after `time`, as a person reads the screen.
        void pause(double time, double seconds) { notBefore_ = time + seconds; }

    private:
        double notBefore_ = 0;
    };

    // The level's card panel: a card a moment after the panel opens, then the start button.
    class PanelTaps {
    public:
        void feed(eng::Engine& engine, double time, AutopilotTally& tally);

    private:
        Finger finger_;
        bool panelShown_ = false;
        bool cardChosen_ = false;
    };

    // Look, fire, reload, switch, slash and move.
    class Controls {
    public:
        void feed(eng::Engine& engine, eng::Input& input, double time, AutopilotTally& tally);

    private:
        struct Enemy {
            eng::Handle<eng::SceneObject> object;
            bool alive = true;
        };
        // This frame's controls.
        struct Hands {
            float lookX = 0, lookY = 0, walk = 0, strafe = 0;
            bool fire = false;
            eng::Key key = eng::Key::None;
        };
        void lookForEnemies(eng::Engine& engine);
        // The nearest living enemy to `from`, if any; counts the newly dead.
        eng::SceneObject* nearestEnemy(eng::Vec3 from, AutopilotTally& tally);
        // Reload, or switch to the other firearm once this one is spent.
        void manageAmmo(const WeaponsPlayer& inventory, bool fighting, Hands& hands);
        // Turn toward `enemy`, shoot it when on target, slash it within reach,
        // back away from it, or walk up to it when no rounds are left.
        void engage(eng::Engine& engine, const eng::SceneObject& player, const eng::SceneObject& eye,
                    const eng::SceneObject& enemy, const WeaponsPlayer& inventory, double time, Hands& hands);
        // Backs away, or aside where a wall is behind.
        void stepAway(eng::Engine& engine, const eng::SceneObject& player, const eng::SceneObject& eye, Hands& hands);
        void slash(eng::Engine& engine, const WeaponsPlayer& inventory, double time);
        static const ScriptWeapon* firearmIn(const WeaponsPlayer& inventory, int slot);
        static bool hasAmmo(const WeaponsPlayer& inventory, int slot);
        static bool reloading(const WeaponsPlayer& inventory);
        void apply(eng::Input& input, const Hands& hands);
        void release(eng::Input& input);

        std::vector<Enemy> enemies_;
        double nextLook_ = 0;
        eng::Handle<eng::SceneObject> target_;
        Hands held_;
        Finger slashFinger_;
        bool askedForSlash_ = false;
        int fullClip_ = 0;
        bool active_ = false;
    };

    eng::Engine& engine_;
    AutopilotPlan plan_;
    AutopilotTally tally_;
    int scene_ = -1;
    PanelTaps panel_;
    Controls controls_;
};

}  // namespace app
