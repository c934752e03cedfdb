// Explosions and the two small components that start them.
//
// ExplosionAdvancedNew sits on an explosion template object (fire, smoke,
// sound, light). On its first frame, with P its position and R the radius:
// - every player health (HealthControllerPlayer, on the object tagged
//   "Player") whose collider overlaps the sphere (P, R) and whose
//   `noExplosion` is clear is shaken (the shake runs
//   on this component, so it lasts while the explosion object lives); when a
//   ray from P toward the player, at most R / 3 long, first meets that very
//   collider, the player takes half the falloff (1 − d / R) × damage
//   measured from a point 1 unit above the collider, as a whole number;
// - every collider overlapping (P, R / 3): one named "DamageReceiver" gets
//   "ApplyDamage" 400 (integer, upward); one that moves with a rigid body
//   has a ray cast toward that body, at most R / 3 long; whatever body the
//   ray meets first gets "ApplyDamage" (1 − d / R) × damage as a 64-bit
//   value (upward from the hit collider) and the explosion push. Two bodies
//   whose rays meet one body in front give it two messages and two pushes.
// The object removes itself `explosionTimeout` seconds after that frame.
//
// ScripotExplosion turns a placed charge into its explosion. OnEnabledExpoladNew
// plays a wreck's staged blasts when "Enable" reaches it.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class Collider;
class RigidBody;
class SoundEmitter;
}  // namespace eng
class HealthControllerPlayer;

class ExplosionAdvancedNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Outer radius: the player is shaken within it; the damage falls off over
    // it. Only within a third of it is anything damaged or pushed.
    float explosionRadius = 5;
    // Push given to rigid bodies.
    float explosionPower = 10;
    // Damage at the centre.
    float explosionDamage = 100;
    // Seconds from the blast until the object is removed.
    float explosionTimeout = 2;

    void onFirstFrame() override;

private:
    void playerPass(eng::Vec3 centre, float radius);
    // Shakes the player whose `collider` is within reach; damages it in line of sight.
    void hurtPlayer(HealthControllerPlayer& health, const eng::Collider& collider, eng::Vec3 centre, float radius);
    void objectPass(eng::Vec3 centre, float radius);
    float falloff(eng::Vec3 centre, eng::Vec3 at, float radius) const;

    // Reused by the object pass.
    std::vector<eng::Collider*> overlaps_;
};

// Spawns `explosion` at a pose; an empty template spawns nothing and writes
// one log line naming the component and its object.
void spawnExplosion(const eng::Component& who, const eng::Template& explosion, eng::Vec3 position, eng::Quat rotation);

// On a placed charge: the remote-charge gadget calls Activate on detonation.
class ScripotExplosion : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The explosion template.
    eng::Template expl;

    // Spawns `expl` at this object's pose and removes this object.
    void Activate();
};

// On a wreck: "Enable" plays its two blasts and frees its loose parts.
class OnEnabledExpoladNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The first blast (5 units up) and the second (in place, 0.1 s later).
    eng::Template explosion;
    eng::Template explosion2;
    // Seconds after the second blast until the wreck is removed.
    float destryAfter = 0;
    eng::SoundClipRef explSound;
    // The wreck's loose parts; their drag drops to 0.1 with the second blast.
    std::vector<eng::Handle<eng::RigidBody>> rigidb;

    eng::Routine Enable();
    // The one-shot sound object at `position`, heard up to 1000 units, at the
    // time-scale pitch; null for an empty clip.
    eng::SoundEmitter* PlayAudioClip(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    static void answers(eng::AnswerTable& t);
};
