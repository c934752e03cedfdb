// One frame's easing of a view-motion pivot's local pose toward a target:
// a clamped lerp of the position and a slerp of the rotation by `t`.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"

namespace pivot_ease {

inline void position(eng::Transform& pivot, eng::Vec3 target, float t) {
    pivot.setLocalPosition(eng::lerp(pivot.localPosition(), target, t));
}

inline void rotation(eng::Transform& pivot, eng::Vec3 targetEuler, float t) {
    pivot.setLocalRotation(eng::slerp(pivot.localRotation(), eng::Quat::euler(targetEuler), t));
}

}  // namespace pivot_ease
