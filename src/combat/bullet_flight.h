// The flight both bullets share: aiming at set-up, the stretch flown each
// frame, moving on with gravity, turning the tracer, and what a hit delivers.
// Written against the bullets' public fields (`direction`, `newPos`,
// `oldPos`, `velocity`, `speed`, `spread`, `destroyBulletAfter`).
#pragma once

#include <span>
#include <stdexcept>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"

namespace bullet_flight {

// Set-up: the spread offset (spread·(1 − 2·r1), spread·(1 − 2·r2), 1) in
// world axes, both positions at the muzzle, the muzzle velocity along the
// bullet's forward axis, and its removal when its lifetime is over.
template <class B>
void launch(B& b) {
    eng::Engine& e = b.engine();
    const eng::Transform& t = b.transform();
    const float r1 = e.random().value();
    const float r2 = e.random().value();
    b.direction = t.toWorldDirection({b.spread * (1 - 2 * r1), b.spread * (1 - 2 * r2), 1});
    b.newPos = b.oldPos = t.position();
    b.velocity = t.forward() * b.speed;
    e.destroy(b.object(), b.destroyBulletAfter);
}

// The stretch from `oldPos` to the `newPos` of this frame.
struct Stretch {
    eng::Vec3 dir;  // unit; zero when the bullet did not move
    float distance;
};

// Moves `newPos` on by this frame's flight and measures the stretch.
template <class B>
Stretch advance(B& b) {
    b.newPos += (b.velocity + b.direction) * b.engine().time().deltaTime;
    const eng::Vec3 travel = b.newPos - b.oldPos;
    const float distance = travel.length();
    return {distance > 0 ? travel / distance : eng::Vec3{}, distance};
}

// End of the frame step: the bullet goes to `newPos` and gravity bends its velocity.
template <class B>
void moveOn(B& b, float gravity) {
    b.oldPos = b.transform().position();
    b.transform().setPosition(b.newPos);
    b.velocity.y -= gravity * b.engine().time().deltaTime;
}

// Turns the tracer along the flight; a bullet that did not move has no
// direction, so the tracer keeps its heading.
void faceAlong(const eng::Handle<eng::SceneObject>& tracer, const Stretch& s);

// What every bullet hit delivers: "ApplyDamage" (32-bit float, upward from
// the hit collider, no receiver required), then a push of
// impactForce·dir + (0, impactForce ÷ 4, 0) at the hit point when the
// collider moves with a rigid body. Returns whether it did.
bool strike(const eng::RayHit& hit, eng::Vec3 dir, float damage, float impactForce);

// The pose of an impact object: at the hit point, its up axis along the normal.
inline eng::Quat surfaceRotation(const eng::RayHit& hit) {
    return eng::Quat::fromToRotation(eng::Vec3::up(), hit.normal);
}

}  // namespace bullet_flight
