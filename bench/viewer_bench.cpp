// Drawing one frame of the 300-zombie horde in a 1280 by 720 window: the
// scene gathered from the engine's state, drawn, and shown. Needs a display
// (run under `xvfb-run -a` for software OpenGL); without one it is skipped.
// The horde starts in rows across the far side of the arena, the picture the
// frame's goal was set on; a horde started all round the player puts many
// more zombies a few metres from the camera and costs the software
// rasteriser about twice the fill (12.9 ms against 6.9 ms on one core).
#include <benchmark/benchmark.h>

#include <optional>

#include "horde.h"
#include "ratio.h"
#include "viewer/scene_batch.h"
#include "viewer/shown_parts.h"
#include "viewer/window.h"

namespace {

void BM_ViewerHordeFrame(benchmark::State& state) {
    std::optional<viewer::Window> window;
    try {
        window.emplace(viewer::WindowSettings{});
    } catch (const viewer::ViewerError& e) {
        state.SkipWithError(e.what());
        return;
    }
    bench::Horde horde(300, 0, bench::Horde::Start::FarRows);
    for (auto _ : state) {
        window->draw(horde.engine);
        window->present();
    }
    state.counters["zombies"] = 300;
}
// Wall time: software OpenGL rasterises in worker threads of its own, which
// the calling thread's CPU time leaves out.
BENCHMARK(BM_ViewerHordeFrame)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
[[maybe_unused]] const bool kViewerGoal =
    bench::goal(bench::TimeGoal{"drawing a frame of 300 zombies", "BM_ViewerHordeFrame/min_time:2.000/real_time", 8});

}  // namespace

namespace {

// The part of the frame spent gathering the scene from the engine's state, without drawing.
void BM_ViewerHordeGather(benchmark::State& state) {
    bench::Horde horde(300, 0, bench::Horde::Start::FarRows);
    viewer::ShownParts shown;
    viewer::SceneBatch batch;
    for (auto _ : state) {
        viewer::findShown(horde.engine, shown);
        viewer::gatherScene(shown, {.camera = shown.camera, .aspect = 16.f / 9.f}, batch);
        benchmark::DoNotOptimize(batch.closed.data());
    }
    state.counters["triangles"] = static_cast<double>(
        (batch.closed.size() + batch.open.size() + batch.seeThrough.size()) / 3 + batch.closedQuads.size() / 2);
}
BENCHMARK(BM_ViewerHordeGather)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace
