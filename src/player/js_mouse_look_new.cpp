/*
 * Turns its object from the mouse axes in one of three modes while ScreenLock reports the cursor
 * locked. The first frame stores the starting rotation, which the combined mode builds on; the yaw
 * mode adds to the current pose, and the pitch mode rewrites the Euler angles. The angle wrap and
 * the body freeze are shared with MouseLookNew.
 */
#include "player/js_mouse_look_new.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/mouse_look_new.h"
#include "player/screen_lock.h"

namespace {
const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"};
}

float JSmouseLookNew::ClampAngle(float angle, float min, float max) {
    return MouseLookNew::ClampAngle(angle, min, max);
}

void JSmouseLookNew::onFirstFrame() {
    freezeBodyRotation(object());
    originalRotation = transform().localRotation();
}

void JSmouseLookNew::onFrame() {
    // The input service has no cursor of its own; the virtual controls always hold it locked.
    if (!ScreenLocker::ScreenLock::lockCursor()) return;
    const eng::Input& input = engine().input();
    eng::Transform& t = transform();
    switch (axes) {
        // Adds to the current rotation and leaves rotationX untouched, so that field does not hold
        // the yaw in this mode.
        case RotationAxes2::MouseX: t.rotate({0, input.axis(kMouseX) * sensitivityX, 0}, eng::Space::Self); break;
        case RotationAxes2::MouseXandY:
            rotationX = ClampAngle(rotationX + input.axis(kMouseX) * sensitivityX, minimumX, maximumX);
            rotationY = ClampAngle(rotationY + input.axis(kMouseY) * sensitivityY, minimumY, maximumY);
            t.setLocalRotation(originalRotation * eng::Quat::angleAxis(rotationX, eng::Vec3::up()) *
                               eng::Quat::angleAxis(rotationY, eng::Vec3::left()));
            break;
        case RotationAxes2::MouseY:
            // With rotationY 58, input 1.5, sensitivity 2 and a maximum of 60, the sum 61 is cut
            // to 60 and Euler x becomes -60. Limits left at their default 0 pin the pitch at 0.
            rotationY = eng::clamp(rotationY + input.axis(kMouseY) * sensitivityY, minimumY, maximumY);
            t.setLocalEulerAngles({-rotationY, t.localEulerAngles().y, 0});
            break;
    }
}

void JSmouseLookNew::fields(eng::FieldTable& t) {
    t.field<&JSmouseLookNew::axes>("axes");
    t.field<&JSmouseLookNew::sensitivityX>("sensitivityX");
    t.field<&JSmouseLookNew::sensitivityY>("sensitivityY");
    t.field<&JSmouseLookNew::minimumX>("minimumX");
    t.field<&JSmouseLookNew::maximumX>("maximumX");
    t.field<&JSmouseLookNew::minimumY>("minimumY");
    t.field<&JSmouseLookNew::maximumY>("maximumY");
    t.field<&JSmouseLookNew::rotationX>("rotationX");
    t.field<&JSmouseLookNew::rotationY>("rotationY");
    t.field<&JSmouseLookNew::originalRotation>("originalRotation");
}
