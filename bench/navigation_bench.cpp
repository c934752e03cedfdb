// Cost of the engine's navigation step over Detour's own crowd update.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "ratio.h"

using namespace eng;

namespace {

constexpr float kDt = 1.f / 60.f;
// Frames in one leg: 300 at 1/60 s is 5 simulated seconds.
constexpr int kTurnFrames = 300;

// A 60 x 60 arena with six crates; agents walk in rows of 16 between two
// ends, alternate rows toward each other, so they meet and go round cover.
struct Arena {
    Engine engine;
    // The engine's own: its agents join it.
    Navigation& navigation = engine.part<eng::Navigation>();
    std::vector<NavigationAgent*> agents;
    std::vector<Vec3> ends[2];

    explicit Arena(int count) {
        SceneObject& ground = engine.createObject("Ground");
        // The slab is 1 high, so its centre at -0.5 puts the walking surface at y = 0, where the
        // agents stand.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({60, 1, 60});
        ground.addComponent<NavigationSurface>();
        for (float x : {-10.f, 0.f, 10.f})
            for (float z : {-5.f, 5.f}) {
                SceneObject& crate = engine.createObject("Crate");
                crate.transform().setPosition({x, 0.75f, z});
                crate.addComponent<BoxCollider>().setSize({2, 1.5f, 2});
            }
        for (int i = 0; i < count; ++i) {
            const int row = i / 16;
            const float x = -15.f + 2.f * static_cast<float>(i % 16);
            // Integer division pairs the rows: 0 and 1 start at z = -25 and 25, rows 2 and 3 at
            // -23.5 and 23.5. With 300 agents the last row is 18, inset 13.5, still clear of the
            // crates.
            const float inset = 1.5f * static_cast<float>(row / 2);
            const Vec3 south{x, 0, -25.f + inset}, north{x, 0, 25.f - inset};
            ends[0].push_back(row % 2 ? north : south);
            ends[1].push_back(row % 2 ? south : north);
            SceneObject& o = engine.createObject("Agent");
            o.transform().setPosition(ends[0].back());
            agents.push_back(&o.addComponent<NavigationAgent>());
        }
        // Comes after the ground, crates and agents are all placed. RawCrowd reads the mesh and
        // the crowd's agents right after this constructor, with no step in between.
        navigation.build();
    }
};

// Each iteration walks a fresh arena through the same frames: two legs, the
// agents turning back before any reaches an end, so both sides of the
// comparison do the very same work.
constexpr int kFrames = 2 * kTurnFrames;

// Reports the time of one step: the rate counts kFrames per iteration and kInvert turns it into
// seconds per frame. An iteration of 0.06 s over 600 frames shows as 100 microseconds.
void perStep(benchmark::State& state) {
    state.counters["step"] =
        benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void navigationStep(benchmark::State& state, int count) {
    for (auto _ : state) {
        state.PauseTiming();
        auto arena = std::make_unique<Arena>(count);
        auto headFor = [&](int leg) {
            for (std::size_t i = 0; i < arena->agents.size(); ++i)
                arena->agents[i]->setDestination(arena->ends[leg][i]);
        };
        headFor(1);
        state.ResumeTiming();
        for (int frame = 1; frame <= kFrames; ++frame) {
            if (frame == kTurnFrames) headFor(0);
            arena->navigation.frameStep(kDt);
        }
        state.PauseTiming();
        arena.reset();
        state.ResumeTiming();
    }
    perStep(state);
}

// A crowd of Detour's own beside the arena's, with the same agents, mesh and
// settings, stepped raw.
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    // Agent numbers in this crowd, in the order they were copied. headFor pairs index[i] with
    // ends[i], so the engine's crowd must list its agents in the order Arena created them.
    std::vector<int> index;
    float extents[3];

    explicit RawCrowd(Navigation& navigation) {
        dtCrowd* engineCrowd = navigation.crowd();
        const NavigationSettings& s = navigation.settings();
        crowd->init(s.maxAgents, s.maxAgentRadius, navigation.navMesh());
        query->init(navigation.navMesh(), 2048);
        crowd->setObstacleAvoidanceParams(0, engineCrowd->getObstacleAvoidanceParams(0));
        // getAgentCount gives the size of the agent pool, not the number in use, hence the check
        // of active.
        for (int i = 0; i < engineCrowd->getAgentCount(); ++i) {
            const dtCrowdAgent* a = engineCrowd->getAgent(i);
            if (a->active) index.push_back(crowd->addAgent(a->npos, &a->params));
        }
        extents[0] = s.queryExtents.x;
        extents[1] = s.queryExtents.y;
        extents[2] = s.queryExtents.z;
    }
    // The navigation mesh is borrowed from the arena and is not freed here, so this object must go
    // before the arena does.
    ~RawCrowd() {
        dtFreeNavMeshQuery(query);
        dtFreeCrowd(crowd);
    }
    void headFor(const std::vector<Vec3>& ends) {
        for (std::size_t i = 0; i < index.size(); ++i) {
            const float target[3] = {ends[i].x, ends[i].y, ends[i].z};
            dtPolyRef ref = 0;
            float onMesh[3];
            // A move request needs a polygon and a point on it, so the target is first snapped to
            // the mesh within extents. If nothing is found ref stays 0, and the crowd refuses the
            // request.
            query->findNearestPoly(target, extents, crowd->getFilter(0), &ref, onMesh);
            crowd->requestMoveTarget(index[i], ref, onMesh);
        }
    }
};

// Each iteration still builds a whole arena, which supplies the mesh, agents and settings; its own
// navigation is never stepped here.
void rawCrowdUpdate(benchmark::State& state, int count) {
    for (auto _ : state) {
        state.PauseTiming();
        auto arena = std::make_unique<Arena>(count);
        auto raw = std::make_unique<RawCrowd>(arena->navigation);
        raw->headFor(arena->ends[1]);
        state.ResumeTiming();
        for (int frame = 1; frame <= kFrames; ++frame) {
            if (frame == kTurnFrames) raw->headFor(arena->ends[0]);
            raw->crowd->update(kDt, nullptr);
        }
        state.PauseTiming();
        // raw goes first, as its crowd and query still point at the arena's mesh.
        raw.reset();
        arena.reset();
        state.ResumeTiming();
    }
    perStep(state);
}

// 32 agents make two full rows of 16, one at each end, walking toward each other.
void BM_NavigationStep32(benchmark::State& state) { navigationStep(state, 32); }
void BM_RawCrowdUpdate32(benchmark::State& state) { rawCrowdUpdate(state, 32); }
// What 300 chasing zombies would ask of the step alone.
void BM_NavigationStep300(benchmark::State& state) { navigationStep(state, 300); }
BENCHMARK(BM_NavigationStep32);
BENCHMARK(BM_RawCrowdUpdate32);
BENCHMARK(BM_NavigationStep300);

const bool stepGoal =
    bench::goal({"navigation step vs raw crowd update, 32 agents", "BM_NavigationStep32", "BM_RawCrowdUpdate32", 1.05});

}  // namespace
