/*
 * Drives the horse's CharacterMover once a frame and passes the state on to the animator in the
 * physics step. onFrame stores the input in `_speed`, `_strafe` and `_run`, and onPhysicsStep only
 * copies these, so the two need no further contact. Falling is a second move, made with or without
 * a rider.
 */
#include "vehicles/horse_control.h"

#include "engine/media/state_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
const eng::Name kVertical{"Vertical"}, kHorizontal{"Horizontal"};
const eng::Name kSpeed{"Speed"}, kStrafe{"Strafe"}, kRunning{"Running"};
constexpr float kWalk = 2, kRun = 8;
}  // namespace

void HorseControl::onFirstFrame() {
    _animator = getComponent<eng::AnimationStateController>();
    _charCtrl = getComponent<eng::CharacterMover>();
}

void HorseControl::onFrame() {
    const eng::Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    eng::CharacterMover* horse = _charCtrl.get();
    if (!horse) return;
    eng::CharacterMover& mover = *horse;
    if (canControll) {
        _run = input.key(eng::Key::LeftShift);
        const float v = input.axis(kVertical);
        const float h = input.axis(kHorizontal);
        _speed = v;
        _strafe = h;
        // At `_walkSpeed` 8 and a 0.02 s frame this is 0.16 forward, or 0.08 in the backward
        // branch.
        if (v > 0) mover.move(transform().forward() * (_walkSpeed * dt));
        else if (v < 0) mover.move(-transform().forward() * (_walkSpeed * 0.5f * dt));
        // Turning follows the move, so a new heading first counts in the next frame's step.
        if (h != 0) transform().rotate({0, h * rotationSpeed * dt, 0});
        _walkSpeed = _run ? kRun : kWalk;
    } else {
        _speed = 0;
        _strafe = 0;
    }
    // The fall is scaled by `speed` too: with gravity 10 and 0.02 s frames, `moveDirection.y` goes
    // from 0 to -0.2, and the next move drops 0.2 * 6 * 0.02 = 0.024.
    mover.move(moveDirection * (speed * dt));
    moveDirection.y -= gravity * dt;
}

void HorseControl::onPhysicsStep() {
    eng::AnimationStateController* a = _animator.get();
    if (!a) return;
    a->setFloat(kSpeed, _speed);
    a->setFloat(kStrafe, _strafe);
    a->setBool(kRunning, _run);
}

void HorseControl::fields(eng::FieldTable& t) {
    t.field<&HorseControl::_animator>("_animator");
    t.field<&HorseControl::_charCtrl>("_charCtrl");
    t.field<&HorseControl::moveDirection>("moveDirection");
    t.field<&HorseControl::_run>("_run");
    t.field<&HorseControl::canControll>("canControll");
    t.field<&HorseControl::_speed>("_speed");
    t.field<&HorseControl::_strafe>("_strafe");
    t.field<&HorseControl::_walkSpeed>("_walkSpeed");
    t.field<&HorseControl::rotationSpeed>("rotationSpeed");
    t.field<&HorseControl::gravity>("gravity");
    t.field<&HorseControl::speed>("speed");
    t.field<&HorseControl::backBone>("backBone");
    t.field<&HorseControl::horseSaddle>("horseSaddle");
}
