// The level's display for a test scene, spawned from the game's templates
// (combat/score-manager, flow/hud, flow/level-canvas) and wired the way
// scenes/game.json wires them: to the player (its looks, inventory, guns and
// slash button) and, when there is one, to the level flow.
#pragma once

#include <string>
#include <vector>

#include "combat/manager_score.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "flow/on_screen_controls.h"
#include "game_content.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"
#include "weapons/dynamic_crosshair_new.h"
#include "weapons/script_weapon.h"
#include "weapons/weapon_display.h"
#include "weapons/weapons_player.h"

namespace flow_test {

// Builds a level's screen in one call: three templates are spawned, each widget is looked up by
// its path under a spawned root, and handles to the widgets are gathered in one struct. The wiring
// comes after the lookups because it reads those handles. The player is wired before the level
// flow, since the player's part decides whether there is a slash button and the flow's part tests
// for it. Either of the two may be null, and its wiring is then skipped. Tests read and drive the
// screen through the handles they get back.
struct Display {
    eng::Handle<HUDManager> manager;
    // Beside it on its object: the looks' sensitivity and the weapons' parts.
    eng::Handle<LookSensitivity> sensitivity;
    eng::Handle<WeaponDisplay> weaponParts;
    eng::Handle<ManagerScore> score;
    eng::Handle<eng::Canvas> main, vehicle, scoreCanvas;
    eng::Handle<eng::UiImage> damage, fade, hitCross;
    eng::Handle<eng::UiText> health, ammo, round, scoreText, points, needToKill, missionText;
    eng::Handle<eng::ProgressBar> waveProgress;
    // Panels 0 to 4.
    std::vector<eng::Handle<eng::SceneObject>> panels;
    eng::Handle<eng::UiButton> resume, pauseRestart, pauseHome, failRestart, failHome, next, completeHome, pause;
    // The slash handle stays empty unless the player has a WeaponsPlayer; the other handles on
    // this line are filled on every call.
    eng::Handle<eng::UiButton> fire, zoom, jump, crouch, reload, grenade, switchWeapon, slash;
    eng::Handle<OnScreenStick> joystick;
};

// The paths used below must match the object names in the templates, so renaming a widget there
// means changing its path here.
inline Display spawnDisplay(eng::Engine& e, eng::SceneObject* player, LevelManager* flow) {
    // Lives until the function returns, so both the spawning and the wiring happen inside it. A
    // caller may already hold a scope of its own, as FadeScene does.
    eng::Engine::BuildScope scope(e);
    Display d;
    d.score = e.spawn(game_content::named("combat/score-manager")).getComponent<ManagerScore>();
    eng::SceneObject& hud = e.spawn(game_content::named("flow/hud"));
    eng::SceneObject& canvas = e.spawn(game_content::named("flow/level-canvas"));
    auto in = [](eng::SceneObject& root, const std::string& path) -> eng::SceneObject& {
        return root.transform().find(path)->object();
    };
    auto text = [&](eng::SceneObject& root, const char* path) { return in(root, path).getComponent<eng::UiText>(); };
    // Buttons are looked up under the canvas only, so their paths need no root; texts sit under
    // both roots and name theirs.
    auto button = [&](const char* path) { return in(canvas, path).getComponent<eng::UiButton>(); };
    d.manager = hud.getComponent<HUDManager>();
    d.sensitivity = hud.getComponent<LookSensitivity>();
    d.weaponParts = hud.getComponent<WeaponDisplay>();
    d.main = in(hud, "HUD_Main").getComponent<eng::Canvas>();
    d.vehicle = in(hud, "HUD_Vehicle").getComponent<eng::Canvas>();
    d.scoreCanvas = in(hud, "HUD_ScoreManager").getComponent<eng::Canvas>();
    d.damage = in(hud, "Overlay/Damage Receiver").getComponent<eng::UiImage>();
    d.fade = in(hud, "Overlay/Fade Texture").getComponent<eng::UiImage>();
    d.hitCross = in(hud, "HUD_Main/Hit Cross").getComponent<eng::UiImage>();
    d.health = text(hud, "HUD_Main/Health");
    d.ammo = text(hud, "HUD_Main/Ammo");
    d.round = text(hud, "HUD_Main/Round");
    d.waveProgress = in(hud, "HUD_Main/Wave Progress").getComponent<eng::ProgressBar>();
    d.scoreText = text(hud, "HUD_ScoreManager/Score");
    d.points = text(hud, "HUD_ScoreManager/Points");
    d.needToKill = text(canvas, "Controls Panel/Need To Kill");
    d.missionText = text(canvas, "Mission Panel/Mission Text");
    // The order fixes the indices: "Pause Panel" is 0, "Fail Panel" 1, "Complete Panel" 2. The
    // level flow gets the same list and the tests index it with LevelManager's panel constants, so
    // a new order would point them at other panels.
    for (const char* p : {"Pause Panel", "Fail Panel", "Complete Panel", "Controls Panel", "Vehicle Panel"})
        d.panels.emplace_back(&in(canvas, p));
    d.resume = button("Pause Panel/Resume");
    d.pauseRestart = button("Pause Panel/Restart");
    d.pauseHome = button("Pause Panel/Home");
    d.failRestart = button("Fail Panel/Restart");
    d.failHome = button("Fail Panel/Home");
    d.next = button("Complete Panel/Next");
    d.completeHome = button("Complete Panel/Home");
    d.pause = button("Controls Panel/Pause");
    d.fire = button("Controls Panel/Fire");
    d.zoom = button("Controls Panel/Zoom");
    d.jump = button("Controls Panel/Jump");
    d.crouch = button("Controls Panel/Crouch");
    d.reload = button("Controls Panel/Reload");
    d.grenade = button("Controls Panel/Grenade");
    d.switchWeapon = button("Controls Panel/Switch");
    d.joystick = in(canvas, "Controls Panel/Joystick").getComponent<OnScreenStick>();
    // Looked up outside the player's block because the flow's block needs it too.
    eng::SceneObject& slash = in(canvas, "Controls Panel/Slash Button");

    if (player) {
        // The looks are wired even when the player carries no WeaponsPlayer.
        for (MouseLookNew* look : player->getComponentsInChildren<MouseLookNew>(true)) look->HUD = d.sensitivity;
        if (auto* inventory = player->getComponentInChildren<WeaponsPlayer>(true)) {
            // The display carries the crosshair and the slash button.
            if (eng::Transform* own = player->transform().find("Weapon Display")) own->object().setActive(false);
            auto* crosshair = in(hud, "HUD_Main/Crosshair").getComponent<DynamicCrosshairNew>();
            // All the guns found share the one crosshair on the display.
            for (ScriptWeapon* gun : player->getComponentsInChildren<ScriptWeapon>(true)) gun->crosshair = crosshair;
            inventory->scoreManager = d.score;
            inventory->PBP = in(slash, "Slash Cooldown").getComponent<eng::ProgressBar>();
            inventory->ZhanJiGv = &in(slash, "Slash Lock");
            // The handler is bound by its name as text, so renaming the method means changing this
            // string as well.
            slash.getComponent<eng::UiButton>()->onClick.add(eng::Handle<eng::Component>(inventory),
                                                             eng::Name("zhanji"));
            // Set only here, which lets the flow's block use it as the sign that the slash button
            // was wired.
            d.slash = slash.getComponent<eng::UiButton>();
        }
    }
    if (flow) {
        const eng::Handle<eng::Component> target(flow);
        // Only the first entry spells out std::pair: it gives the list its element type, and the
        // bare braces convert to it. Resume and Pause share one operation.
        for (auto [b, op] : {std::pair{d.resume, "PauseButton"},
                             {d.pauseRestart, "RestartButton"},
                             {d.pauseHome, "HomeButton"},
                             {d.failRestart, "RestartButton"},
                             {d.failHome, "HomeButton"},
                             {d.next, "NextButton"},
                             {d.completeHome, "HomeButton"},
                             {d.pause, "PauseButton"}})
            b->onClick.add(target, eng::Name(op));
        flow->m_LevelPanels = d.panels;
        flow->Anim = &in(canvas, "Jump Hint");
        flow->FireButton = &d.fire->object();
        flow->ZoomButton = &d.zoom->object();
        flow->JumpButton = &d.jump->object();
        flow->CrouchButton = &d.crouch->object();
        flow->GrenadeButton = &d.grenade->object();
        flow->JoystickButton = &d.joystick->object();
        flow->SteeringButton = &in(canvas, "Controls Panel/Steering");
        // The test is on the handle, not on the object, which exists either way. Without a wired
        // slash button both fields keep the values they had.
        if (d.slash) flow->MeleeButton = flow->ZhanJibtn = &slash;
        flow->AmmoTextother = &d.ammo->object();
        flow->MissionPanel = d.missionText;
        // The three statements go to the flow alone; the display keeps no handle to them.
        flow->PauseTextStatement = text(canvas, "Pause Panel/Statement");
        flow->FailTextStatement = text(canvas, "Fail Panel/Statement");
        flow->CompleteTextStatement = text(canvas, "Complete Panel/Statement");
        flow->PlayerHealth = d.health;
        flow->NeedToKill = d.needToKill;
    }
    return d;
}

}  // namespace flow_test
