/*
 * Polls for the middle mouse key every frame and, on a press, switches the global time scale,
 * pitches the existing emitters to it and then plays the matching cue.
 */
#include "player/slow_motion_new.h"

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
constexpr float kSlowScale = 0.3f;
constexpr float kNormalStep = 0.02f;
}  // namespace

void SlowMotionNew::onFrame() {
    if (!engine().input().keyDown(eng::Key::Mouse2)) return;
    eng::Time& time = engine().time();
    if (time.timeScale == 1) {
        time.timeScale = kSlowScale;
    } else {
        time.timeScale = 1;
        time.fixedDeltaTime = time.timeScale * kNormalStep;
    }
    for (eng::SoundEmitter* emitter : engine().findComponents<eng::SoundEmitter>()) emitter->pitch = time.timeScale;
    // Comes after the pitch loop, so the emitter made for the cue is not caught by it and keeps
    // pitch 1.
    PlayAudioClip(time.timeScale != 1 ? slowMoIn : slowMoOut, transform().position(), 1);
}

eng::SoundEmitter* SlowMotionNew::PlayAudioClip(const eng::SoundClipRef& clip, eng::Vec3 position, float volume) {
    return eng::playClipAt(engine(), clip, position, volume, 1);
}

void SlowMotionNew::fields(eng::FieldTable& t) {
    t.field<&SlowMotionNew::slowMoIn>("slowMoIn");
    t.field<&SlowMotionNew::slowMoOut>("slowMoOut");
}
