/*
 * Drives the sound emitter from the mover's vertical speed through one smoothed value, `vol`,
 * which keeps its value while the time scale is not 1.
 */
#include "flow/volume_controller_new.h"

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void VolumeControllerNew::onFirstFrame() { emitter_ = getComponent<eng::SoundEmitter>(); }

void VolumeControllerNew::onFrame() {
    eng::SoundEmitter* emitter = emitter_.get();
    const eng::Time& time = engine().time();
    if (time.timeScale != 1) {
        if (emitter) emitter->pitch = time.timeScale;
        return;
    }
    if (const eng::CharacterMover* mover = controller.get()) {
        const float vy = mover->velocity().y;
        // With frames of 0.02 s a fast fall takes `vol` from 0 to 0.04 and then 0.0784; at a speed
        // of exactly 5 or less, each such frame removes a tenth of it.
        vol = vy < -5 || vy > 5 ? eng::lerp(vol, 1.f, time.deltaTime * 2) : eng::lerp(vol, 0.f, time.deltaTime * 5);
    }
    if (!emitter) return;
    emitter->volume = vol + 0.25f;
    emitter->pitch = vol + 1;
}

void VolumeControllerNew::fields(eng::FieldTable& t) {
    t.field<&VolumeControllerNew::vol>("vol");
    t.field<&VolumeControllerNew::controller>("controller");
}
