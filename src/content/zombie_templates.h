// The zombies of the wave level, and the body parts they share with the boss.
//
//   Zombie          tag "Enemy": agent, animation state controller, zombie,
//   │               MonAttack (the attack's blow)
//   ├─ Body         first child, on the layer rays ignore: the capsule that
//   │               blocks the player and goes off at death
//   ├─ Head, Torso, Left/Right Arm, Left/Right Leg
//   │               hit boxes (tag "HitBox", zhitbox): head 2, torso 1, limbs 0.5
//   ├─ Left/Right Claw  trigger volumes before the chest (AttackCheck), on the
//   │               layer rays ignore, so shots reach the hit boxes
//   └─ Blood        the blood effect of every hit
//
// The origin is at the feet. The animation states are "Walk", "Run",
// "Attack", "Hit" and "Death"; "Attack" loops, striking halfway through each
// swing ("ToHitPlayerCheck"), so a zombie that holds "Attack" with the player
// inside its claws hurts the player once per swing per claw.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/combat_templates.h"
#include "engine/math.h"
#include "engine/name.h"
#include "engine/state_controller.h"
#include "engine/template.h"

class AttackCheck;
class MonAttack;
namespace eng {
class ParticleEmitter;
}

namespace content {

namespace zombie_parts {
inline constexpr const char* kBody = "Body";
inline constexpr const char* kHead = "Head";
inline constexpr const char* kTorso = "Torso";
inline constexpr const char* kLeftArm = "Left Arm";
inline constexpr const char* kRightArm = "Right Arm";
inline constexpr const char* kLeftLeg = "Left Leg";
inline constexpr const char* kRightLeg = "Right Leg";
inline constexpr const char* kLeftClaw = "Left Claw";
inline constexpr const char* kRightClaw = "Right Claw";
inline constexpr const char* kBlood = "Blood";
}  // namespace zombie_parts

struct ZombieSettings {
    std::string name = "Zombie";
    float health = 100;
    // Until the first hit; hurt, every zombie runs at 3.
    float speed = 1.2f;
    float acceleration = 8;
    // Where it stops and strikes, from the player on the ground plane.
    float stoppingDistance = 1.4f;
    // Per claw and swing.
    std::int32_t clawDamage = 5;
    // Seconds of one attack swing.
    float swing = 1.2f;
};

// The slow kind, and a faster one with less health and quicker swings.
ZombieSettings walkerZombie();
ZombieSettings runnerZombie();

eng::Template makeZombieTemplate(const ZombieSettings& settings = walkerZombie(), const Extra& extra = {});

// --- Parts shared with the boss --------------------------------------------------

namespace monster_parts {

// A child of `parent` at `at` with a solid box of `size`, tagged "HitBox";
// the caller adds the hit box component that forwards to its owner.
eng::SceneObject& hitBoxObject(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::Vec3 at,
                               eng::Vec3 size);
// A child trigger box that deals `damage` through `attack` at each blow, on
// the layer rays ignore.
AttackCheck& attackVolume(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::Vec3 at, eng::Vec3 size,
                          MonAttack& attack, std::int32_t damage);
// A short, stopped burst that each hit plays.
eng::ParticleEmitter& bloodEffect(eng::Engine& e, eng::SceneObject& parent, eng::Vec3 at);
// One transition from each of `from` to `to` (an empty `from`: from any state).
void link(eng::AnimationStateController& c, std::initializer_list<eng::Name> from, eng::Name to,
          std::vector<eng::AnimationStateController::Condition> conditions, float exitTime = -1);

}  // namespace monster_parts

}  // namespace content
