// Content files: reading and checking every file of content/ and building
// the game scene from them, against a whole autopilot run of the wave level
// (BM_AutopilotWaveLevelRun); the goal is at most a tenth of the run. And
// spawning a bullet from its compiled template, as every shot does.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/content/content_loader.h"
#include "engine/scene/engine.h"
#include "game_content.h"
#include "ratio.h"

namespace {

void BM_LoadGameSceneFromFiles(benchmark::State& state) {
    const eng::ComponentRegistry& registry = bench::gameRegistry();
    for (auto _ : state) {
        std::vector<eng::ContentError> errors;
        eng::Content content = eng::Content::load(eng::defaultContentDirectory(), registry, errors);
        if (!errors.empty()) {
            state.SkipWithError(errors.front().text().c_str());
            break;
        }
        eng::Engine engine;
        content.buildScene(engine, "Game");
        benchmark::DoNotOptimize(engine.allObjects().size());
    }
}
BENCHMARK(BM_LoadGameSceneFromFiles)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kLoadGoal =
    bench::goal({"game scene from its files vs a wave level run", "BM_LoadGameSceneFromFiles",
                 "BM_AutopilotWaveLevelRun/iterations:3/real_time", 0.1});

void BM_SpawnBulletTemplate(benchmark::State& state) {
    const eng::Template bullet = bench::gameContent().findTemplate("combat/bullet-simple");
    if (!bullet) {
        state.SkipWithError("no template combat/bullet-simple");
        return;
    }
    eng::Engine engine;
    for (auto _ : state) {
        engine.destroy(engine.spawn(bullet));
        engine.frame(1.f / 60);
    }
}
BENCHMARK(BM_SpawnBulletTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
