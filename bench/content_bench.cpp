// Content files: reading and checking every file of content/ and building
// the game scene from them, against a whole autopilot run of the wave level
// (BM_AutopilotWaveLevelRun); the goal is at most a tenth of the run. And
// spawning a bullet from its compiled template, as every shot does.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/content_option.h"
#include "engine/component_registry.h"
#include "engine/content_loader.h"
#include "engine/engine.h"
#include "ratio.h"

namespace {

eng::ComponentRegistry gameRegistry() {
    eng::ComponentRegistry r;
    app::registerGameComponents(r);
    return r;
}

void BM_LoadGameSceneFromFiles(benchmark::State& state) {
    const eng::ComponentRegistry registry = gameRegistry();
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

[[maybe_unused]] const bool kLoadGoal = bench::goal(
    {"game scene from its files vs a wave level run", "BM_LoadGameSceneFromFiles", "BM_AutopilotWaveLevelRun/iterations:3/real_time", 0.1});

void BM_SpawnBulletTemplate(benchmark::State& state) {
    const eng::ComponentRegistry registry = gameRegistry();
    std::vector<eng::ContentError> errors;
    eng::Content content = eng::Content::load(eng::defaultContentDirectory(), registry, errors);
    const eng::Template bullet = content.findTemplate("combat/bullet-simple");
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
