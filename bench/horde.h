// The wave level (the game scene at level 9, from the content files) with a
// horde of zombies that has reached the player and crowds round it: what the
// horde benchmarks measure a frame of.
#pragma once

#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "player/health_controller_player.h"

namespace bench {

struct Horde {
    eng::Engine engine;
    eng::SceneObject* player = nullptr;
    Horde(int count, int crates) {
        // The game scene playing the wave level.
        engine.store().setInt("SelectedLevel", LevelManager::kWaveLevel);
        engine.registerScene(1, "Horde", [count, crates](eng::Engine& e) {
            gameContent().buildScene(e, "Game");
            // Loose crates in a ring the crowd walks through.
            for (int i = 0; i < crates; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(crates);
                eng::SceneObject& crate = e.createObject("Crate");
                crate.transform().setPosition({6 * std::sin(a), 0.5f, 6 * std::cos(a)});
                crate.addComponent<eng::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
                crate.addComponent<eng::RigidBody>().setMass(10);
            }
            const eng::Template walker = gameContent().templateNamed("enemies/zombie");
            // Rows across the far side of the arena, facing the player.
            for (int i = 0; i < count; ++i) {
                const float x = -10.f + static_cast<float>(i % 20);
                const float z = 4.f + static_cast<float>(i / 20) * 0.9f;
                e.spawn(walker, {x, 0, z}, eng::Quat::euler(0, 180, 0));
            }
        });
        engine.loadSceneNow(1);
        player = engine.findObject("PlayerController");
        // The player outlives the benchmark.
        if (auto* health = player ? player->getComponent<HealthControllerPlayer>() : nullptr) health->hitPoints = 1e9f;
        // Ten seconds: the horde has reached the player and crowds round it,
        // the state a frame of a lost wave spends its time in.
        for (int i = 0; i < 600; ++i) engine.frame(1.f / 60.f);
    }
};

}  // namespace bench
