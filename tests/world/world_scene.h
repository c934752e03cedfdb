// A small scene for the world props: a floor named "Ground", a player
// stand-in (an object tagged "Player" with a character mover), the display
// on an object named "HUDManager", and helpers for props, bodies, sounds and
// the one-shot sound objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "flow/hud_manager.h"
#include "game/damage.h"
#include "game_scene.h"
#include "player/look_sensitivity.h"

namespace world_test {

// Four frames a second, so whole seconds end on frame boundaries.
inline constexpr float kFrame = 0.25f;
// Fifty frames a second: one physics step per frame.
inline constexpr float kStepFrame = 0.02f;

class WorldScene : public GameScene {
public:
    eng::SceneObject* player = nullptr;
    HUDManager* hud = nullptr;

    WorldScene() : GameScene(kFrame) {
        eng::SceneObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<eng::BoxCollider>().setSize({100, 1, 100});
        player = &engine.createObject("Player");
        player->setTag(tag::Player);
        player->transform().setPosition({0, 1, -30});
        player->addComponent<eng::CharacterMover>();
        eng::SceneObject& display = engine.createObject("HUDManager");
        hud = &display.addComponent<HUDManager>();
        // The looks' sensitivity sits beside the display, as in the game.
        display.addComponent<LookSensitivity>();
    }

    // A box of `size` at `at`, a trigger volume when asked.
    eng::SceneObject& box(const std::string& name, eng::Vec3 at, eng::Vec3 size = eng::Vec3::one(),
                          bool trigger = false, eng::Transform* parent = nullptr) {
        eng::SceneObject& o = GameScene::box(name, at, size, parent);
        o.getComponent<eng::BoxCollider>()->setTrigger(trigger);
        return o;
    }
    // A ball with a body of its own, flying at `velocity` without gravity.
    eng::SceneObject& ball(const std::string& name, eng::Vec3 at, eng::Vec3 velocity, float radius = 0.25f) {
        eng::SceneObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<eng::SphereCollider>().setRadius(radius);
        auto& body = o.addComponent<eng::RigidBody>();
        body.setUseGravity(false);
        body.setVelocity(velocity);
        return o;
    }

    eng::SceneObject* find(std::string_view name) const {
        for (const auto& o : engine.allObjects())
            if (o->name() == name && !o->destroyRequested()) return o.get();
        return nullptr;
    }
};

}  // namespace world_test
