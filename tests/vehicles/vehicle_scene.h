// A small campaign-like scene for the vehicles: flat ground, the level flow
// with one level record and its foot and steering controls, the display
// with its crosshair and "use" hint, the player of the player template with
// the use ray, and the helicopter and buggy of vehicles/vehicle_parts.h.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "flow/off_screen_indicator.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "host/test_host.h"
#include "player/health_controller_player.h"
#include "player/look_sensitivity.h"
#include "player/player_controller.h"
#include "vehicles/buggy_damage.h"
#include "vehicles/buggy_feel.h"
#include "vehicles/car_controller.h"
#include "vehicles/helicopter_controller_new.h"
#include "vehicles/helicopter_health_new.h"
#include "vehicles/use_helicopter_script.h"
#include "vehicles/use_vehicle_new.h"
#include "vehicles/use_vehicle_new2.h"
#include "vehicles/use_vehicle_script_new.h"
#include "vehicles/vehicle_parts.h"

namespace vehicle_scene {

// Fifty frames a second: one physics step per frame.
inline constexpr float kFrame = 0.02f;

inline const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"};

using vehicle_parts::Buggy;
using vehicle_parts::Helicopter;
using vehicle_parts::kVehicleLayer;
using vehicle_parts::MessageLog;

class VehicleScene : public testing::Test, public GameScene {
protected:
    VehicleScene() : GameScene(kFrame) {
        LevelManager::m_CurrentPanel = 0;
        box("Ground", {0, -0.5f, 0}, {600, 1, 600});
        buildHud();
        buildFlow();
    }

    eng::SceneObject& child(const std::string& name, eng::SceneObject& parent, eng::Vec3 at = {}) {
        return vehicle_parts::child(engine, name, parent, at);
    }

    void buildHud() {
        eng::SceneObject& o = engine.createObject("HUDManager");
        hud = &o.addComponent<HUDManager>();
        // The looks' sensitivity sits beside the display, as in the game.
        o.addComponent<LookSensitivity>();
        hud->RootCross = &child("Cross", o).addComponent<eng::TintedRect>();
        hud->UseKey = &child("Use Key", o).addComponent<eng::UiRect>();
        hud->HUD_Main = &child("HUD Main", o).addComponent<eng::Canvas>();
        hud->HUD_Vehicle = &child("HUD Vehicle", o).addComponent<eng::Canvas>();
    }

    void buildFlow() {
        eng::SceneObject& o = engine.createObject("LevelManager");
        eng::SceneObject& canvas = engine.createObject("Level Canvas");
        steering = &child("Steering", canvas);
        jump = &child("Jump", canvas);
        slash = &child("Slash", canvas);
        indicator = &engine.createObject("Off Screen Indicator").addComponent<OffScreenIndicator>();
        eng::Engine::BuildScope scope(engine);
        flow = &o.addComponent<LevelManager>();
        Levels level;
        level.EnemyKills = 5;
        level.MissionStatements = {"跳伞", "上车", "进城", "上飞机"};
        flow->m_levels = {level};
        flow->SteeringButton = steering;
        flow->JumpButton = jump;
        flow->ZhanJibtn = slash;
        flow->OffScree = indicator;
    }

    Levels& level() { return flow->m_levels.front(); }

    // The player standing with its feet at `feet`, facing `yaw`, with the use ray.
    void spawnPlayer(eng::Vec3 feet, float yaw = 0, int settle = 5) {
        player = &engine.spawn(game_content::named("player/player"), feet + eng::Vec3{0, 1.02f, 0},
                               eng::Quat::euler(0, yaw, 0));
        player->addComponent<UseVehicleScriptNew>().layerMask = eng::layerBit(kVehicleLayer);
        motor = player->getComponent<PlayerController>();
        health = player->getComponent<HealthControllerPlayer>();
        flow->m_Player = player;
        frames(settle);
    }

    Helicopter spawnHelicopter(eng::Vec3 at, float hitPoints = 1000, float fuel = 100) {
        return vehicle_parts::spawnHelicopter(engine, at, hitPoints, fuel);
    }
    Buggy spawnBuggy(eng::Vec3 at, int hitPoints = 100) {
        return vehicle_parts::spawnBuggy(engine, at, explosion, hitPoints);
    }

    // A target the buggy can run over: a static box named "DamageReceiver" that logs what it gets.
    MessageLog& damageReceiver(eng::Vec3 at, const std::string& name = std::string(objname::DamageReceiver)) {
        eng::SceneObject& o = box(name, at, {1, 2, 1});
        return o.addComponent<MessageLog>();
    }

    void look(float x, float y) {
        engine.input().setAxis(kMouseX, x);
        engine.input().setAxis(kMouseY, y);
    }

    eng::Template explosion = marker("Explosion");
    HUDManager* hud = nullptr;
    LevelManager* flow = nullptr;
    OffScreenIndicator* indicator = nullptr;
    eng::SceneObject* steering = nullptr;
    eng::SceneObject* jump = nullptr;
    eng::SceneObject* slash = nullptr;
    eng::SceneObject* player = nullptr;
    PlayerController* motor = nullptr;
    HealthControllerPlayer* health = nullptr;
};

}  // namespace vehicle_scene
