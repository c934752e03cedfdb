/*
 * Steers two breathing effects from the state of the frame: one component picks the clip to fade
 * to from the right mouse button, the other eases a stored volume and copies it to the sound
 * emitter.
 */
#include "weapons/breath.h"

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/player_controller.h"

namespace {
const eng::Name kIdleAnimation{"IdleAnimation"}, kBreath{"Breath2"};
constexpr float kPantingSpeed = 8;
constexpr float kPantingVolume = 0.075f;
}  // namespace

void AnimationBreath::onAfterFrame() {
    eng::ClipPlayer* clips = getComponent<eng::ClipPlayer>();
    if (!clips) return;
    clips->crossFade(engine().input().key(eng::Key::Mouse1) ? kIdleAnimation : kBreath);
}

void RunBreathNew::onFrame() {
    if (!controller || !codCon) return;
    const float dt = engine().time().deltaTime;
    // At 60 frames a second dt / 5 closes about 0.33% of the gap to the target, so the panting
    // takes some 5 s to cover most of it; the fade, at dt * 0.5, takes about 2 s. Standing in the
    // air counts as not running.
    if (controller->velocity().length() > kPantingSpeed && codCon->grounded)
        vol = eng::lerp(vol, kPantingVolume, dt / 5);
    else vol = eng::lerp(vol, 0.f, dt * 0.5f);
    // The volume goes on easing without an emitter, so one that appears later picks up the current
    // value.
    if (eng::SoundEmitter* voice = getComponent<eng::SoundEmitter>()) voice->volume = vol;
}

void AnimationBreath::fields(eng::FieldTable&) {}

void RunBreathNew::fields(eng::FieldTable& t) {
    t.field<&RunBreathNew::vol>("vol");
    t.field<&RunBreathNew::controller>("controller");
    t.field<&RunBreathNew::codCon>("codCon");
}
