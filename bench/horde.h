// The wave level (the game scene at level 9, from the content files) with a
// horde of zombies that has reached the player and crowds round it: what the
// horde benchmarks measure a frame of.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/store.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "player/health_controller_player.h"

namespace bench {

struct Horde {
    // Where the zombies start: on a grid round the player, nearest first (the
    // crowd's benchmarks, up to 2000), or in rows across the far side of the
    // arena facing the player, the picture the window's frame is measured on.
    enum class Start { Round, FarRows };
    eng::Engine engine;
    eng::SceneObject* player = nullptr;
    Horde(int count, int crates, Start start = Start::Round) {
        // The game scene playing the wave level.
        engine.store().setInt("SelectedLevel", LevelManager::kWaveLevel);
        engine.registerScene(1, "Horde", [count, crates, start](eng::Engine& e) {
            gameContent().buildScene(e, "Game");
            // Loose crates in a ring the crowd walks through.
            for (int i = 0; i < crates; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(crates);
                eng::SceneObject& crate = e.createObject("Crate");
                crate.transform().setPosition({6 * std::sin(a), 0.5f, 6 * std::cos(a)});
                crate.addComponent<eng::BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
                crate.addComponent<eng::RigidBody>().setMass(10);
            }
            // The crowd holds the whole horde and the level's own zombies.
            for (const auto& o : e.allObjects())
                if (auto* ground = o->getComponent<eng::NavigationSurface>())
                    ground->crowdCapacity = std::max(ground->crowdCapacity, count + 64);
            // A grid over the arena's floor, filled from the nearest point to
            // the player's spot outward past a clear ring round it.
            constexpr float kSpacing = 0.8f, kClear = 4.f, kReach = 18.8f;
            std::vector<eng::Vec3> spots;
            for (float x = -kReach; x <= kReach; x += kSpacing)
                for (float z = -kReach; z <= kReach; z += kSpacing)
                    if (x * x + z * z >= kClear * kClear) spots.push_back({x, 0, z});
            std::stable_sort(spots.begin(), spots.end(),
                             [](eng::Vec3 a, eng::Vec3 b) { return a.x * a.x + a.z * a.z < b.x * b.x + b.z * b.z; });
            if (static_cast<std::size_t>(count) > spots.size())
                throw std::runtime_error("the arena holds fewer zombies");
            const eng::Template walker = gameContent().templateNamed("enemies/zombie");
            for (int i = 0; i < count; ++i) {
                if (start == Start::FarRows) {
                    const float x = -10.f + static_cast<float>(i % 20), z = 4.f + static_cast<float>(i / 20) * 0.9f;
                    e.spawn(walker, {x, 0, z}, eng::Quat::euler(0, 180, 0));
                    continue;
                }
                const eng::Vec3 at = spots[static_cast<std::size_t>(i)];
                e.spawn(walker, at, eng::Quat::euler(0, std::atan2(-at.x, -at.z) * 57.29578f, 0));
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
