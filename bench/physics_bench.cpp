// A layer-masked ray cast through the engine against Bullet's own closest-hit
// ray test, on the same world of 10,000 static boxes, with the heap
// allocations each engine query makes (operator new and Bullet's allocator,
// counted for the whole binary by the hooks below).
// GCC takes the malloc inside the counting operator new for a mismatch with delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "allocations.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "ratio.h"

using namespace eng;

namespace {
std::size_t gAllocations = 0;

void* counted(std::size_t n) {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* bulletAlloc(std::size_t n) { return counted(n); }
void bulletFree(void* p) { std::free(p); }
[[maybe_unused]] const bool kBulletCounted = (btAlignedAllocSetCustom(bulletAlloc, bulletFree), true);
}  // namespace

std::size_t bench::allocations() { return gAllocations; }

void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kRays = 1024;
constexpr float kReach = 300;
// Every layer but the one that ignores rays; no box is on it, so both sides find the same hits.
constexpr LayerMask kMask = kDefaultQueryLayers;

struct Ray {
    Vec3 origin, direction;
};

// A 100 x 100 field of boxes of assorted sizes and layers, and rays that
// cross it at low angles, so each one passes many boxes before it hits.
struct Field {
    Engine engine;
    std::vector<Ray> rays;

    Field() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < 100; ++i)
            for (int j = 0; j < 100; ++j) {
                SceneObject& o = engine.createObject("Box");
                o.transform().setPosition({4.f * float(i) - 200, 2 * unit(rng), 4.f * float(j) - 200});
                o.transform().setEulerAngles({0, 90 * unit(rng), 0});
                o.setLayer((i + j) % 2 ? 0 : 9);
                o.addComponent<BoxCollider>().setSize(
                    {0.5f + 2 * unit(rng), 0.5f + 3 * unit(rng), 0.5f + 2 * unit(rng)});
            }
        for (int k = 0; k < kRays; ++k) {
            // Above every box, so no ray starts inside one.
            const Vec3 origin{400 * unit(rng) - 200, 4 + 2 * unit(rng), 400 * unit(rng) - 200};
            const float yaw = 360 * unit(rng) * kDeg2Rad;
            rays.push_back({origin, Vec3{std::sin(yaw), -0.01f - 0.03f * unit(rng), std::cos(yaw)}.normalized()});
        }
        engine.frame(0.02f);
    }

    btCollisionWorld& bullet() { return static_cast<World&>(engine.part<eng::Physics>()).dynamicsWorld(); }

    // Bullet's closest hit on the same world, with the engine's ray flags.
    const btCollisionObject* raw(const Ray& r) {
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.direction * kReach);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = kRayTestFlags;
        bullet().rayTest(from, to, cb);
        return cb.m_collisionObject;
    }

    bool engineRay(const Ray& r, RayHit& hit) {
        return engine.part<eng::Physics>().raycast(r.origin, r.direction, kReach, hit, kMask);
    }
};

Field& field() {
    static Field f;
    static const bool checked = [] {
        int hits = 0;
        for (const Ray& r : f.rays) {
            RayHit hit;
            const bool got = f.engineRay(r, hit);
            const btCollisionObject* o = f.raw(r);
            if (got != (o != nullptr) || (got && o->getUserPointer() != hit.collider)) {
                std::fprintf(stderr, "engine and Bullet disagree on a ray\n");
                std::abort();
            }
            hits += got;
        }
        std::fprintf(stderr, "rays: %d of %d hit\n", hits, kRays);
        return true;
    }();
    (void)checked;
    return f;
}

void RayCastEngine(benchmark::State& state) {
    Field& f = field();
    std::size_t i = 0, hits = 0;
    RayHit hit;
    const std::size_t before = gAllocations;
    for (auto _ : state) {
        hits += f.engineRay(f.rays[i++ % kRays], hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_query"] = double(gAllocations - before) / double(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

void RayCastBullet(benchmark::State& state) {
    Field& f = field();
    std::size_t i = 0, hits = 0;
    const std::size_t before = gAllocations;
    for (auto _ : state) {
        const btCollisionObject* o = f.raw(f.rays[i++ % kRays]);
        benchmark::DoNotOptimize(o);
        hits += o != nullptr;
    }
    state.counters["allocs_per_query"] = double(gAllocations - before) / double(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}

BENCHMARK(RayCastEngine);
BENCHMARK(RayCastBullet);
[[maybe_unused]] const bool kRayGoal =
    bench::goal({"masked engine ray over raw Bullet ray", "RayCastEngine", "RayCastBullet", 1.1});

}  // namespace
