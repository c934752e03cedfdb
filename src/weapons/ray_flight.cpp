/*
 * Moves a flier by ray casts and makes the anchor it sticks to. A caller runs advance first and
 * land second in each frame, keeping velocity and both positions between the calls.
 */
#include "weapons/ray_flight.h"

#include "engine/scene/engine.h"

namespace ray_flight {

bool advance(eng::Engine& e, eng::Vec3 velocity, eng::Vec3 direction, eng::Vec3& newPos, eng::Vec3 oldPos,
             eng::LayerMask mask, eng::RayHit& hit) {
    newPos += (velocity + direction) * e.time().deltaTime;
    const eng::Vec3 stretch = newPos - oldPos;
    const float length = stretch.length();
    // The negated test also turns away a NaN length, and a zero length never reaches the division.
    if (!(length > 0) || !e.part<eng::Physics>().raycast(oldPos, stretch / length, length, hit, mask)) return false;
    newPos = hit.point;
    return true;
}

void land(eng::Engine& e, eng::Transform& flier, eng::Vec3& velocity, eng::Vec3 newPos, eng::Vec3& oldPos,
          float gravity) {
    // Taken before the move, so the next ray covers the last step too: with steps of 1 from 0, the
    // second frame casts from 0 to 2.
    oldPos = flier.position();
    flier.setPosition(newPos);
    velocity.y -= gravity * e.time().deltaTime;
}

eng::Transform& anchorAt(eng::Engine& e, eng::Transform& parent, eng::Vec3 point, eng::Quat rotation, eng::Vec3 normal,
                         float lift) {
    eng::SceneObject& anchor = e.createObject("Anchor");
    anchor.transform().setPositionAndRotation(point, rotation);
    anchor.transform().setParent(&parent);
    // Set in world space after parenting, so the parent's scale does not stretch the lift.
    anchor.transform().setPosition(point + normal * lift);
    return anchor.transform();
}

}  // namespace ray_flight
