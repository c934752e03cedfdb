/*
 * Turns look input and weapon kick into a local rotation built on the one stored on the first
 * frame. Each frame first derives sensitivity and pitch limits from the stance, then runs the turn
 * for the chosen mode, copies the first camera's rotation to the second cameras, and last ages the
 * kick. The turn methods share rotationX and rotationY as the accumulated angles and rely on the
 * sensitivity and limits set just before them.
 */
#include "player/mouse_look_new.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/camera.h"
#include "player/look_sensitivity.h"
#include "player/player_controller.h"
#include "player/screen_lock.h"

namespace {
const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"};
// Prone easing targets (Euler x: negative looks up) and their rates per second.
constexpr float kProneUpTarget = -35, kProneUpRate = 5;
constexpr float kProneDownTarget = 15, kProneDownRate = 4;
}  // namespace

// With limits of ±360, 370 becomes 10, the same heading, so turning can go on without a stop. Only
// one turn is removed: 800 becomes 440 and is then clamped to 360.
float MouseLookNew::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return eng::clamp(angle, min, max);
}

void freezeBodyRotation(eng::SceneObject& object) {
    if (auto* body = object.getComponent<eng::RigidBody>()) body->setFreezeRotation(true);
}

void MouseLookNew::onFirstFrame() {
    freezeBodyRotation(object());
    // A holder assigned beforehand is kept; the search is the fallback.
    if (!HUD) HUD = engine().findComponent<LookSensitivity>();
    originalRotation = transform().localRotation();
}

void MouseLookNew::onFrame() {
    if (!ScreenLocker::ScreenLock::lockCursor()) return;
    if (!controllerScript || !HUD || !FirstCamera) return;

    const eng::Time& time = engine().time();
    // Stances 0 and 1 share the normal limits and 2 is prone. Any other value leaves the last
    // sensitivity and limits in force.
    const int stance = controllerScript->state;
    if (stance == 0 || stance == 1) {
        sensitivity = HUD->sensitivity * time.timeScale;
        minimumY = normalMinimumY;
        maximumY = normalMaximumY;
    } else if (stance == 2) {
        // A user setting of 2, prone at half time scale, gives 2 * 0.5 * 0.5 = 0.5. At time scale
        // 0 the product is 0, so input turns nothing.
        sensitivity = HUD->sensitivity * 0.5f * time.timeScale;
        minimumY = proneMinimumY;
        maximumY = proneMaximumY;
    }

    const float dt = time.deltaTime;
    const float fov = FirstCamera->fieldOfView;
    // A paused frame holds the kick for when time runs again.
    const bool timePasses = dt > 0;
    const float kickX = timePasses ? offsetX : 0.f;
    const float kickY = timePasses ? offsetY : 0.f;
    const eng::Input& input = engine().input();
    switch (axes) {
        case RotationAxes::MouseX: turnYaw(input.axis(kMouseX), fov, kickX); break;
        case RotationAxes::MouseY: turnPitch(input.axis(kMouseY), fov, kickY, stance == 2, dt); break;
        case RotationAxes::MouseXAndY: turnBoth(input.axis(kMouseX), input.axis(kMouseY), fov, kickX, kickY); break;
    }
    // Read after the turn, so that when this look turns the first camera itself, the second
    // cameras show the same frame's view.
    const eng::Quat view = FirstCamera->transform().localRotation();
    for (const eng::Handle<eng::Camera>& camera : SecondCamera)
        if (camera) camera->transform().setLocalRotation(view);

    // The kick was already applied above, so the first shrinking frame still turns by the full
    // offset. With kickTime 0.03 and 0.02 s frames, two frames count down to -0.01 and the third
    // starts the decay.
    if (kickTime >= 0) kickTime -= dt;
    else decayKick(dt);
}

void MouseLookNew::turnYaw(float input, float fov, float kick) {
    // A narrower view turns less: input 0.5 at sensitivity 2 gives 2 degrees at a field of view of
    // 60 and 1 degree at 30. The kick is added in whole degrees, with or without input.
    rotationX += kick + fov * (input * sensitivity / 30);
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    transform().setLocalRotation(originalRotation * eng::Quat::angleAxis(rotationX, eng::Vec3::up()));
}

void MouseLookNew::turnPitch(float input, float fov, float kick, bool prone, float dt) {
    eng::Transform& t = transform();
    // Going prone while looking beyond the prone limits would snap the view if it were just
    // clamped. These two branches ease it back instead, ignoring input and kick meanwhile. Their
    // targets, pitch 35 and -15, lie inside the default limits of 40 and -20, so the easing ends
    // and normal turning resumes.
    if (prone && rotationY > proneMaximumY) {
        t.setLocalRotation(eng::slerp(t.localRotation(), eng::Quat::euler(kProneUpTarget, 0, 0), dt * kProneUpRate));
        // Reads the pitch back from the eased pose so that the next frame's test sees progress. An
        // upward view is taken as Euler x counted down from 360: 310 becomes pitch 50.
        rotationY = 360 - t.eulerAngles().x;
    } else if (prone && rotationY < proneMinimumY) {
        t.setLocalRotation(
            eng::slerp(t.localRotation(), eng::Quat::euler(kProneDownTarget, 0, 0), dt * kProneDownRate));
        // A downward view has a small positive Euler x, so 50 becomes pitch -50.
        rotationY = -t.eulerAngles().x;
    } else {
        // Dividing by 60 makes pitch half as quick as yaw in turnYaw for the same input; turnBoth
        // uses 30 for both axes.
        rotationY += kick + fov * (input * sensitivity / 60);
        rotationY = ClampAngle(rotationY, minimumY, maximumY);
        t.setLocalRotation(originalRotation * eng::Quat::angleAxis(rotationY, eng::Vec3::left()));
    }
}

void MouseLookNew::turnBoth(float inputX, float inputY, float fov, float kickX, float kickY) {
    // Here the kick scales the input: without input there is no kick.
    rotationX += (inputX * sensitivity / 30) * (fov + kickX);
    // At input 1, sensitivity 2 and field of view 60, a kick of 3 raises the step from 4 to 4.2
    // degrees.
    rotationY += (inputY * sensitivity / 30) * (fov + kickY);
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // Pitch is applied within the yawed frame, which keeps the view from rolling relative to the
    // stored rotation.
    transform().setLocalRotation(originalRotation * eng::Quat::angleAxis(rotationX, eng::Vec3::up()) *
                                 eng::Quat::angleAxis(rotationY, eng::Vec3::left()));
}

void MouseLookNew::decayKick(float dt) {
    // The velocity is local and starts from the offset each frame, so nothing carries over. An
    // offset of 1 at a 0.02 s frame shrinks to 3.02 / 6.8, about 0.44.
    float velocity = offsetY;
    offsetY = eng::smoothDamp(offsetY, 0.f, velocity, dt, dt);
    velocity = offsetX;
    offsetX = eng::smoothDamp(offsetX, 0.f, velocity, dt, dt);
}

void MouseLookNew::fields(eng::FieldTable& t) {
    t.field<&MouseLookNew::axes>("axes");
    t.field<&MouseLookNew::sensitivity>("sensitivity");
    t.field<&MouseLookNew::savedSensitivity>("savedSensitivity");
    t.field<&MouseLookNew::minimumX>("minimumX");
    t.field<&MouseLookNew::maximumX>("maximumX");
    t.field<&MouseLookNew::minimumY>("minimumY");
    t.field<&MouseLookNew::maximumY>("maximumY");
    t.field<&MouseLookNew::normalMinimumY>("normalMinimumY");
    t.field<&MouseLookNew::normalMaximumY>("normalMaximumY");
    t.field<&MouseLookNew::proneMinimumY>("proneMinimumY");
    t.field<&MouseLookNew::proneMaximumY>("proneMaximumY");
    t.field<&MouseLookNew::rotationX>("rotationX");
    t.field<&MouseLookNew::rotationY>("rotationY");
    t.field<&MouseLookNew::offsetX>("offsetX");
    t.field<&MouseLookNew::offsetY>("offsetY");
    t.field<&MouseLookNew::kickTime>("kickTime");
    t.field<&MouseLookNew::FirstCamera>("FirstCamera");
    t.field<&MouseLookNew::SecondCamera>("SecondCamera");
    t.field<&MouseLookNew::HUD>("HUD");
    t.field<&MouseLookNew::controllerScript>("controllerScript");
    t.field<&MouseLookNew::originalRotation>("originalRotation");
}
