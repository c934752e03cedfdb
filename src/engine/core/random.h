// The engine's one seeded random generator (xoshiro128**, seeded by splitmix64).
// Same seed and same calls give the same numbers on every machine.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint32_t nextU32();
    // Integer in [a, b); a when b <= a.
    int range(int a, int b);
    // Float in [a, b], both ends included.
    float range(float a, float b);
    // Float in [0, 1], both ends included.
    float value();
    // Uniform in the unit ball's volume.
    Vec3 pointInUnitSphere();
    Vec3 pointOnUnitSphere();
    Vec2 pointInUnitCircle();
    Quat rotation();

private:
    std::uint32_t s_[4];
};

}  // namespace eng
