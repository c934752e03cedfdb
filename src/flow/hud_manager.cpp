/*
 * Keeps the on-screen display in step with the player, weapons, score and vehicles. The first
 * frame finds those objects in the scene and stores handles to them; each later frame reads their
 * state through the handles and writes it to texts, colours and visibility, and does nothing while
 * Player is empty. Methods such as SecondGadgetPool and Quit answer named requests outside that
 * frame path. The field tables at the end bind the display and its records to content data.
 */
#include "flow/hud_manager.h"

#include "combat/manager_score.h"
#include "engine/core/math.h"
#include "engine/media/animation.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "flow/loop_scroll_list.h"
#include "player/health_controller_player.h"
#include "player/parkour_controller_new.h"
#include "player/player_controller.h"
#include "player/screen_lock.h"
#include "weapons/throwables.h"
#include "weapons/weapons_player.h"

namespace {
const eng::Name kAddPoints{"addPoints"};
const eng::Name kResume{"Resume"};
const eng::Name kShowNotEnoughPoints{"_showNotEnoughPoints"};
const eng::Name kOpenURL{"OpenURL"};
const eng::Name kQuit{"Quit"};
const eng::Name kSecondGadgetPool{"SecondGadgetPool"};
const eng::Name kUpdateSkills{"UpdateSkills"};
const eng::Name kChangeValueCommand{"ChangeValueCommand"};
const eng::Name kCloseConsole{"CloseConsole"};

// Switches the widget's whole object, not just the widget itself. An unset handle is skipped, so
// callers need no check of their own.
template <class T>
void setShown(const eng::Handle<T>& widget, bool shown) {
    if (T* w = widget.get()) w->object().setActive(shown);
}

}  // namespace

void HUDManager::answers(eng::AnswerTable& t) {
    t.on<&HUDManager::addPoints>(kAddPoints);
    t.on<&HUDManager::Resume>(kResume);
    t.on<&HUDManager::_showNotEnoughPoints>(kShowNotEnoughPoints);
    t.on<&HUDManager::OpenURL>(kOpenURL);
    t.on<&HUDManager::Quit>(kQuit);
    t.on<&HUDManager::SecondGadgetPool>(kSecondGadgetPool);
    t.on<&HUDManager::UpdateSkills>(kUpdateSkills);
    t.on<&HUDManager::ChangeValueCommand>(kChangeValueCommand);
    t.on<&HUDManager::CloseConsole>(kCloseConsole);
}

// Every case sets both roots, so nothing of the previous state stays visible. _StateHud is not
// written here; onFrame tests that field on its own.
void HUDManager::SwitchHUD(StateHUD state) {
    switch (state) {
        case StateHUD::Default:
            setShown(HUD_Main, true);
            setShown(HUD_Vehicle, false);
            break;
        case StateHUD::Vehicle:
            setShown(HUD_Main, false);
            setShown(HUD_Vehicle, true);
            break;
        case StateHUD::Disable:
            setShown(HUD_Main, false);
            setShown(HUD_Vehicle, false);
            break;
    }
}

void HUDManager::OpenURL(std::string url) { engine().openAddress(url); }

void HUDManager::Quit() { engine().quit(); }

// A display without throwables counts as NONE and gives "None". The empty string at the end is
// reached only by a value outside the four listed cases.
std::string HUDManager::GrenadeType() const {
    switch (Explosives ? Explosives->explType : Exposives::NONE) {
        case Exposives::GRENADES: return GrenadeItem;
        case Exposives::CLAYMORE: return ClaymoreItem;
        case Exposives::STICKY: return StickyItem;
        case Exposives::NONE: return "None";
    }
    return {};
}

// Shows the list that matches the current throwable, hides the other two, then fills it. With
// STICKY and a count of 3, StickyList is shown with StickyItem as its prefab name and a total of
// 3; with NONE all three lists are hidden.
void HUDManager::SecondGadgetPool() {
    const Exposives kind = Explosives ? Explosives->explType : Exposives::NONE;
    const eng::Handle<eng::SceneObject>* shown = kind == Exposives::GRENADES   ? &GrenadeList
                                                 : kind == Exposives::STICKY   ? &StickyList
                                                 : kind == Exposives::CLAYMORE ? &ClaymoreList
                                                                               : nullptr;
    // Lists are told apart by the address of their member handle, so at most one is switched on,
    // and an empty handle is skipped.
    for (const auto* list : {&GrenadeList, &StickyList, &ClaymoreList})
        if (*list) (*list)->setActive(list == shown);
    if (!shown || !*shown) return;
    if (auto* cells = (*shown)->getComponent<LoopScrollList>()) {
        // RefillCells takes no arguments, so the prefab name and the total must be stored before
        // it is called.
        cells->prefabName = GrenadeType();
        cells->totalCount = Explosives->grenadeCount;
        cells->RefillCells();
    }
}

void HUDManager::onFirstFrame() {
    ScreenLocker::ScreenLock::setLockCursor(true);

    PlayerController* motor = engine().findComponent<PlayerController>();
    if (!Player && motor) {
        Player = motor;
        PlayerParkour = engine().findComponent<ParkourControllerNew>();
        // The inventory is taken from the player's own object and its children, while the parkour
        // controller and the throwables are looked up in the whole scene.
        ManagerWeapon = motor->object().getComponentInChildren<WeaponsPlayer>();
        Explosives = engine().findComponent<ScriptExplosives>();
    } else {
        engine().log("Player not found");
        SwitchHUD(StateHUD::Disable);
    }

    ManagerScore* score = engine().findComponent<ManagerScore>();
    if (!ScoreManager && score) {
        ScoreManager = score;
        setShown(HUD_ScoreManager, true);
    } else {
        engine().log("ScoreManager not found");
        setShown(HUD_ScoreManager, false);
    }

    // One scan serves all later frames: a vehicle spawned after this is not in vehicles_ and
    // cannot be followed. It must come before the followVehicle calls, which search only this
    // list.
    for (const auto& o : engine().allObjects())
        if (!o->destroyRequested())
            for (VehicleControls* v : o->getComponents<VehicleControls>()) vehicles_.emplace_back(v);
    followVehicle(Car, VehicleControls::Kind::Car);
    followVehicle(Helicopter, VehicleControls::Kind::Helicopter);
    if (!Car) engine().log("Car not found");
    if (!Helicopter) engine().log("Helicopter not found");
}

// Chooses which vehicle of one kind the display follows. A held vehicle is kept while its controls
// are on; otherwise the first active one with controls on replaces it. If there is none, the held
// one stays, and only an empty slot takes the first active vehicle. With A held and parked,
// entering B moves the slot to B, and leaving B keeps it there.
void HUDManager::followVehicle(eng::Handle<VehicleControls>& slot, VehicleControls::Kind kind) {
    const VehicleControls* held = slot.get();
    if (held && held->controlsEnabled) return;
    VehicleControls* firstShown = nullptr;
    for (const eng::Handle<VehicleControls>& known : vehicles_) {
        VehicleControls* v = known.get();
        if (!v || v->kind() != kind || !v->object().activeInHierarchy()) continue;
        if (v->controlsEnabled) {
            slot = v;
            return;
        }
        if (!firstShown) firstShown = v;
    }
    if (!held && firstShown) slot = firstShown;
}

void HUDManager::onFrame() {
    if (!Player) return;
    const float dt = engine().time().deltaTime;
    if (showFrameRate == 1) countFrameRate(dt);
    if (engine().input().keyDown(eng::Key::Escape)) hide = !hide;
    if (_StateHud != StateHUD::Vehicle) showPlayerState();
    showScore();
    followVehicle(Car, VehicleControls::Kind::Car);
    followVehicle(Helicopter, VehicleControls::Kind::Helicopter);
    const VehicleControls* car = Car.get();
    const VehicleControls* heli = Helicopter.get();
    const bool carControls = car && car->controlsEnabled;
    const bool heliControls = heli && heli->controlsEnabled;
    if ((car || heli) && !(carControls && heliControls)) SwitchHUD(StateHUD::Default);
    setShown(UseKey, ShowInfo);
    // Comes after the ShowInfo step so that driving wins: the use prompt is hidden even if
    // ShowInfo is set, and the crosshair root goes with it.
    if (carControls || heliControls) {
        setShown(UseKey, false);
        setShown(RootCross, false);
    }
}

// The average of the frame rates seen since the last update.
void HUDManager::countFrameRate(float dt) {
    // A paused frame has no rate: dividing by its zero length would spoil the average for good.
    if (!(dt > 0)) return;
    // dt is game time, so the update interval stretches with the time scale: at 0.5, an interval
    // of 1 lasts two real seconds.
    timeleft -= dt;
    // Dividing the time scale by the scaled frame length gives the real rate: at scale 0.5 a frame
    // of 1/60 s has a dt of 1/120, and 0.5 * 120 is 60.
    accum += engine().time().timeScale / dt;
    ++frames;
    if (timeleft > 0) return;
    // frames is at least 1 here, as this frame was just counted. Rates of 50, 60 and 70 add up to
    // 180, and 180 / 3 shows as 60.
    framerate = eng::formatFixed(accum / static_cast<float>(frames), 0);
    if (FrameRate) FrameRate->text = framerate;
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

void HUDManager::showPlayerState() {
    // The overlay's opacity is the health component's alpha less 1: 1.4 gives 0.4, and 1 gives a
    // fully transparent image. Player is not tested because onFrame returns early without one.
    if (DamageReciver)
        if (auto* health = Player->getComponent<HealthControllerPlayer>())
            DamageReciver->color = {1, 1, 1, health->alpha - 1};
    if (hitCross && ScoreManager) hitCross->color = {1, 1, 1, ScoreManager->alphaHit};

    WeaponsPlayer* inventory = ManagerWeapon.get();
    if (!inventory) return;
    if (Ammo) {
        // The text is built again only when the drawn slot or its clip changed.
        const auto slot = static_cast<std::size_t>(inventory->currentWeapon);
        // A currentWeapon of -1 becomes the largest size_t in the cast above, fails the size test
        // and gives null. The pointer serves for comparison only and is never dereferenced.
        const void* held = slot < inventory->weaponsInUse.size() ? inventory->weaponsInUse[slot].get() : nullptr;
        if (held != ammoSlot_ || inventory->bullets != ammoBullets_) {
            ammoSlot_ = held;
            ammoBullets_ = inventory->bullets;
            Ammo->text = inventory->ammoText();
        }
    }
    setShown(WeaponInfo, inventory->showInfo);
    if (inventory->showInfo && WeaponInfo_Text) WeaponInfo_Text->text = inventory->weaponInfoText();
}

void HUDManager::showScore() {
    const ManagerScore* score = ScoreManager.get();
    if (!score) return;
    score_.show(Score, static_cast<int>(score->currentScore));
    points_.show(Points, score->pointToAdd);
    if (eng::UiText* gain = Points.get()) {
        gain->fontSize = static_cast<int>(score->scoreSize);
        // Clamped because the colour needs an opacity from 0 to 1: an alpha of 1.6 becomes 1.
        gain->color.a = eng::clamp01(score->alpha);
    }
}

// The strings are the keys that content uses, so they keep the members' spelling, DamageReciver
// and MaxValueVoulme included; a changed key would no longer match stored data. Explosives,
// PlayerParkour, Car and Helicopter are not bound here, and onFirstFrame looks them up instead.
void HUDManager::fields(eng::FieldTable& t) {
    t.field<&HUDManager::Health>("Health").atLeast(0).unit("hit points");
    t.field<&HUDManager::HealthVehicle>("HealthVehicle");
    t.field<&HUDManager::HP_Vehicle_Value>("HP_Vehicle_Value");
    t.field<&HUDManager::DamageReciver>("DamageReciver");
    t.field<&HUDManager::Ammo>("Ammo");
    t.field<&HUDManager::RootCross>("RootCross");
    t.field<&HUDManager::CrossUp>("CrossUp");
    t.field<&HUDManager::CrossDown>("CrossDown");
    t.field<&HUDManager::CrossLeft>("CrossLeft");
    t.field<&HUDManager::CrossRight>("CrossRight");
    t.field<&HUDManager::hitCross>("hitCross");
    t.field<&HUDManager::SentryGunCount>("SentryGunCount");
    t.field<&HUDManager::GadgetList>("GadgetList");
    t.field<&HUDManager::GrenadeList>("GrenadeList");
    t.field<&HUDManager::StickyList>("StickyList");
    t.field<&HUDManager::ClaymoreList>("ClaymoreList");
    t.field<&HUDManager::GrenadeItem>("GrenadeItem");
    t.field<&HUDManager::StickyItem>("StickyItem");
    t.field<&HUDManager::ClaymoreItem>("ClaymoreItem");
    t.field<&HUDManager::WeaponName_First>("WeaponName_First");
    t.field<&HUDManager::WeaponName_Second>("WeaponName_Second");
    t.field<&HUDManager::WeaponInfo>("WeaponInfo");
    t.field<&HUDManager::WeaponInfo_Text>("WeaponInfo_Text");
    t.field<&HUDManager::Fuel>("Fuel");
    t.field<&HUDManager::KMH>("KMH");
    t.field<&HUDManager::_Fuel>("_Fuel");
    t.field<&HUDManager::_KMH>("_KMH");
    t.field<&HUDManager::KMH_UI>("KMH_UI");
    t.field<&HUDManager::Round>("Round");
    t.field<&HUDManager::Score>("Score");
    t.field<&HUDManager::Points>("Points");
    t.field<&HUDManager::AddPoints>("AddPoints");
    t.field<&HUDManager::AddPointsAnim>("AddPointsAnim");
    t.field<&HUDManager::TimerNextRound>("TimerNextRound");
    t.field<&HUDManager::_TimerNextRound>("_TimerNextRound");
    t.field<&HUDManager::NumComingRound>("NumComingRound");
    t.field<&HUDManager::RoundComplete>("RoundComplete");
    t.field<&HUDManager::SkillInfo>("SkillInfo");
    t.field<&HUDManager::SkillInfoTexture>("SkillInfoTexture");
    t.field<&HUDManager::SkillDescription>("SkillDescription");
    t.field<&HUDManager::NotEnoughPoints>("NotEnoughPoints");
    t.field<&HUDManager::PointsWarning>("PointsWarning");
    t.field<&HUDManager::skillPoints>("skillPoints");
    t.field<&HUDManager::showNotEnoughPoints>("showNotEnoughPoints");
    t.field<&HUDManager::Skills>("Skills");
    t.field<&HUDManager::OutputText>("OutputText");
    t.field<&HUDManager::Command_Input>("Command_Input");
    t.field<&HUDManager::Value_Input>("Value_Input");
    // The order of this list selects the action: runCommand switches on the index of the matching
    // name, so moving a name to another position changes what it does.
    t.field<&HUDManager::variable>("variable");
    t.field<&HUDManager::inputField>("inputField");
    t.field<&HUDManager::value>("value");
    t.field<&HUDManager::entries>("entries");
    t.field<&HUDManager::clearTextFromConsole>("clearTextFromConsole");
    t.field<&HUDManager::Climb>("Climb");
    t.field<&HUDManager::_StateHud>("_StateHud");
    t.field<&HUDManager::HUD_Main>("HUD_Main");
    t.field<&HUDManager::HUD_Vehicle>("HUD_Vehicle");
    t.field<&HUDManager::HUD_ScoreManager>("HUD_ScoreManager");
    t.field<&HUDManager::hide>("hide");
    t.field<&HUDManager::SensitivityStatus>("SensitivityStatus");
    t.field<&HUDManager::VolumeStatus>("VolumeStatus");
    t.field<&HUDManager::MaxValueSensitivity>("MaxValueSensitivity");
    t.field<&HUDManager::MaxValueVoulme>("MaxValueVoulme");
    t.field<&HUDManager::soundVol>("soundVol");
    t.field<&HUDManager::graphicsQual>("graphicsQual");
    t.field<&HUDManager::Qualnames>("Qualnames");
    t.field<&HUDManager::Fullscreen>("Fullscreen");
    t.field<&HUDManager::Fullscreenstatus>("Fullscreenstatus");
    t.field<&HUDManager::res>("res");
    t.field<&HUDManager::FPS>("FPS");
    t.field<&HUDManager::FPSstatus>("FPSstatus");
    t.field<&HUDManager::qual>("qual");
    t.field<&HUDManager::Aliasing>("Aliasing");
    t.field<&HUDManager::Antistatus>("Antistatus");
    t.field<&HUDManager::Anisotropic>("Anisotropic");
    t.field<&HUDManager::Filtering>("Filtering");
    t.field<&HUDManager::updateInterval>("updateInterval");
    // accum, frames and timeleft are running state of countFrameRate. Loaded values affect just
    // the first interval, since all three are reset when it ends.
    t.field<&HUDManager::accum>("accum");
    t.field<&HUDManager::frames>("frames");
    t.field<&HUDManager::timeleft>("timeleft");
    t.field<&HUDManager::framerate>("framerate");
    t.field<&HUDManager::showFrameRate>("showFrameRate");
    t.field<&HUDManager::FrameRate>("FrameRate");
    t.field<&HUDManager::_FrameRate>("_FrameRate");
    t.field<&HUDManager::UseKey>("UseKey");
    t.field<&HUDManager::FadeTexture>("FadeTexture");
    t.field<&HUDManager::ShowInfo>("ShowInfo");
    t.field<&HUDManager::UseParkour>("UseParkour");
    t.field<&HUDManager::Player>("Player");
    t.field<&HUDManager::ManagerWeapon>("ManagerWeapon");
    t.field<&HUDManager::ScoreManager>("ScoreManager");
}

// HUDManager binds its entries as a field, which is why this record has a table of its own.
void ConsoleEntryFps::fields(eng::FieldTable& t) {
    t.field<&ConsoleEntryFps::text>("text");
    t.field<&ConsoleEntryFps::text2>("text2");
    t.field<&ConsoleEntryFps::note>("note");
}

void SkillConfig::fields(eng::FieldTable& t) {
    t.field<&SkillConfig::skillTexture>("skillTexture");
    t.field<&SkillConfig::skillName>("skillName");
    t.field<&SkillConfig::skillDscription>("skillDscription");
    t.field<&SkillConfig::currentSkillLevel>("currentSkillLevel");
    t.field<&SkillConfig::maxSkillLevel>("maxSkillLevel");
    t.field<&SkillConfig::priceForOneLevel>("priceForOneLevel");
}
