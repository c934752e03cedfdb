// The boss of the wave level, as the level designer places it: built
// inactive, so it comes to life when the wave spawner activates it at the
// fourth wave.
//
//   Boss              tag "Enemy": kinematic body, agent (speed 1.5),
//   │                 animation state controller, MonsterSolider, MonAttack,
//   │                 the footstep emitter
//   ├─ Body, Head, Left/Right Arm, Left/Right Leg
//   │                 hit boxes (tag "HitBox", MhitBox): head 2, body 1, limbs 0.6
//   ├─ Left/Right Claw  trigger volumes before it (AttackCheck)
//   ├─ Fire Cloud     inactive: a trigger sphere before it that burns on
//   │                 entering (AttackCheck, isfirecloud) and its particles
//   ├─ Voice          the roar emitter
//   ├─ Blood          the blood effect of every hit
//   └─ Health Bar     inactive: the progress bar above its head
//
// The charge marker "firePos" is made inactive under the player, at the
// player's feet. The animation states are "Walk" (two footsteps a cycle),
// "Attack" (looping, one blow a swing), "Coll" (the special attack's pose),
// "Hit" and "Death" (which roars).
#pragma once

#include <cstdint>

#include "engine/handle.h"
#include "engine/template.h"

namespace eng {
class SceneObject;
}

namespace content {

namespace boss_parts {
inline constexpr const char* kFireCloud = "Fire Cloud";
inline constexpr const char* kLeftClaw = "Left Claw";
inline constexpr const char* kRightClaw = "Right Claw";
inline constexpr const char* kVoice = "Voice";
inline constexpr const char* kHealthBar = "Health Bar";
inline constexpr const char* kFirePos = "firePos";
}  // namespace boss_parts

struct BossSettings {
    // The player the charge marker goes under; none: the object tagged
    // "Player" when the boss is built.
    eng::Handle<eng::SceneObject> player;
    float health = 3000;
    std::int32_t clawDamage = 15;
    std::int32_t fireCloudDamage = 20;
    // Where it stops before its target, on the ground plane: inside both its
    // reach (5) and the distance at which a charge counts as arrived (3).
    float stoppingDistance = 2.5f;
};

eng::Template makeBossTemplate(const BossSettings& settings);

}  // namespace content
