// The damage contract between attackers and targets: surface kinds, the
// message names and the tags and object names that act as a protocol.
//
// Attackers do not know their targets' classes. They send "ApplyDamage"
// with one number to the hit collider (usually upward, no receiver
// required); whatever answers it reacts in its own way. Surfaces are told
// apart by tag.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/enum_names.h"
#include "engine/core/name.h"

// The kind of surface a projectile hit.
enum class HitTypeBullet : std::int32_t {
    BODY = 0,       // "Player", "Enemy", "HitBox"
    CONCRETE = 1,   // "Concrete", "Untagged" and every tag not listed here
    WOOD = 2,       // "Wood"
    METAL = 3,      // "Metal"
    GLASS = 4,      // "Glass"
    SENTRYGUN = 5,  // "SentryGun"
};

inline std::span<const eng::EnumName> enumNames(HitTypeBullet) {
    static constexpr eng::EnumName names[] = {{"BODY", 0},  {"CONCRETE", 1}, {"WOOD", 2},
                                              {"METAL", 3}, {"GLASS", 4},    {"SENTRYGUN", 5}};
    return names;
}

// The surface an entry hit of the penetrating bullet marks, by the hit object's tag.
HitTypeBullet hitTypeForTag(eng::Name tag);

// Message names.
namespace msg {
// One number: take this much damage.
inline const eng::Name ApplyDamage{"ApplyDamage"};
// Integer 500 from the buggy's crash trigger to the soldier package's hit boxes.
inline const eng::Name Damage{"Damage"};
// Upward from a freshly spawned projectile, receiver required; typed per
// projectile in combat/shot.h.
inline const eng::Name SetUp{"SetUp"};
// Integer 1, downward: board the vehicle.
inline const eng::Name Action{"Action"};
// No value, to the main camera object: start the slash stroke.
inline const eng::Name KnifeAttack{"KnifeAttack"};
inline const eng::Name Enable{"Enable"};
// No value, upward to a homing rocket's target: drop decoys.
inline const eng::Name ChangeTarget{"ChangeTarget"};
inline const eng::Name parachuteDestroy{"parachuteDestroy"};
}  // namespace msg

// Operation names shared by classes of several folders.
namespace op {
// A damage receiver's end at zero hit points: the routine (or call) that
// turns it into its wreck or its explosion.
inline const eng::Name Detonate{"Detonate"};
}  // namespace op

// Tags.
namespace tag {
inline const eng::Name Player{"Player"};
inline const eng::Name Enemy{"Enemy"};
inline const eng::Name HitBox{"HitBox"};
inline const eng::Name Concrete{"Concrete"};
inline const eng::Name Wood{"Wood"};
inline const eng::Name Metal{"Metal"};
inline const eng::Name Glass{"Glass"};
inline const eng::Name SentryGun{"SentryGun"};
inline const eng::Name ScoreManager{"ScoreManager"};
inline const eng::Name Untagged{"Untagged"};
}  // namespace tag

// Object names.
namespace objname {
// A collider that explosions and vehicle rams damage directly.
inline constexpr std::string_view DamageReceiver = "DamageReceiver";
// The default target of a launched projectile.
inline constexpr std::string_view PlayerController = "PlayerController";
}  // namespace objname
