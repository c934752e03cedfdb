// A frame of the wave level (the game scene at level 9, from the content
// files) with a horde of zombies chasing the player, once they crowd round it.
#include <benchmark/benchmark.h>

#include "horde.h"
#include "ratio.h"

namespace {

void BM_ZombieHordeFrame(benchmark::State& state) {
    bench::Horde horde(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) horde.engine.frame(1.f / 60.f);
    state.counters["zombies"] = static_cast<double>(state.range(0));
    // The frame's time per zombie (printed as seconds with a prefix: 1.9u is 1.9 µs).
    state.counters["per_zombie"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["crates"] = static_cast<double>(state.range(1));
}
// The wave level as built, and with loose crates that moving colliders must wake.
BENCHMARK(BM_ZombieHordeFrame)
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->Args({300, 40})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
[[maybe_unused]] const bool kHordeGoal = bench::goal(
    bench::TimeGoal{"frame of 300 zombies round the player", "BM_ZombieHordeFrame/300/0/min_time:2.000", 1});
[[maybe_unused]] const bool kBigHordeGoal = bench::goal(
    bench::TimeGoal{"frame of 1000 zombies round the player", "BM_ZombieHordeFrame/1000/0/min_time:2.000", 3});

}  // namespace
