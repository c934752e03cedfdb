// Firing a projectile: the firearm and the sentry gun spawn a bullet template
// at the muzzle, oriented along the shot, and hand it its ballistics at once
// through "SetUp" (upward from the new bullet, receiver required).
#pragma once

#include <array>
#include <span>

#include "engine/math.h"

namespace eng {
class Engine;
class SceneObject;
class Template;
}  // namespace eng

// The "SetUp" array that BulletSimpleNew reads.
inline std::array<float, 4> simpleBulletSetUp(float damage, float impactForce, float spread, float speed) {
    return {damage, impactForce, spread, speed};
}

// The "SetUp" array that BulletNew reads; a gravity of exactly 0 makes the
// bullet derive its own from the speed. Elements 6 and 7 are not read.
inline std::array<float, 8> bulletSetUp(float damage, float impactForce, float maxHits, float gravity, float spread,
                                        float speed) {
    return {damage, impactForce, maxHits, gravity, spread, speed, 0, 0};
}

// Spawns `bullet` at the pose and sends it "SetUp" with `setUp`; returns the new object.
eng::SceneObject& fireBullet(eng::Engine& engine, const eng::Template& bullet, eng::Vec3 position, eng::Quat rotation,
                             std::span<const float> setUp);
