// The player's health: whole-number damage, regeneration, the damage overlay
// timer, the second-life and armour skills, the health video reward and the
// swap into a dead body at death. It also owns the bodily feedback built on
// its kick routines: landing, fall damage, the climb motion and the shake.
//
// Sits on the player object (tag "Player"). The kick pivots, the shake target
// and the footstep sounds are plain references the player template sets; a
// missing one skips the step that needs it.
#pragma once

#include <cstdint>
#include <vector>

#include "combat/ragdoll.h"
#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/media/audio.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng
class FootStepsController;

class HealthControllerPlayer : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields -------------------------------------------------------
    // Regeneration cap (the maximum-health skill raises it).
    float maximumHitPoints = 200;
    float hitPoints = 0;
    // Hit points regained per second while alive and below the cap.
    float regenerationSpeed = 0;
    // Armour: a hit up to this is ignored, above it only the excess counts.
    std::int32_t protectFromDamage = 0;
    // The dead body spawned at death; without one the player never leaves.
    eng::Template deadReplacement;
    // Damage overlay timer in seconds; `alpha` = time − 0.5, what the HUD shows.
    float time = 0;
    float alpha = 0;
    // Carries the sound emitter of the lingering hurt sound.
    eng::Handle<eng::SceneObject> playsoundsGO;
    eng::SoundClipRef dieSound;
    eng::SoundClipRef legsHitGround, bodyHitGround, fallDamage, deadFallDamage;
    std::vector<eng::SoundClipRef> hitSound;
    // How fast the kicked pivots return to rest.
    float returnSpeed = 2;
    // Camera and weapon kick pivots.
    eng::Handle<eng::SceneObject> kickGO;
    eng::Handle<eng::SceneObject> kickGO2;
    // Kick angle, random side kick range (degrees) and kick duration (seconds).
    float kbamount = 10;
    float minOffset = -6, maxoffset = 6;
    float kbtime = 0.3f;
    // Shake target.
    eng::Handle<eng::SceneObject> kickGO3;
    eng::Handle<FootStepsController> footStepScript;
    // Explosions skip the player (the shield skill sets it).
    bool noExplosion = false;

    // --- Health ------------------------------------------------------------
    // A hit of `d`. A held second life takes a hit that would kill; a dead
    // player, or a hit the armour holds, changes nothing; otherwise the loss,
    // the weapon kick, the hurt sounds, the overlay and, at 0 or below, Die.
    void ApplyDamage(std::int32_t d);
    // Swaps the player for `deadReplacement` (pose and velocity copied to
    // same-named children) and deactivates it; nothing without a template.
    void Die();
    // The pose copy of the swap, shared with the enemies' ragdolls.
    static void CopyTransformsRecurse(const eng::Transform& src, eng::Transform& dst, eng::Vec3 velocity) {
        copyPoseRecurse(src, dst, velocity);
    }
    // Asks the ad bridge for the health video; HealthCallBack is its reward.
    void HealthGameVideo();
    void HealthCallBack();

    // --- Feedback ------------------------------------------------------------
    // Landing: note 2 is the body hitting the ground, anything else the feet.
    void Grounded(std::int32_t note);
    // Fall damage; kills only when the hit points drop below 0.
    void PlayerFallDamage(std::int32_t d);
    // The vault's camera and weapon motion: 1 and 2 are the vault's phases.
    void ClimbEffect(std::int32_t effect);
    // Jitters `kickGO3` for `shakeTime` seconds, fading; still at time scale 0.
    eng::Routine Shake(float shakeTime);

    // Kick routines, one algorithm under three names: turn `pivot` from its
    // local rotation to that rotation × Euler(`kick`) over `duration`, one
    // step per frame starting at once; several may run on one pivot.
    eng::Routine HitCameraEffect(eng::Handle<eng::SceneObject> pivot, eng::Vec3 kick, float duration);
    eng::Routine FallCameraEffect(eng::Handle<eng::SceneObject> pivot, eng::Vec3 kick, float duration);
    eng::Routine FallWeaponEffect(eng::Handle<eng::SceneObject> pivot, eng::Vec3 kick, float duration);

    // The one-shot sound at the time-scale pitch; null for an empty clip.
    eng::SoundEmitter* PlayAudioClip(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    // --- Hooks ---------------------------------------------------------------
    void onFirstFrame() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    eng::Routine kick(eng::Handle<eng::SceneObject> pivot, eng::Vec3 kick, float duration);
    // Starts the camera kick on `kickGO` and the weapon kick on `kickGO2`.
    void kickBoth(eng::Vec3 camera, float cameraTime, eng::Vec3 weapon, float weaponTime);
    // Empty when there are no hurt sounds.
    const eng::SoundClipRef& randomHitSound();
    eng::SoundEmitter* ownEmitter() const;
    // A missing emitter counts as not playing.
    bool ownEmitterPlaying() const;
};
