/*
 * Orbits a camera around `target`, keeping yaw in `x`, pitch in `y` and range in `distance` from
 * frame to frame. Each pass updates these three from the mouse or from the target's heading,
 * limits pitch and range, and only then builds rotation and position from them.
 */
#include "vehicles/vehicle_camera_new.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/mouse_look_new.h"

namespace {
const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kScroll{"Mouse ScrollWheel"};
constexpr float kOrbitStep = 0.02f;
}  // namespace

float VehicleCameraNew::ClampAngle(float angle, float min, float max) {
    return MouseLookNew::ClampAngle(angle, min, max);
}

void VehicleCameraNew::onFirstFrame() {
    myTransform = &transform();
    const eng::Vec3 angles = myTransform->eulerAngles();
    // The names cross over: `x` is the turn about the y axis, `y` the turn about the x axis.
    x = angles.y;
    y = angles.x;
    // Keeps physics from turning the camera against the rotation set below.
    if (auto* body = getComponent<eng::RigidBody>()) body->setFreezeRotation(true);
}

// Runs after the frame updates, so the camera follows where the target has already moved.
void VehicleCameraNew::onAfterFrame() {
    eng::SceneObject* followed = target.get();
    if (!followed || !myTransform) return;
    const eng::Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    const eng::Transform& t = followed->transform();

    if (input.keyUp(eng::Key::Mouse0)) prevButtonRight = false;
    // Releasing the right button turns following on, releasing the left turns it off, and it stays
    // so between clicks.
    if (input.keyUp(eng::Key::Mouse1)) prevButtonRight = true;

    if (input.key(eng::Key::Mouse2)) {
        x += input.axis(kMouseX) * xSpeed * kOrbitStep;
        y -= input.axis(kMouseY) * ySpeed * kOrbitStep;
    } else if (prevButtonRight) {
        // Closes a fraction of the gap, the short way round: with `rotationDampening` 3 and a 0.02
        // s frame it is 6%, so 350 towards 10 gives 351.2.
        x = eng::lerpAngle(myTransform->eulerAngles().y, t.eulerAngles().y, rotationDampening * dt);
    }

    // The step grows with the range: scroll 0.1 at `zoomRate` 2 takes 10 to 8, but 5 to 4.
    distance -= input.axis(kScroll) * zoomRate * std::abs(distance);
    distance = eng::clamp(distance, minDistance, maxDistance);
    y = ClampAngle(y, yMinLimit, yMaxLimit);

    const eng::Quat rotation = eng::Quat::euler(y, x, 0);
    // Negative because it is subtracted below: `targetHeight` 2 raises the camera by 2, and a
    // positive `targetRight` shifts it right.
    const eng::Vec3 offset = eng::Vec3{0, -targetHeight, 0} - rotation * eng::Vec3::right() * targetRight;
    // `distmod` shortens the range without changing `distance`: 10 with `distmod` 3 places the
    // camera 7 behind.
    const eng::Vec3 position = t.position() - (rotation * eng::Vec3::forward() * (distance - distmod) + offset);
    myTransform->setRotation(rotation);
    myTransform->setPosition(position);
}

void VehicleCameraNew::fields(eng::FieldTable& t) {
    t.field<&VehicleCameraNew::target>("target");
    t.field<&VehicleCameraNew::targetHeight>("targetHeight");
    t.field<&VehicleCameraNew::targetRight>("targetRight");
    t.field<&VehicleCameraNew::distance>("distance");
    t.field<&VehicleCameraNew::prevButtonRight>("prevButtonRight");
    t.field<&VehicleCameraNew::maxDistance>("maxDistance");
    t.field<&VehicleCameraNew::minDistance>("minDistance");
    t.field<&VehicleCameraNew::xSpeed>("xSpeed");
    t.field<&VehicleCameraNew::ySpeed>("ySpeed");
    t.field<&VehicleCameraNew::yMinLimit>("yMinLimit");
    t.field<&VehicleCameraNew::yMaxLimit>("yMaxLimit");
    t.field<&VehicleCameraNew::zoomRate>("zoomRate");
    t.field<&VehicleCameraNew::rotationDampening>("rotationDampening");
    t.field<&VehicleCameraNew::x>("x");
    t.field<&VehicleCameraNew::y>("y");
    t.field<&VehicleCameraNew::distmod>("distmod");
}
