// A hand grenade's explosion going off in the middle of the 300-zombie horde
// (at the middle of the crowd round the player): the cost of that frame against a horde
// frame without it, and the heap allocations the blast adds to the frame,
// against the number of colliders it overlaps.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocations.h"
#include "player/health_controller_player.h"
#include "content/wave_level.h"
#include "content/zombie_templates.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "ratio.h"
#include "weapons/explosions.h"
#include "enemies/zombie.h"


namespace {

constexpr float kFrame = 1.f / 60.f;

struct Horde {
    eng::Engine engine;
    content::WaveLevel level;
    Horde() {
        engine.registerScene(1, "Horde", [this](eng::Engine& e) {
            level = content::buildWaveLevel(e);
            const eng::Template walker = content::makeZombieTemplate(content::walkerZombie());
            for (int i = 0; i < 300; ++i)
                e.spawn(walker, {-10.f + static_cast<float>(i % 20), 0, 4.f + static_cast<float>(i / 20) * 0.9f},
                        eng::Quat::euler(0, 180, 0));
        });
        engine.loadSceneNow(1);
        if (auto* health = level.player->getComponent<HealthControllerPlayer>()) health->hitPoints = 1e9f;
        for (int i = 0; i < 600; ++i) engine.frame(kFrame);
    }
};

// The explosion the hand grenade spawns, removed at the end of its own frame
// so that blasts do not pile up over the iterations.
eng::Template blast() {
    return eng::Template("Explosion", [](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Explosion");
        o.addComponent<ExplosionAdvancedNew>().explosionTimeout = 0;
        return o;
    });
}

void BM_HordeFrameWithGrenadeBlast(benchmark::State& state) {
    Horde horde;
    const eng::Template explosion = blast();
    // The middle of the crowd, at body height.
    eng::Vec3 sum;
    const std::vector<zombie*> zombies = horde.engine.findComponents<zombie>();
    for (const zombie* z : zombies) sum = sum + z->transform().position();
    const eng::Vec3 middle = sum / static_cast<float>(zombies.size()) + eng::Vec3{0, 1, 0};
    const auto centre = [&] { return middle; };
    std::vector<eng::Collider*> overlapped;
    horde.engine.physics().overlapSphere(centre(), 5, overlapped);

    // A plain frame's allocations, to tell the blast's own apart.
    const std::size_t plainStart = bench::allocations();
    constexpr int kPlainFrames = 60;
    for (int i = 0; i < kPlainFrames; ++i) horde.engine.frame(kFrame);
    const double plain = static_cast<double>(bench::allocations() - plainStart) / kPlainFrames;

    const std::size_t start = bench::allocations();
    for (auto _ : state) {
        horde.engine.spawn(explosion, centre(), {});
        horde.engine.frame(kFrame);
    }
    const double perFrame = static_cast<double>(bench::allocations() - start) / static_cast<double>(state.iterations());
    state.counters["overlapped"] = static_cast<double>(overlapped.size());
    state.counters["allocs_added"] = perFrame - plain;
}
BENCHMARK(BM_HordeFrameWithGrenadeBlast)->Unit(benchmark::kMillisecond)->MinTime(2);
[[maybe_unused]] const bool kBlastGoal = bench::goal(bench::RatioGoal{
    "a grenade blast in the horde against a horde frame", "BM_HordeFrameWithGrenadeBlast/min_time:2.000",
    "BM_ZombieHordeFrame/300/0/min_time:2.000", 1.5});

}  // namespace
