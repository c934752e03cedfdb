/*
 * Turns a tracer along its flight and delivers a hit's damage and push, the steps that need
 * nothing of the bullet's own type.
 */
#include "combat/bullet_flight.h"

#include "game/damage.h"

namespace bullet_flight {

void faceAlong(const eng::Handle<eng::SceneObject>& tracer, const Stretch& s) {
    if (tracer && s.distance > 0) tracer->transform().setRotation(eng::Quat::lookRotation(s.dir));
}

bool strike(const eng::RayHit& hit, eng::Vec3 dir, float damage, float impactForce) {
    hit.object().send(msg::ApplyDamage, damage, eng::Reach::Upward, eng::Receiver::Optional);
    eng::RigidBody* body = hit.rigidBody();
    if (!body) return false;
    // With impactForce 8 and dir (0, 0, 1) the force is (0, 2, 8).
    body->addForceAtPosition(dir * impactForce + eng::Vec3{0, impactForce / 4, 0}, hit.point);
    return true;
}

}  // namespace bullet_flight
