/*
 * Plays the landing sound as a routine that finishes in a single step, without waiting a frame.
 */
#include "player/foot_steps_controller.h"

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

eng::Routine FootStepsController::JumpLand() {
    if (auto* emitter = getComponent<eng::SoundEmitter>(); emitter && landSound)
        emitter->playOneShot(landSound, landVolume);
    // Makes this function a coroutine; without it the body would have to return a Routine itself.
    co_return;
}

void FootStepsController::fields(eng::FieldTable& t) {
    t.field<&FootStepsController::landSound>("landSound");
    t.field<&FootStepsController::landVolume>("landVolume");
}
