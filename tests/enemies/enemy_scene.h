// A small arena for the enemy tests: a 40 x 40 walkable floor whose top is
// at y = 0, and a player the way the monsters see it: tagged "Player", a
// character mover two metres tall with its origin in the middle (a metre
// above the feet, as the real player's), and the player health.
#pragma once

#include <string>

#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_scene.h"
#include "player/health_controller_player.h"

namespace enemy_test {

// Fifty frames a second: one physics step per frame.
inline constexpr float kFrame = 0.02f;

struct EnemyScene : GameScene {
    eng::SceneObject& player = engine.createObject(std::string(objname::PlayerController));
    HealthControllerPlayer* health = nullptr;

    EnemyScene() : GameScene(kFrame) {
        eng::SceneObject& ground = box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        ground.addComponent<eng::NavigationSurface>();
        player.setTag(tag::Player);
        player.transform().setPosition({0, 1, 10});
        // Centred on the origin as the game's player is (a mover's own default is a metre up).
        player.addComponent<eng::CharacterMover>().setCenter({0, 0, 0});
        health = &player.addComponent<HealthControllerPlayer>();
        health->hitPoints = 200;
    }

    // The floor and whatever static obstacles stand on it now.
    bool buildMesh() { return engine.part<eng::Navigation>().build(); }
    // Where the player's feet are.
    void placePlayer(eng::Vec3 feet) { player.transform().setPosition(feet + eng::Vec3{0, 1, 0}); }

    // What a bullet flying from `from` to `to` meets first: the name of the
    // object, or "" for nothing. Bullets see every layer but the one rays ignore.
    std::string firstShot(eng::Vec3 from, eng::Vec3 to) {
        eng::RayHit hit;
        const eng::Vec3 along = to - from;
        if (!engine.part<eng::Physics>().raycast(from, along.normalized(), along.length(), hit,
                                                 eng::kDefaultQueryLayers))
            return "";
        return hit.object().name();
    }

    // A hit the way bullets deliver it: "ApplyDamage" upward from the collider.
    static void hit(eng::SceneObject& root, const char* part, float amount) {
        root.transform().find(part)->object().send(msg::ApplyDamage, amount, eng::Reach::Upward);
    }
};

}  // namespace enemy_test
