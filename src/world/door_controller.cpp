/*
 * Copies a door's bools to its animator each physics step and reads the animator's state tags back
 * before the bools may change, so the two sides take turns. The trigger part flips the bools of
 * the controller two levels up, not its own. DoorSound stands apart: it is reached by message name
 * and touches only the sound emitter.
 */
#include "world/door_controller.h"

#include "engine/core/input.h"
#include "engine/media/audio.h"
#include "engine/media/state_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/hud_manager.h"
#include "game/damage.h"

namespace {
const eng::Name kBreakDoorForward{"breakDoorForward"};
const eng::Name kBreakDoorBackward{"breakDoorBackward"};
const eng::Name kClosedDoor{"closedDoor"};
const eng::Name kClosedAtRest{"0"};
const eng::Name kOpenAtRest{"2"};
const eng::Name kDoorSound{"DoorSound"};
}  // namespace

void DoorController::answers(eng::AnswerTable& t) { t.on<&DoorController::DoorSound>(kDoorSound); }

void DoorController::onFirstFrame() {
    _animator = getComponent<eng::AnimationStateController>();
    // The default is false, and with both bools false neither branch in onTriggerStay could match,
    // so the door would never react to E.
    closedDoor = true;
}

void DoorController::onPhysicsStep() {
    eng::AnimationStateController* animator = _animator.get();
    if (!animator) return;
    animator->setBool(kBreakDoorForward, breakDoorForward);
    animator->setBool(kBreakDoorBackward, breakDoorBackward);
    animator->setBool(kClosedDoor, closedDoor);
}

void DoorController::onTriggerStay(eng::Collider& other) {
    // Searched again on each call until a display is found; without one the door still works and
    // only the hint is left out.
    if (!hud_)
        if (eng::SceneObject* o = engine().findObject("HUDManager")) hud_ = o->getComponent<HUDManager>();
    const bool player = other.object().hasTag(tag::Player);
    if (HUDManager* hud = hud_.get()) hud->ShowInfo = player;
    if (!player || !engine().input().key(eng::Key::E)) return;

    // Trigger volume, frame, door: a missing parent, or a grandparent without a controller, makes
    // E do nothing.
    eng::Transform* frame = transform().parent();
    eng::Transform* doorObject = frame ? frame->parent() : nullptr;
    DoorController* door = doorObject ? doorObject->object().getComponent<DoorController>() : nullptr;
    if (!door) return;
    eng::AnimationStateController* animator = door->_animator.get();
    if (!animator) return;
    // Both the bool and the tag must agree. After opening starts, closedDoor is false while the
    // animator may still show "0": the first test fails on the bool, the second on the tag, so a
    // held E waits. Once "2" is reached with E still down, the door starts to close.
    if (door->closedDoor && animator->hasTag(kClosedAtRest)) {
        door->closedDoor = false;
        door->breakDoorForward = true;
    } else if (door->breakDoorForward && animator->hasTag(kOpenAtRest)) {
        door->breakDoorForward = false;
        door->closedDoor = true;
    }
}

void DoorController::DoorSound() {
    const eng::SoundEmitter* emitter = getComponent<eng::SoundEmitter>();
    if (emitter && !emitter->isPlaying()) startRoutine(playDoorSound(), kDoorSound);
}

eng::Routine DoorController::playDoorSound() {
    // Relies on DoorSound having found an emitter before starting the routine.
    eng::SoundEmitter* emitter = getComponent<eng::SoundEmitter>();
    emitter->clip = doorBreak;
    emitter->play();
    co_await eng::seconds(doorBreak ? doorBreak->length : 0.f);
    // Looked up afresh because the emitter may have gone during the wait; the pointer from before
    // it is not reused.
    if (eng::SoundEmitter* still = getComponent<eng::SoundEmitter>()) still->stop();
}

void DoorController::fields(eng::FieldTable& t) {
    t.field<&DoorController::_animator>("_animator");
    t.field<&DoorController::breakDoorForward>("breakDoorForward");
    t.field<&DoorController::breakDoorBackward>("breakDoorBackward");
    t.field<&DoorController::closedDoor>("closedDoor");
    t.field<&DoorController::doorBreak>("doorBreak");
}
