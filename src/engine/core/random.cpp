/*
 * Turns one stream of 32-bit draws into integers, floats, points and rotations. Draws go through
 * nextU32, which advances the four state words, so a changed order of calls changes the results.
 * The shapes are sampled by rejection and use a varying number of draws.
 */
#include "engine/core/random.h"

namespace eng {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    // splitmix64 advances seed by reference, so a and b differ and cannot both be 0; an all-zero
    // state would yield only zeros.
    std::uint64_t a = splitmix64(seed), b = splitmix64(seed);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
}

std::uint32_t Random::nextU32() {
    std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow int. For a = 2, b = 6 the span is 4, and a draw of
    // 0x80000000 gives 2 + 2 = 4.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift keeps the draw to one call and is unbiased enough for spans this small.
    return static_cast<int>(a + static_cast<std::int64_t>((nextU32() * span) >> 32));
}

float Random::value() { return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float a, float b) { return a + (b - a) * value(); }

Vec3 Random::pointInUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z; function arguments would not.
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.sqrLength() <= 1.f) return p;
    }
}

Vec3 Random::pointOnUnitSphere() {
    for (;;) {
        Vec3 p = pointInUnitSphere();
        float l = p.length();
        // Redraws points too near the centre to divide by their length.
        if (l > 1e-3f) return p / l;
    }
}

Vec2 Random::pointInUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.f, 1.f), range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

Quat Random::rotation() {
    for (;;) {
        Quat q{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        float n = dot(q, q);
        if (n > 1e-3f && n <= 1.f) return q.normalized();
    }
}

}  // namespace eng
