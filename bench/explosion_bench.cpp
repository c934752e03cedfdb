// A hand grenade's explosion (explosives/explosion) going off in the middle
// of the 300-zombie horde of the wave level (at the middle of the crowd round
// the player): the cost of that frame against a horde frame without it, and
// the heap allocations the blast adds to the frame, against the number of
// colliders it overlaps.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocations.h"
#include "enemies/zombie.h"
#include "engine/core/store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "player/health_controller_player.h"
#include "ratio.h"
#include "weapons/explosions.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The wave level's horde as the zombie benchmark builds it, crowding round the player.
struct Horde {
    eng::Engine engine;
    Horde() {
        engine.store().setInt("SelectedLevel", LevelManager::kWaveLevel);
        engine.registerScene(1, "Horde", [](eng::Engine& e) {
            bench::gameContent().buildScene(e, "Game");
            const eng::Template walker = bench::gameContent().templateNamed("enemies/zombie");
            for (int i = 0; i < 300; ++i)
                e.spawn(walker, {-10.f + static_cast<float>(i % 20), 0, 4.f + static_cast<float>(i / 20) * 0.9f},
                        eng::Quat::euler(0, 180, 0));
        });
        engine.loadSceneNow(1);
        eng::SceneObject* player = engine.findObject("PlayerController");
        if (auto* health = player ? player->getComponent<HealthControllerPlayer>() : nullptr) health->hitPoints = 1e9f;
        for (int i = 0; i < 600; ++i) engine.frame(kFrame);
    }
};

// The hand grenade's explosion, removed at the end of its own frame so that
// blasts do not pile up over the iterations.
void blast(eng::Engine& e, const eng::Template& explosion, eng::Vec3 at) {
    e.spawn(explosion, at, {}).requireComponent<ExplosionAdvancedNew>().explosionTimeout = 0;
}

void BM_HordeFrameWithGrenadeBlast(benchmark::State& state) {
    Horde horde;
    const eng::Template explosion = bench::gameContent().templateNamed("explosives/explosion");
    // The middle of the crowd, at body height.
    eng::Vec3 sum;
    const std::vector<zombie*> zombies = horde.engine.findComponents<zombie>();
    for (const zombie* z : zombies) sum = sum + z->transform().position();
    const eng::Vec3 middle = sum / static_cast<float>(zombies.size()) + eng::Vec3{0, 1, 0};
    const auto centre = [&] { return middle; };
    std::vector<eng::Collider*> overlapped;
    horde.engine.part<eng::Physics>().overlapSphere(centre(), 5, overlapped);

    // A plain frame's allocations, to tell the blast's own apart.
    const std::size_t plainStart = bench::allocations();
    constexpr int kPlainFrames = 60;
    for (int i = 0; i < kPlainFrames; ++i) horde.engine.frame(kFrame);
    const double plain = static_cast<double>(bench::allocations() - plainStart) / kPlainFrames;

    const std::size_t start = bench::allocations();
    for (auto _ : state) {
        blast(horde.engine, explosion, centre());
        horde.engine.frame(kFrame);
    }
    const double perFrame = static_cast<double>(bench::allocations() - start) / static_cast<double>(state.iterations());
    state.counters["overlapped"] = static_cast<double>(overlapped.size());
    state.counters["allocs_added"] = perFrame - plain;
}
BENCHMARK(BM_HordeFrameWithGrenadeBlast)->Unit(benchmark::kMillisecond)->MinTime(2);
[[maybe_unused]] const bool kBlastGoal = bench::goal(
    bench::RatioGoal{"a grenade blast in the horde against a horde frame",
                     "BM_HordeFrameWithGrenadeBlast/min_time:2.000", "BM_ZombieHordeFrame/300/0/min_time:2.000", 1.5});

}  // namespace
