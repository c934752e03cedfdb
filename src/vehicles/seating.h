// Putting the player into a vehicle and back out, as every boarding
// component does it: the player faces the vehicle's heading, upright.
#pragma once

#include "engine/core/math.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

namespace seating {

// Turns the (inactive) player to (0, `yaw`, 0), puts it at `at` and parents it to `cabin`.
void placeAboard(eng::SceneObject& player, float yaw, eng::Vec3 at, eng::Transform& cabin);
// Unparents the player, turns it to (0, `yaw`, 0), puts it at `at` and activates it.
void unseat(eng::SceneObject& player, float yaw, eng::Vec3 at);
// The yaw of a transform's world rotation, degrees.
float yawOf(const eng::Transform& t);

}  // namespace seating
