/*
 * Turns look and strafe input into target angles for a weapon pivot and eases the pivot's rotation
 * toward them. Both components work the same way: `onFrame` reads the axes, builds a target and
 * hands it to `pivot_ease::rotation`, while `fields` exposes the tuning values.
 */
#include "weapons/tilt_weapon.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/pivot_ease.h"

namespace {
const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kHorizontal{"Horizontal"}, kAim{"Fire2"};
}

void TiltWeapon2New::onFrame() {
    const eng::Input& input = engine().input();
    const float rate = smooth * engine().time().deltaTime;
    // Mouse X at 0.5 with a `tiltAngle` of 5 gives -2.5 degrees, used for yaw and roll alike.
    const float turn = on ? -input.axis(kMouseX) * tiltAngle : 0.f;
    const float pitch = on ? input.axis(kMouseY) * tiltAngle : 0.f;
    pivot_ease::rotation(transform(), {0, turn, turn}, rate);
    // This second ease starts from the rotation the first one left, so the two targets share the
    // pivot within one frame.
    pivot_ease::rotation(transform(), {pitch, 0, 0}, rate);
}

void TiltWeaponSidewaysNew::onFrame() {
    const eng::Input& input = engine().input();
    const float roll = input.button(kAim) ? 0.f : -input.axis(kHorizontal) * tiltAngle;
    pivot_ease::rotation(transform(), {0, 0, roll}, smooth * engine().time().deltaTime);
}

void TiltWeapon2New::fields(eng::FieldTable& t) {
    t.field<&TiltWeapon2New::smooth>("smooth");
    t.field<&TiltWeapon2New::tiltAngle>("tiltAngle");
    t.field<&TiltWeapon2New::on>("on");
}

void TiltWeaponSidewaysNew::fields(eng::FieldTable& t) {
    t.field<&TiltWeaponSidewaysNew::smooth>("smooth");
    t.field<&TiltWeaponSidewaysNew::tiltAngle>("tiltAngle");
}
