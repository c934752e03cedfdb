/*
 * Moves and turns a weapon pivot a little behind the player's look. Both components share `trail`
 * for the position offset and ease toward `def` plus that offset, then ease the yaw separately;
 * they differ in where the limits come from and in how frame time enters.
 */
#include "weapons/weapon_on_delay.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/pivot_ease.h"

namespace {
const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kAim{"Fire2"};

// The offset both kinds trail by: against the look, bounded per axis.
eng::Vec3 trail(const eng::Input& input, float perUnit, float bound) {
    // With `perUnit` and `bound` both 0.05, an axis value of 0.4 gives -0.02, and 3 is cut to
    // -0.05.
    return {eng::clamp(-input.axis(kMouseX) * perUnit, -bound, bound),
            eng::clamp(-input.axis(kMouseY) * perUnit, -bound, bound), 0};
}
}  // namespace

// Replaces a `def` set in the editor, so the pivot must already be at its rest position here.
void WeaponOnDelay::onFirstFrame() { def = transform().localPosition(); }

void WeaponOnDelay::onFrame() {
    const eng::Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    // Written anew each frame; as both get the same value, the offset reaches its bound at one
    // unit of input.
    amount = maxAmount = input.button(kAim) ? 0.02f : 0.05f;
    pivot_ease::position(transform(), def + trail(input, amount, maxAmount), smooth * dt);
    // The halving comes after the clamp: with the defaults, input 4 gives 16, cut to 10, so 5
    // degrees.
    const float yaw = on ? eng::clamp(input.axis(kMouseX) * tiltAngle, -maxAngle, maxAngle) * 0.5f : 0.f;
    pivot_ease::rotation(transform(), {0, yaw, 0}, smooth * 0.5f * dt);
}

void WeaponOnDelay2::onFrame() {
    const eng::Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    // Frame time scales the offset but not the bound.
    pivot_ease::position(transform(), def + trail(input, amount * dt, maxAmount), smooth * dt);
    const float yaw = on ? input.axis(kMouseX) * tiltAngle * 0.5f : 0.f;
    pivot_ease::rotation(transform(), {0, yaw, 0}, smooth * dt);
}

void WeaponOnDelay::fields(eng::FieldTable& t) {
    t.field<&WeaponOnDelay::amount>("amount");
    t.field<&WeaponOnDelay::maxAmount>("maxAmount");
    t.field<&WeaponOnDelay::smooth>("smooth");
    t.field<&WeaponOnDelay::def>("def");
    t.field<&WeaponOnDelay::tiltAngle>("tiltAngle");
    t.field<&WeaponOnDelay::maxAngle>("maxAngle");
    t.field<&WeaponOnDelay::on>("on");
}

void WeaponOnDelay2::fields(eng::FieldTable& t) {
    t.field<&WeaponOnDelay2::amount>("amount");
    t.field<&WeaponOnDelay2::maxAmount>("maxAmount");
    t.field<&WeaponOnDelay2::smooth>("smooth");
    t.field<&WeaponOnDelay2::def>("def");
    t.field<&WeaponOnDelay2::tiltAngle>("tiltAngle");
    t.field<&WeaponOnDelay2::on>("on");
}
