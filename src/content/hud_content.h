// The display of the game scene as a level designer builds it:
//
//   Score manager            the score keeper (combat_templates.h)
//   HUDManager               the display, also the look's sensitivity holder
//   ├─ HUD_Main              on foot: Health, Ammo, Round (the wave label),
//   │                        Wave Progress, Crosshair (with its four bars),
//   │                        Hit Cross, Scope Root (hidden), Weapon Info
//   │                        (hidden), Use Key (hidden), Weapon Names, Slots,
//   │                        Climb, Sentry Gun Count
//   ├─ HUD_Vehicle           hidden: Health Vehicle, Fuel, KMH
//   ├─ HUD_ScoreManager      Score and Points
//   ├─ Overlay               Damage Receiver and Fade Texture, which stay on
//   │                        screen while the displays are hidden
//   └─ Console               the developer console: Output Text and the
//                            fields Command_Input and Value_Input
//   Level Canvas             canvas and scaler of the level's panels:
//   ├─ Pause Panel       0   Resume, Restart, Home
//   ├─ Fail Panel        1   Restart, Home
//   ├─ Complete Panel    2   Next, Home
//   ├─ Controls Panel    3   Fire, Zoom, Jump, Crouch, Reload, Grenade,
//   │                        Switch, the slash button, Joystick, Steering
//   │                        (hidden), Pause; Need To Kill
//   ├─ Vehicle Panel     4   shown again on resume while the player is away
//   ├─ Mission Panel         hidden; its Mission Text shows the objective
//   └─ Jump Hint             hidden until the first objective points at it
//
// The on-screen controls write the input service the way a finger on the
// screen would: a tap holds its button or key for one frame, a finger kept
// on it holds it until let go. The slash button calls the inventory.
//
// The weapon rig brings its own crosshair and slash button under the player
// (weapon_rig.h); the display takes both over: the crosshair moves onto the
// main display, which holds its bars, and the slash button joins the controls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/name.h"

namespace eng {
class Canvas;
class Engine;
class ProgressBar;
class SceneObject;
class UiButton;
class UiImage;
class UiText;
}  // namespace eng
class EnemyCreator;
class HUDManager;
class LevelManager;
class ManagerScore;

namespace content {

namespace hud_parts {
inline constexpr const char* kHudManager = "HUDManager";
inline constexpr const char* kHudMain = "HUD_Main";
inline constexpr const char* kHudVehicle = "HUD_Vehicle";
inline constexpr const char* kHudScore = "HUD_ScoreManager";
inline constexpr const char* kOverlay = "Overlay";
inline constexpr const char* kLevelCanvas = "Level Canvas";
}  // namespace hud_parts

// A button of the virtual controls: holds an input button, or a key, while touched.
class OnScreenControl : public eng::Component {
public:
    eng::Name button;
    eng::Key key = eng::Key::None;

    // A finger comes down on the control and stays; nothing while it is hidden.
    void press();
    // The finger leaves.
    void release();
    // Down for one frame: what a click does.
    void tap();

    void onFrame() override;
    // A hidden control cannot be held.
    void onDisable() override;
    // "tap", for the button's click.
    static void answers(eng::AnswerTable& t);

private:
    void hold(bool held);

    bool held_ = false;
    // The frame a tap came in, until it has been held for a frame.
    std::int64_t tapFrame_ = -1;
};

// The movement stick: writes the "Horizontal" and "Vertical" axes.
class OnScreenStick : public eng::Component {
public:
    // Each axis held in -1..1; nothing while it is hidden.
    void push(eng::Vec2 direction);
    void letGo();
    void onDisable() override;
};

struct HudSettings {
    // Binds the panels' buttons and gets the panels, controls and texts.
    eng::Handle<LevelManager> flow;
    // The armed player: its rig's crosshair and slash button are taken over,
    // its looks read this display's sensitivity, its inventory pays from
    // this display's score keeper.
    eng::Handle<eng::SceneObject> player;
    // Shows its wave label and progress on this display.
    eng::Handle<EnemyCreator> spawner;
};

// What the built display is made of, for the program and the tests to read and tap.
struct Hud {
    eng::Handle<HUDManager> manager;
    eng::Handle<ManagerScore> score;
    eng::Handle<eng::Canvas> main, vehicle, scoreCanvas;
    eng::Handle<eng::UiImage> damage, fade, hitCross;
    eng::Handle<eng::UiText> health, ammo, round, scoreText, points, needToKill, missionText;
    eng::Handle<eng::ProgressBar> waveProgress;
    // Panels 0 to 4.
    std::vector<eng::Handle<eng::SceneObject>> panels;
    eng::Handle<eng::UiButton> resume, pauseRestart, pauseHome, failRestart, failHome, next, completeHome, pause;
    // The controls; `slash` is the rig's slash button when the player has a rig.
    eng::Handle<eng::UiButton> fire, zoom, jump, crouch, reload, grenade, switchWeapon, slash;
    eng::Handle<OnScreenStick> joystick;
};

Hud addHud(eng::Engine& e, const HudSettings& settings = {});

}  // namespace content
