// One frame of the ballistic flight the sticky grenade and the C4 charge fly
// by rays instead of by the physics world: the position for this frame is
// the last one plus (velocity + drift) × frame time, and a ray along the
// stretch, against the flier's mask, stops it at the first thing it meets.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace eng {
class Engine;
class Transform;
}  // namespace eng

namespace ray_flight {

// Advances `newPos` and casts along the stretch from `oldPos`; on a hit
// `newPos` is the hit point and true is returned.
bool advance(eng::Engine& e, eng::Vec3 velocity, eng::Vec3 direction, eng::Vec3& newPos, eng::Vec3 oldPos,
             eng::LayerMask mask, eng::RayHit& hit);
// Ends the frame: `oldPos` := where the flier is, the flier moves to
// `newPos`, gravity bends the velocity.
void land(eng::Engine& e, eng::Transform& flier, eng::Vec3& velocity, eng::Vec3 newPos, eng::Vec3& oldPos,
          float gravity);
// A fresh object at `point` with `rotation`, under `parent`, nudged `lift` along `normal`.
eng::Transform& anchorAt(eng::Engine& e, eng::Transform& parent, eng::Vec3 point, eng::Quat rotation, eng::Vec3 normal,
                         float lift);

}  // namespace ray_flight
