// A frame of the wave level with 300 zombies chasing the player, once they
// crowd round it.
#include <benchmark/benchmark.h>

#include <memory>

#include "combat/health_controller_player.h"
#include "content/wave_level.h"
#include "content/zombie_templates.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "ratio.h"

namespace {

struct Horde {
    eng::Engine engine;
    content::WaveLevel level;
    explicit Horde(int count) {
        engine.registerScene(1, "Horde", [this, count](eng::Engine& e) {
            level = content::buildWaveLevel(e);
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

void BM_ZombieHordeFrame(benchmark::State& state) {
    Horde horde(static_cast<int>(state.range(0)));
    for (auto _ : state) horde.engine.frame(1.f / 60.f);
    state.counters["zombies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ZombieHordeFrame)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2);
[[maybe_unused]] const bool kHordeGoal =
    bench::goal(bench::TimeGoal{"frame of 300 zombies round the player", "BM_ZombieHordeFrame/300/min_time:2.000", 2});

}  // namespace
