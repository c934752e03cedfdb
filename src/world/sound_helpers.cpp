/*
 * Starts sounds on a first frame, a trigger or a collision, mostly with a clip drawn at random.
 * Sounds tied to an object go through its own emitter; the whiz and shell sounds go through
 * PlayAudioClip, which takes a position and follows the time scale. An empty clip list gives an
 * empty reference, so the other steps still run.
 */
#include "world/sound_helpers.h"

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "world/own_emitter.h"
#include "world/random_pick.h"

namespace {
constexpr float kRemoveAfter = 10;
}

// --- PlayAudioNew ----------------------------------------------------------------

void PlayAudioNew::onTriggerEnter(eng::Collider& other) {
    // The player's own collider sets off no whiz; whatever else enters does.
    if (other.object().hasTag(tag::Player)) return;
    PlayAudioClip(randomEntry(engine().random(), bulletWhizSound), transform().position(), 0.3f);
}

// --- PlaySoundNew, RandomSoundNew, TriggerPlaySoundNew --------------------------------

void PlaySoundNew::onFirstFrame() { playOnOwnEmitter(*this, playSound); }

void RandomSoundNew::onFirstFrame() {
    playOnOwnEmitter(*this, randomEntry(engine().random(), bulletSounds));
    // The emitter sits on this object, so the delay has to outlast the clip for it to be heard to
    // its end.
    engine().destroy(object(), kRemoveAfter);
}

// Takes every collider, with no tag test, and each entry draws a new clip and starts the emitter
// again.
void TriggerPlaySoundNew::onTriggerEnter(eng::Collider&) {
    playOnOwnEmitter(*this, randomEntry(engine().random(), hitSounds));
}

// --- PlayShellDropSoundNew ---------------------------------------------------------

void PlayShellDropSoundNew::onFirstFrame() { engine().destroy(object(), kRemoveAfter); }

void PlayShellDropSoundNew::onCollisionEnter(const eng::Collision& c) {
    // Contacts with objects of other names leave the shell waiting, so it can bounce off something
    // first and still sound when it reaches the ground.
    if (once || c.object().name() != "Ground") return;
    PlayAudioClip(randomEntry(engine().random(), shellDropSound), transform().position(), 0.7f);
    // Refuses later contacts by itself, whether or not a disabled component still receives them.
    once = true;
    setEnabled(false);
}

// --- PlayRandomAnimationsNew -------------------------------------------------------

void PlayRandomAnimationsNew::onFirstFrame() { startRoutine(playThenDrop()); }

// Plays an animation, waits a fixed 0.4 s whatever the clip's length, then sounds the hit and
// removes the shell.
eng::Routine PlayRandomAnimationsNew::playThenDrop() {
    const eng::AnimationClipRef clip = randomEntry(engine().random(), anim);
    // The player is addressed by clip name; without a player or a clip the sound and removal still
    // follow.
    if (auto* player = getComponent<eng::ClipPlayer>(); player && clip) player->play(eng::Name(clip->name));
    co_await eng::seconds(0.4f);
    // The position is read after the wait, so the sound starts from where the object is by then,
    // shifted 5 units along the x axis.
    PlayAudioClip(shellHit, transform().position() + eng::Vec3(5, 0, 0), 0.2f);
    // Removes the object in shellObj, which need not be the one this component sits on.
    if (eng::SceneObject* shell = shellObj.get()) engine().destroy(*shell);
}

void PlayAudioNew::fields(eng::FieldTable& t) { t.field<&PlayAudioNew::bulletWhizSound>("bulletWhizSound"); }

void PlaySoundNew::fields(eng::FieldTable& t) { t.field<&PlaySoundNew::playSound>("playSound"); }

void RandomSoundNew::fields(eng::FieldTable& t) {
    t.field<&RandomSoundNew::bulletSounds>("bulletSounds");
    t.field<&RandomSoundNew::audioRicochetteLength>("audioRicochetteLength");
}

void TriggerPlaySoundNew::fields(eng::FieldTable& t) { t.field<&TriggerPlaySoundNew::hitSounds>("hitSounds"); }

void PlayShellDropSoundNew::fields(eng::FieldTable& t) {
    t.field<&PlayShellDropSoundNew::shellDropSound>("shellDropSound");
    t.field<&PlayShellDropSoundNew::once>("once");
}

void PlayRandomAnimationsNew::fields(eng::FieldTable& t) {
    t.field<&PlayRandomAnimationsNew::anim>("anim");
    t.field<&PlayRandomAnimationsNew::shellObj>("shellObj");
    t.field<&PlayRandomAnimationsNew::shellHit>("shellHit");
}
