/*
 * Keeps the player's hit points and turns damage, landings and climbing into camera motion, sounds
 * and an overlay timer. Damage comes in through ApplyDamage or PlayerFallDamage, and both end in
 * Die, which swaps the player for a dead body. The kicks run as routines that write pivot
 * rotations frame by frame, while onFrame pulls the same two pivots back to rest, regenerates
 * health and runs the overlay down. `hitPoints` is the shared state that decides between alive and
 * dead.
 */
#include "player/health_controller_player.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/scene/scene_object.h"
#include "game/damage.h"
#include "host/ad_controller.h"
#include "host/host_activity.h"
#include "player/foot_steps_controller.h"
#include "player/skill_manager.h"

namespace {
const eng::Name kHealthGameVideo{"HealthGameVideo"};
}  // namespace

using eng::Handle;
using eng::Quat;
using eng::SceneObject;
using eng::SoundEmitter;
using eng::Vec3;

void HealthControllerPlayer::answers(eng::AnswerTable& t) {
    t.on<&HealthControllerPlayer::ApplyDamage>(msg::ApplyDamage);
    t.on<&HealthControllerPlayer::HealthCallBack>(host::receiver::HealthCallBack);
    t.on<&HealthControllerPlayer::HealthGameVideo>(kHealthGameVideo);
}

void HealthControllerPlayer::onFirstFrame() { alpha = 0; }

void HealthControllerPlayer::onFrame() {
    const float dt = engine().time().deltaTime;
    if (kickGO) {
        eng::Transform& t = kickGO->transform();
        // With `returnSpeed` 2 and a 0.02 s frame this closes 2% of the remaining angle. A running
        // kick writes rotations computed from its own start, so the pull does not build up until
        // the kick ends.
        t.setLocalRotation(eng::slerp(t.localRotation(), Quat::identity(), dt * returnSpeed * 0.5f));
    }
    if (kickGO2) {
        eng::Transform& t = kickGO2->transform();
        // Half the camera's rate, so the weapon pivot settles more slowly.
        t.setLocalRotation(eng::slerp(t.localRotation(), Quat::identity(), dt * returnSpeed * 0.25f));
    }
    // The test above 0 keeps a dead player from healing back to life. A step may overshoot the
    // cap, which the next line cuts off.
    if (hitPoints > 0 && hitPoints < maximumHitPoints) hitPoints += dt * regenerationSpeed;
    if (hitPoints > maximumHitPoints) hitPoints = maximumHitPoints;
    if (time > 0) time -= dt;
    // A hit sets `time` to 2, so `alpha` starts at 1.5 and reaches 0 after 1.5 s; at rest it stays
    // near −0.5.
    alpha = time - 0.5f;
}

// --- Health ------------------------------------------------------------------

void HealthControllerPlayer::ApplyDamage(std::int32_t d) {
    // The second life is spent before armour is looked at, and silently.
    if (hitPoints - d <= 0 && SkillManager::Instance && SkillManager::Instance->relifeState) {
        // Spent before the refill, so one held life covers one hit. With a maximum of 200 the
        // player goes on with 40.
        SkillManager::Instance->relifeState = false;
        hitPoints = maximumHitPoints * 0.2f;
        return;
    }
    // Without this, further hits on a dead player would play the hurt sounds and call Die again.
    if (hitPoints <= 0) return;
    if (protectFromDamage >= d) return;
    // A hit of 30 against armour of 10 costs 20. The subtraction is done in 64 bits because a
    // large hit minus negative armour could overflow 32.
    hitPoints -= static_cast<float>(static_cast<std::int64_t>(d) - protectFromDamage);

    startRoutine(HitCameraEffect(kickGO2, Vec3::zero(), kbtime));
    PlayAudioClip(randomHitSound(), transform().position(), 1);
    if (playsoundsGO)
        if (auto* lingering = playsoundsGO->getComponent<SoundEmitter>(); lingering && !lingering->isPlaying()) {
            // Set only while the emitter is silent, so quick hits do not cut off a hurt sound that
            // is still playing. The clip is drawn separately from the one above and may differ
            // from it.
            lingering->clip = randomHitSound();
            lingering->volume = 0.4f;
            lingering->play();
        }
    time = 2;
    // Comes last, since the swap in Die may deactivate this object.
    if (hitPoints <= 0) Die();
}

void HealthControllerPlayer::Die() {
    if (!deadReplacement) return;
    // Played at a position rather than on the player's own emitter, because the player is about to
    // be deactivated. If that emitter is already busy, the death sound is left out.
    if (!ownEmitterPlaying()) eng::playClipAt(engine(), dieSound, transform().position());
    swapToRagdoll(object(), deadReplacement);
}

void HealthControllerPlayer::HealthGameVideo() { ADController::of(engine()).HealthGameVideo(); }

// Sets the full maximum whatever the current value is.
void HealthControllerPlayer::HealthCallBack() { hitPoints = maximumHitPoints; }

// --- Feedback ------------------------------------------------------------------

void HealthControllerPlayer::Grounded(std::int32_t note) {
    eng::Random& random = engine().random();
    const float camera = random.range(minOffset * 0.5f, maxoffset * 0.5f);
    const float weapon = random.range(minOffset * 0.5f, maxoffset * 0.5f);
    // With the default fields this is a pitch of about 3.3 degrees and a side kick within ±3, over
    // 1 s for the camera and 0.6 s for the weapon. The side angles are drawn separately, so the
    // two do not move in lockstep.
    kickBoth({kbamount / 3, camera, 0}, kbtime / 0.3f, {kbamount / 3, weapon, 0}, kbtime * 2);
    if (note == 2) {
        if (SoundEmitter* own = ownEmitter()) own->playOneShot(bodyHitGround, 0.8f);
        return;
    }
    PlayAudioClip(legsHitGround, transform().position(), 0.1f);
    if (footStepScript) startRoutine(footStepScript->JumpLand());
}

void HealthControllerPlayer::PlayerFallDamage(std::int32_t d) {
    // Strict like the death test below, so sound and outcome agree: at 30 hit points a fall of 31
    // kills, while a fall of 30 leaves 0 without calling Die. Armour and the second life play no
    // part here.
    if (hitPoints < d) eng::playClipAt(engine(), deadFallDamage, transform().position());
    else if (SoundEmitter* own = ownEmitter()) own->playOneShot(fallDamage, 1);
    hitPoints -= d;
    if (hitPoints < 0) {
        Die();
        return;
    }
    eng::Random& random = engine().random();
    const float camera = random.range(minOffset, maxoffset);
    const float weapon = random.range(minOffset, maxoffset);
    kickBoth({kbamount, camera, 0}, kbtime, {kbamount, weapon, 0}, kbtime);
    // Twice the time of an ordinary hit, so the overlay lasts 3.5 s.
    time = 4;
}

void HealthControllerPlayer::ClimbEffect(std::int32_t effect) {
    eng::Random& random = engine().random();
    if (effect == 1) {
        const float camera = random.range(minOffset, maxoffset);
        const float weapon = random.range(minOffset, maxoffset);
        kickBoth({40, camera, 0}, 0.3f, {40, weapon, 0}, 0.3f);
    } else if (effect == 2) {
        kickBoth({0, 0, 40}, 0.6f, {0, 0, 40}, 0.6f);
    } else {
        // Integer arguments give whole degrees here, unlike the float ranges of the first phase.
        const auto camera = static_cast<float>(random.range(-5, 5));
        const auto weapon = static_cast<float>(random.range(-5, 5));
        kickBoth({15, camera, 10}, 0.5f, {15, weapon, 10}, 0.5f);
    }
}

eng::Routine HealthControllerPlayer::Shake(float shakeTime) {
    // A zero length would make the fade NaN and the routine endless.
    if (!(shakeTime > 0)) co_return;
    const float rate = 1 / shakeTime;
    float a = 1;
    do {
        const eng::Time& clock = engine().time();
        // Falls from 1 to 0 over `shakeTime`: for 0.5 s and 0.02 s frames, by 0.04 per frame.
        a -= clock.deltaTime * rate;
        const float amplitude = a * clock.timeScale / 50;
        // Also skips the last step, where `a` may have dropped below 0 and the random range would
        // be reversed.
        if (amplitude > 0 && kickGO3) {
            eng::Random& random = engine().random();
            eng::Transform& target = kickGO3->transform();
            const Quat q = target.rotation();
            const float u1 = random.range(-amplitude, amplitude);
            const float u2 = random.range(-amplitude, amplitude);
            const float u3 = random.range(-amplitude, amplitude);
            target.setRotation({q.x + u1, q.y + u2, q.z + u3, q.w});
        }
        co_await eng::nextFrame();
    } while (a > 0);
}

// --- Kicks -----------------------------------------------------------------------

eng::Routine HealthControllerPlayer::HitCameraEffect(Handle<SceneObject> pivot, Vec3 kick, float duration) {
    // The parameter `kick` hides the method of the same name, so `this->` is needed to reach it.
    return this->kick(std::move(pivot), kick, duration);
}
eng::Routine HealthControllerPlayer::FallCameraEffect(Handle<SceneObject> pivot, Vec3 kick, float duration) {
    return this->kick(std::move(pivot), kick, duration);
}
eng::Routine HealthControllerPlayer::FallWeaponEffect(Handle<SceneObject> pivot, Vec3 kick, float duration) {
    return this->kick(std::move(pivot), kick, duration);
}

void HealthControllerPlayer::kickBoth(Vec3 camera, float cameraTime, Vec3 weapon, float weaponTime) {
    startRoutine(FallCameraEffect(kickGO, camera, cameraTime));
    startRoutine(FallWeaponEffect(kickGO2, weapon, weaponTime));
}

// Every step is computed from the rotation read at the start, not from the current one, so of
// several kicks on one pivot the last to write in a frame wins. At 0.3 s and 0.02 s frames it
// takes about 15 steps.
eng::Routine HealthControllerPlayer::kick(Handle<SceneObject> pivot, Vec3 angles, float duration) {
    if (!pivot) co_return;
    const Quat start = pivot->transform().localRotation();
    const Quat end = start * Quat::euler(angles);
    // A zero duration snaps to the kick instead of turning 0 × infinity into NaN.
    const float rate = duration > 0 ? 1 / duration : 0;
    float t = 0;
    do {
        t = duration > 0 ? t + engine().time().deltaTime * rate : 1;
        // Checked again on every step, because the pivot may be gone after the wait for the next
        // frame.
        if (!pivot) co_return;
        pivot->transform().setLocalRotation(eng::slerp(start, end, t));
        co_await eng::nextFrame();
    } while (t < 1);
}

// --- Sounds ------------------------------------------------------------------------

SoundEmitter* HealthControllerPlayer::PlayAudioClip(const eng::SoundClipRef& clip, Vec3 position, float volume) {
    return eng::playClipAt(engine(), clip, position, volume, engine().time().timeScale);
}

const eng::SoundClipRef& HealthControllerPlayer::randomHitSound() {
    // The function returns a reference, so the empty clip has to outlive the call.
    static const eng::SoundClipRef none;
    if (hitSound.empty()) return none;
    return hitSound[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(hitSound.size())))];
}

SoundEmitter* HealthControllerPlayer::ownEmitter() const { return getComponent<SoundEmitter>(); }

bool HealthControllerPlayer::ownEmitterPlaying() const {
    const SoundEmitter* own = ownEmitter();
    return own && own->isPlaying();
}

void HealthControllerPlayer::fields(eng::FieldTable& t) {
    t.field<&HealthControllerPlayer::maximumHitPoints>("maximumHitPoints").atLeast(0).unit("hit points");
    // The class default of 0 counts as dead, with no regeneration and no reaction to hits, so a
    // living player needs a starting value supplied.
    t.field<&HealthControllerPlayer::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&HealthControllerPlayer::regenerationSpeed>("regenerationSpeed");
    t.field<&HealthControllerPlayer::protectFromDamage>("protectFromDamage");
    t.field<&HealthControllerPlayer::deadReplacement>("deadReplacement");
    t.field<&HealthControllerPlayer::time>("time");
    t.field<&HealthControllerPlayer::alpha>("alpha");
    t.field<&HealthControllerPlayer::playsoundsGO>("playsoundsGO");
    t.field<&HealthControllerPlayer::dieSound>("dieSound");
    t.field<&HealthControllerPlayer::legsHitGround>("legsHitGround");
    t.field<&HealthControllerPlayer::bodyHitGround>("bodyHitGround");
    t.field<&HealthControllerPlayer::fallDamage>("fallDamage").atLeast(0).unit("hit points");
    t.field<&HealthControllerPlayer::deadFallDamage>("deadFallDamage");
    t.field<&HealthControllerPlayer::hitSound>("hitSound");
    t.field<&HealthControllerPlayer::returnSpeed>("returnSpeed");
    t.field<&HealthControllerPlayer::kickGO>("kickGO");
    t.field<&HealthControllerPlayer::kickGO2>("kickGO2");
    t.field<&HealthControllerPlayer::kbamount>("kbamount");
    t.field<&HealthControllerPlayer::minOffset>("minOffset");
    t.field<&HealthControllerPlayer::maxoffset>("maxoffset");
    t.field<&HealthControllerPlayer::kbtime>("kbtime");
    t.field<&HealthControllerPlayer::kickGO3>("kickGO3");
    t.field<&HealthControllerPlayer::footStepScript>("footStepScript");
    t.field<&HealthControllerPlayer::noExplosion>("noExplosion");
}
