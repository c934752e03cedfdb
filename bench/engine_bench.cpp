// Costs of the engine's message routing and routine scheduling.
#include <benchmark/benchmark.h>

#include "engine/scene/engine.h"
#include "engine/scene/scheduler.h"
#include "ratio.h"

using namespace eng;

namespace {

// A receiver as the game writes them. Not inlined into the caller, as a call
// from another component's translation unit would not be.
struct Pool : Component {
    // Near 1e9 neighbouring floats are 64 apart, so taking off 1 rounds back to the same value;
    // hits is what shows a delivery.
    float hitPoints = 1e9f;
    int hits = 0;
    [[gnu::noinline]] void ApplyDamage(float d) {
        hitPoints -= d;
        ++hits;
    }
    // The text here must match the Name that BM_UpwardDamageMessage sends, or the message finds no
    // receiver.
    static void answers(AnswerTable& t) { t.on<&Pool::ApplyDamage>("ApplyDamage"); }
};
struct Filler : Component {};

// A chain of four objects, level0 at the root down to level3, each given three components. The
// pointers refer to objects held by engine, so they are good only while this struct lives.
struct Hierarchy {
    Engine engine;
    Pool* receiver = nullptr;
    SceneObject* leaf = nullptr;
    Hierarchy() {
        Transform* parent = nullptr;
        for (int depth = 0; depth < 4; ++depth) {
            SceneObject& o = engine.createObject("level" + std::to_string(depth), parent);
            if (depth == 0) receiver = &o.addComponent<Pool>();
            else o.addComponent<Filler>();
            o.addComponent<Filler>();
            o.addComponent<Filler>();
            parent = &o.transform();
            leaf = &o;
        }
    }
};

// Both loops start on a cache line: a few nanoseconds are timed, and where
// the loop falls in the binary (moved by code elsewhere) had moved them by 5 %.
[[gnu::aligned(64)]] void BM_DirectDamageCall(benchmark::State& state) {
    Hierarchy h;
    Pool* target = h.receiver;
    benchmark::DoNotOptimize(target);
    for (auto _ : state) {
        target->ApplyDamage(1.f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DirectDamageCall);

[[gnu::aligned(64)]] void BM_UpwardDamageMessage(benchmark::State& state) {
    Hierarchy h;
    static const Name kApplyDamage{"ApplyDamage"};
    for (auto _ : state) {
        h.leaf->send(kApplyDamage, 1.f, Reach::Upward);
        benchmark::ClobberMemory();
    }
    if (h.receiver->hits != static_cast<int>(state.iterations())) state.SkipWithError("receiver not reached");
}
BENCHMARK(BM_UpwardDamageMessage);

const bool messageGoal =
    bench::goal({"upward message vs direct call", "BM_UpwardDamageMessage", "BM_DirectDamageCall", 2.0});

// A wait of 1e6 s is 60 million frames of 1/60 s, so no routine comes due while the frames are
// timed.
struct Sleeper : Component {
    Routine sleep() {
        for (;;) co_await seconds(1e6f);
    }
};

// One frame with `n` routines waiting on seconds, none due.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    Engine engine;
    std::vector<Sleeper*> hosts;
    for (int i = 0; i < 100; ++i) hosts.push_back(&engine.createObject("host").addComponent<Sleeper>());
    const auto n = state.range(0);
    for (std::int64_t i = 0; i < n; ++i)
        hosts[static_cast<std::size_t>(i % 100)]->startRoutine(hosts[static_cast<std::size_t>(i % 100)]->sleep());
    engine.frame(1.f / 60.f);
    for (auto _ : state) engine.frame(1.f / 60.f);
    state.counters["routines"] = static_cast<double>(engine.scheduler().activeRoutines());
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(100)->Arg(100000);

const bool routineGoal = bench::goal({"frame with 100000 waiting routines vs 100", "BM_FrameWithWaitingRoutines/100000",
                                      "BM_FrameWithWaitingRoutines/100", 1.2});

}  // namespace
