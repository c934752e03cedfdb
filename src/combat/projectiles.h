// Small projectile pieces beside the bullets: the contact-damage projectile,
// the self-removing stub, and the ray-and-hit record.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/damage.h"

// A launched projectile that damages what it touches by name: on a
// collision with an object named `DamageTargetName` it sends "ApplyDamage"
// (a uniform random float in [minDamage, maxDamage]) to that object only,
// no receiver required. Any collision removes the root of its hierarchy.
class LauncherNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float minDamage = 30;
    float maxDamage = 40;
    std::string DamageTargetName{objname::PlayerController};

    void onCollisionEnter(const eng::Collision& c) override;
};

// Removes its object 0.05 s after its first frame.
class Bullet : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    void onFirstFrame() override;
};

// A ray (origin and direction).
struct Ray {
    eng::Vec3 origin;
    eng::Vec3 direction;
};

// A ray and what it hit, copied in together; the orb shooter's payload.
struct RayAndHit {
    Ray ray;
    eng::RayHit hit;
    RayAndHit(const Ray& r, const eng::RayHit& h) : ray(r), hit(h) {}
};
