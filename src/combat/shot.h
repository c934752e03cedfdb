// Firing a projectile: the firearm and the sentry gun spawn a bullet template
// at the muzzle, oriented along the shot, and hand it its ballistics at once
// through "SetUp" (upward from the new bullet, receiver required). Each kind
// of projectile takes its own set-up struct; one of another kind reaches no
// one and is logged.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/damage.h"

namespace eng {
class Engine;
class SceneObject;
class Template;
}  // namespace eng

// What BulletSimpleNew reads.
struct SimpleBulletSetUp {
    static constexpr const char* payloadName = "SimpleBulletSetUp";
    float damage = 0;
    float impactForce = 0;
    float spread = 0;
    float speed = 0;
    bool operator==(const SimpleBulletSetUp&) const = default;
};

// What BulletNew reads; a gravity of exactly 0 makes the bullet derive its
// own from the speed.
struct BulletSetUp {
    static constexpr const char* payloadName = "BulletSetUp";
    float damage = 0;
    float impactForce = 0;
    float maxHits = 0;  // the penetration budget
    float gravity = 0;
    float spread = 0;
    float speed = 0;
    // The firearm's penetration range, handed on as it is set; the bullet does not read it.
    float startPenetrationRange = 0;
    float endPenetrationRange = 0;
    bool operator==(const BulletSetUp&) const = default;
};

// What the homing rocket reads.
struct RocketSetUp {
    static constexpr const char* payloadName = "RocketSetUp";
    float damage = 0;
    float speed = 0;
    bool operator==(const RocketSetUp&) const = default;
};

template <class T>
concept ProjectileSetUp =
    std::same_as<T, SimpleBulletSetUp> || std::same_as<T, BulletSetUp> || std::same_as<T, RocketSetUp>;

namespace msg {
// "SetUp" typed by the projectile it sets up.
template <ProjectileSetUp T>
inline const eng::Message<T> ShotSetUp{SetUp};
}  // namespace msg

// Spawns `bullet` at the pose and sends it "SetUp" with `setUp`; returns the new object.
template <ProjectileSetUp T>
eng::SceneObject& fireBullet(eng::Engine& engine, const eng::Template& bullet, eng::Vec3 position, eng::Quat rotation,
                             const T& setUp);
