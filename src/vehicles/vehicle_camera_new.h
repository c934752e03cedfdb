// The chase camera of a vehicle, placed after every frame once the vehicle
// has moved: `targetHeight` above the target, `targetRight` to its side and
// `distance` − `distmod` back along the view. Holding mouse button 2 orbits
// with the look axes (a fixed 0.02 step per frame); otherwise, in follow
// mode (after releasing button 1; releasing button 0 ends it), the yaw
// swings back behind the target's heading. The scroll axis zooms within
// [`minDistance`, `maxDistance`]; the pitch stays within its limits.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

class VehicleCameraNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::SceneObject> target;
    eng::Transform* myTransform = nullptr;
    float targetHeight = 0;
    float targetRight = 0;
    float distance = 0;
    bool prevButtonRight = false;
    float maxDistance = 0, minDistance = 0;
    float xSpeed = 0, ySpeed = 0;
    float yMinLimit = 0, yMaxLimit = 0;
    float zoomRate = 0;
    float rotationDampening = 0;
    float x = 0, y = 0;
    float distmod = 0;

    // Wrapped once into [−360, 360], then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void onFirstFrame() override;
    void onAfterFrame() override;
};
