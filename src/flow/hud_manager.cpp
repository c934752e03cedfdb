#include "flow/hud_manager.h"

#include "player/health_controller_player.h"
#include "engine/engine.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "flow/loop_scroll_list.h"
#include "combat/manager_score.h"
#include "player/player_controller.h"
#include "player/screen_lock.h"
#include "weapons/throwables.h"
#include "weapons/weapons_player.h"

namespace {

template <class T>
void setShown(const eng::Handle<T>& widget, bool shown) {
    if (T* w = widget.get()) w->object().setActive(shown);
}

}  // namespace

void HUDManager::answers(eng::AnswerTable& t) {
    t.on<&HUDManager::addPoints>("addPoints");
    t.on<&HUDManager::Resume>("Resume");
    t.on<&HUDManager::_showNotEnoughPoints>("_showNotEnoughPoints");
    t.on<&HUDManager::OpenURL>("OpenURL");
    t.on<&HUDManager::Quit>("Quit");
    t.on<&HUDManager::SecondGadgetPool>("SecondGadgetPool");
    t.on<&HUDManager::UpdateSkills>("UpdateSkills");
    t.on<&HUDManager::ChangeValueCommand>("ChangeValueCommand");
    t.on<&HUDManager::CloseConsole>("CloseConsole");
}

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

std::string HUDManager::GrenadeType() const {
    switch (Explosives ? Explosives->explType : Exposives::NONE) {
        case Exposives::GRENADES: return GrenadeItem;
        case Exposives::CLAYMORE: return ClaymoreItem;
        case Exposives::STICKY: return StickyItem;
        case Exposives::NONE: return "None";
    }
    return {};
}

void HUDManager::SecondGadgetPool() {
    const Exposives kind = Explosives ? Explosives->explType : Exposives::NONE;
    const eng::Handle<eng::SceneObject>* shown = kind == Exposives::GRENADES  ? &GrenadeList
                                                 : kind == Exposives::STICKY  ? &StickyList
                                                 : kind == Exposives::CLAYMORE ? &ClaymoreList
                                                                               : nullptr;
    for (const auto* list : {&GrenadeList, &StickyList, &ClaymoreList})
        if (*list) (*list)->setActive(list == shown);
    if (!shown || !*shown) return;
    if (auto* cells = (*shown)->getComponent<LoopScrollList>()) {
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

    for (VehicleControls* v : engine().findComponents<VehicleControls>()) {
        eng::Handle<VehicleControls>& slot = v->kind() == VehicleControls::Kind::Car ? Car : Helicopter;
        if (!slot) slot = v;
    }
    if (!Car) engine().log("Car not found");
    if (!Helicopter) engine().log("Helicopter not found");
}

void HUDManager::onFrame() {
    if (!Player) return;
    const float dt = engine().time().deltaTime;
    if (showFrameRate == 1) countFrameRate(dt);
    if (engine().input().keyDown(eng::Key::Escape)) hide = !hide;
    if (_StateHud != StateHUD::Vehicle) showPlayerState();
    showScore();
    const VehicleControls* car = Car.get();
    const VehicleControls* heli = Helicopter.get();
    const bool carControls = car && car->controlsEnabled;
    const bool heliControls = heli && heli->controlsEnabled;
    if ((car || heli) && !(carControls && heliControls)) SwitchHUD(StateHUD::Default);
    setShown(UseKey, ShowInfo);
    if (carControls || heliControls) {
        setShown(UseKey, false);
        setShown(RootCross, false);
    }
}

// The average of the frame rates seen since the last update.
void HUDManager::countFrameRate(float dt) {
    // A paused frame has no rate: dividing by its zero length would spoil the average for good.
    if (!(dt > 0)) return;
    timeleft -= dt;
    accum += engine().time().timeScale / dt;
    ++frames;
    if (timeleft > 0) return;
    framerate = eng::formatFixed(accum / static_cast<float>(frames), 0);
    if (FrameRate) FrameRate->text = framerate;
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

void HUDManager::showPlayerState() {
    if (DamageReciver)
        if (auto* health = Player->getComponent<HealthControllerPlayer>())
            DamageReciver->color = {1, 1, 1, health->alpha - 1};
    if (hitCross && ScoreManager) hitCross->color = {1, 1, 1, ScoreManager->alphaHit};

    WeaponsPlayer* inventory = ManagerWeapon.get();
    if (!inventory) return;
    if (Ammo) {
        // The text is built again only when the drawn slot or its clip changed.
        const auto slot = static_cast<std::size_t>(inventory->currentWeapon);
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
        gain->color.a = eng::clamp01(score->alpha);
    }
}
