// The wave level with a horde of zombies that has reached the player and
// crowds round it: what the horde benchmarks measure a frame of.
#pragma once

#include <cmath>

#include "content/wave_level.h"
#include "content/zombie_templates.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "player/health_controller_player.h"

namespace bench {

struct Horde {
    eng::Engine engine;
    content::WaveLevel level;
    Horde(int count, int crates) {
        engine.registerScene(1, "Horde", [this, count, crates](eng::Engine& e) {
            const content::WaveLevelSettings settings;
            level = content::buildWaveLevel(e, settings);
            // Loose crates in a ring the crowd walks through.
            for (int i = 0; i < crates; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(crates);
                eng::SceneObject& crate = e.createObject("Crate");
                crate.transform().setPosition({6 * std::sin(a), 0.5f, 6 * std::cos(a)});
                crate.addComponent<eng::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
                crate.addComponent<eng::RigidBody>().setMass(10);
            }
            const eng::Template walker = content::makeZombieTemplate(content::walkerZombie());
            // Rows across the far side of the arena, facing the player.
            for (int i = 0; i < count; ++i) {
                const float x = -10.f + static_cast<float>(i % 20);
                const float z = 4.f + static_cast<float>(i / 20) * 0.9f;
                e.spawn(walker, {x, 0, z}, eng::Quat::euler(0, 180, 0));
            }
        });
        engine.loadSceneNow(1);
        // The player outlives the benchmark.
        if (auto* health = level.player->getComponent<HealthControllerPlayer>()) health->hitPoints = 1e9f;
        // Ten seconds: the horde has reached the player and crowds round it,
        // the state a frame of a lost wave spends its time in.
        for (int i = 0; i < 600; ++i) engine.frame(1.f / 60.f);
    }
};

}  // namespace bench
