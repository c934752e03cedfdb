#include "player/foot_steps_controller.h"

#include "engine/audio.h"
#include "engine/engine.h"

eng::Routine FootStepsController::JumpLand() {
    if (auto* emitter = getComponent<eng::SoundEmitter>(); emitter && landSound)
        emitter->playOneShot(landSound, landVolume);
    co_return;
}
