// The heads-up display of a level: health, ammunition and weapon-pickup
// texts, crosshair and hit marker, damage overlay, the score texts, the
// vehicle display and the fade image. Its object also carries the parts
// the lower folders reach, as components of their own: the look's
// sensitivity (LookSensitivity) and the weapons' scope overlay and slot
// strip (WeaponDisplay).
//
// Three canvases: `HUD_Main` (on foot), `HUD_Vehicle` and `HUD_ScoreManager`.
// SwitchHUD shows one of the first two, or neither. A canvas is shown by
// activating its object, so the widgets and buttons below it go with it;
// the damage overlay and the fade image belong on none of them, since they
// stay on screen while the display is hidden.
//
// First frame: the cursor is locked; the player motor, the inventory under
// it and the score keeper are looked up when not set. A `Player` already set
// counts as not found: the error is logged and the display disabled (the
// frame work still runs on that player).
//
// Every frame while `Player` is set:
// - the frame-rate counter, when `showFrameRate` is 1;
// - the Escape key toggles `hide`;
// - unless `_StateHud` is `Vehicle`: the damage overlay follows the player
//   health's `alpha` − 1, the hit marker the score keeper's `alphaHit`, the
//   ammunition and weapon-info texts the inventory's prompt state;
// - the score texts: `Score` the shown score, `Points` the last gain at the
//   gain's size and fade;
// - with a car or a helicopter in the scene, the on-foot display is
//   switched on unless both report their controls enabled;
// - `UseKey` is shown while `ShowInfo` is set; while a car's or the
//   helicopter's controls are enabled, `UseKey` and the crosshair are hidden.
//
// The gadget lists: SecondGadgetPool shows the list of the throwables
// controller's kind (found on the first frame) and refills it with one cell
// per item; each list object carries its looping scroll list.
//
// The car and the helicopter (their `VehicleControls`): on the first frame
// the scene's first shown car and helicopter controllers ("Car not found",
// "Helicopter not found" when absent). From then on each follows the
// vehicle of its kind whose controls are on, and an empty one takes the
// first shown, among the vehicles the scene held on the first frame, hidden
// ones too (a campaign has a car per level and shows its helicopter late).
// Not built yet, as the components they need come
// later: the parkour controller and the older wave spawner are never found
// (their handles stay empty and the steps that read them are left out).
//
// The skill screen's effects (UpdateSkills) are in skill_item.cpp and the
// console's interpreter (ChangeValueCommand, CloseConsole) in console.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/ui/number_text.h"
#include "engine/ui/ui.h"
#include "flow/hud_records.h"
#include "flow/vehicle_controls.h"

namespace eng {
class Canvas;
class ClipPlayer;
class SceneObject;
class UiImage;
class UiInputField;
class UiRect;
class UiText;
}  // namespace eng
class ManagerScore;
class ParkourControllerNew;
class PlayerController;
class ScriptExplosives;
class SpawnerWithVawesNew;
class WeaponsPlayer;

// Which heads-up display is shown.
enum class StateHUD : std::int32_t { Default = 0, Vehicle = 1, Disable = 2 };
inline std::span<const eng::EnumName> enumNames(StateHUD) {
    static constexpr eng::EnumName names[] = {{"Default", static_cast<std::int64_t>(StateHUD::Default)},
                                              {"Vehicle", static_cast<std::int64_t>(StateHUD::Vehicle)},
                                              {"Disable", static_cast<std::int64_t>(StateHUD::Disable)}};
    return names;
}

class HUDManager : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Health and damage ---------------------------------------------------------
    eng::Handle<eng::UiText> Health, HealthVehicle;
    float HP_Vehicle_Value = 0;
    // The damage overlay.
    eng::Handle<eng::UiImage> DamageReciver;
    eng::Handle<eng::UiText> Ammo;
    // --- Crosshair and scope ---------------------------------------------------------
    // The crosshair root and its bars, the same rectangles the dynamic
    // crosshair drives; the use ray hides the root.
    eng::Handle<eng::TintedRect> RootCross, CrossUp, CrossDown, CrossLeft, CrossRight;
    // The hit marker.
    eng::Handle<eng::UiImage> hitCross;
    // The scope overlay (`ScopeRoot`, `BackScope`, `ScopeCenter`) is the WeaponDisplay's.
    // --- Explosives ----------------------------------------------------------------------
    eng::Handle<eng::UiText> SentryGunCount;
    // The gadget lists, each object carrying its looping scroll list.
    eng::Handle<eng::SceneObject> GadgetList, GrenadeList, StickyList, ClaymoreList;
    // Names of the list cell templates.
    std::string GrenadeItem = "Grenade_Item";
    std::string StickyItem = "Sticky_Item";
    std::string ClaymoreItem = "Claymore_Item";
    // --- Weapons -----------------------------------------------------------------------------
    eng::Handle<eng::UiText> WeaponName_First, WeaponName_Second;
    // The slot strip (`Slots`, `AnimSlot1`, `AnimSlot2`) is the WeaponDisplay's.
    // The weapon-info box, shown while the inventory shows pickup information.
    eng::Handle<eng::UiRect> WeaponInfo;
    eng::Handle<eng::UiText> WeaponInfo_Text;
    // --- Vehicle ---------------------------------------------------------------------------------
    eng::Handle<eng::UiText> Fuel, KMH;
    float _Fuel = 0, _KMH = 0;
    eng::Handle<eng::SceneObject> KMH_UI;
    // --- Wave counters and score ----------------------------------------------------------------
    eng::Handle<eng::UiText> Round, Score, Points;
    eng::Handle<eng::ClipPlayer> AddPoints;
    eng::Name AddPointsAnim{"AddPoint"};
    eng::Handle<eng::UiText> TimerNextRound;
    float _TimerNextRound = 0;
    eng::Handle<eng::UiText> NumComingRound;
    eng::Handle<eng::SceneObject> RoundComplete;
    // --- Skills ------------------------------------------------------------------------------------
    eng::Handle<eng::SceneObject> SkillInfo;
    eng::Handle<eng::UiImage> SkillInfoTexture;
    eng::Handle<eng::UiText> SkillDescription;
    eng::Handle<eng::SceneObject> NotEnoughPoints;
    eng::Handle<eng::UiText> PointsWarning;
    std::int32_t skillPoints = 0;
    bool showNotEnoughPoints = false;
    std::vector<SkillConfig> Skills;
    // --- Console -------------------------------------------------------------------------------------
    eng::Handle<eng::UiText> OutputText;
    eng::Handle<eng::UiInputField> Command_Input, Value_Input;
    // Command names.
    std::vector<std::string> variable;
    // The command to run and its argument.
    std::string inputField, value;
    std::vector<ConsoleEntryFps> entries;
    bool clearTextFromConsole = false;
    // --- Display state ----------------------------------------------------------------------------------
    eng::Handle<eng::UiText> Climb;
    // Not written by SwitchHUD; `Vehicle` stops the on-foot texts.
    StateHUD _StateHud = StateHUD::Default;
    eng::Handle<eng::Canvas> HUD_Main, HUD_Vehicle, HUD_ScoreManager;
    bool hide = false;
    // --- Settings ---------------------------------------------------------------------------------------
    // The look's `sensitivity` (2) is the LookSensitivity's.
    eng::Handle<eng::UiText> SensitivityStatus, VolumeStatus;
    float MaxValueSensitivity = 10;
    float MaxValueVoulme = 1;
    float soundVol = 1;
    int graphicsQual = 5;
    std::vector<std::string> Qualnames;
    std::vector<eng::Screen> resolutions;
    std::vector<std::string> Fullscreen{"On", "OFF"};
    int Fullscreenstatus = 0;
    int res = 0;
    std::vector<std::string> FPS{"On", "OFF"};
    int FPSstatus = 1;
    int qual = 0;
    std::vector<std::string> Aliasing{" No AA Filtering ", "AA Filtering x2", "AA Filtering x4", "AA Filtering x8"};
    int Antistatus = 0;
    std::vector<std::string> Anisotropic{" Disable ", "Enable", "Force Enable"};
    int Filtering = 0;
    // --- Frame-rate counter -------------------------------------------------------------------------------
    // Seconds between updates of `framerate`.
    float updateInterval = 0;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    // The average frames per second, whole ("F0").
    std::string framerate;
    // 1 runs the counter.
    int showFrameRate = 0;
    eng::Handle<eng::UiText> FrameRate;
    eng::Handle<eng::SceneObject> _FrameRate;
    // --- Other ----------------------------------------------------------------------------------------------
    // The "use" hint, shown while `ShowInfo` is set.
    eng::Handle<eng::UiRect> UseKey;
    // The full-screen fade image.
    eng::Handle<eng::UiImage> FadeTexture;
    // Something usable is in front of the player.
    bool ShowInfo = false;
    bool UseParkour = false;
    // --- Found on the first frame ---------------------------------------------------------------------------
    eng::Handle<PlayerController> Player;
    eng::Handle<ParkourControllerNew> PlayerParkour;
    eng::Handle<WeaponsPlayer> ManagerWeapon;
    eng::Handle<ManagerScore> ScoreManager;
    eng::Handle<SpawnerWithVawesNew> SpawnerWithVawes;
    eng::Handle<ScriptExplosives> Explosives;
    eng::Handle<VehicleControls> Car;
    eng::Handle<VehicleControls> Helicopter;

    // --- Operations ----------------------------------------------------------------------------------------
    // Default: main shown, vehicle hidden; Vehicle: the reverse; Disable:
    // both hidden; any other value: nothing. `_StateHud` is left alone.
    void SwitchHUD(StateHUD state);
    // Does nothing (the skull pickup calls it).
    void addPoints() {}
    // Bound to buttons.
    void Resume(bool value) { hide = value; }
    void _showNotEnoughPoints(bool value) { showNotEnoughPoints = value; }
    void OpenURL(std::string url);
    void Quit();
    // Shows the list of the throwables' kind, hiding the other two, and
    // refills it with `GrenadeType()` cells, one per item; no kind hides all three.
    void SecondGadgetPool();
    // The cell template name of the throwables' kind; "None" for none.
    std::string GrenadeType() const;
    // One level of skill `skill` on the player's motor or health (skill_item.cpp).
    void UpdateSkills(int skill);
    // Runs `inputField` with `value` and prints the lines it made (console.cpp).
    void ChangeValueCommand();
    // Empties `inputField` and `value`, and the waiting lines with `clearTextFromConsole`.
    void CloseConsole();

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    // Takes the vehicle of `kind` whose controls are on, when `slot`'s are
    // not; an empty `slot` takes the first shown one.
    void followVehicle(eng::Handle<VehicleControls>& slot, VehicleControls::Kind kind);
    void countFrameRate(float dt);
    void showPlayerState();
    void showScore();

    // What the ammunition text was last built from.
    const void* ammoSlot_ = nullptr;
    // The scene's vehicles on the first frame, shown or hidden.
    std::vector<eng::Handle<VehicleControls>> vehicles_;
    int ammoBullets_ = -1;
    NumberText score_, points_;
};
