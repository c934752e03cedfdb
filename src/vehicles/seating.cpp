/*
 * Moves the player in and out of a cabin, passing on only yaw so that a tilted vehicle still
 * leaves it upright.
 */
#include "vehicles/seating.h"

#include "engine/scene/scene_object.h"

namespace seating {

void placeAboard(eng::SceneObject& player, float yaw, eng::Vec3 at, eng::Transform& cabin) {
    player.transform().setPositionAndRotation(at, eng::Quat::euler(0, yaw, 0));
    player.transform().setParent(&cabin);
}

void unseat(eng::SceneObject& player, float yaw, eng::Vec3 at) {
    player.transform().setParent(nullptr);
    player.transform().setPositionAndRotation(at, eng::Quat::euler(0, yaw, 0));
    // Activated last, once the final place and heading are set.
    player.setActive(true);
}

float yawOf(const eng::Transform& t) { return t.eulerAngles().y; }

}  // namespace seating
