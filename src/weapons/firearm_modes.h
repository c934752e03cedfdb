// The firearm's settings kinds, as the level editor picks them per weapon.
// The values are fixed: saved weapons and other behaviours store them as numbers.
#pragma once

#include <cstdint>

#include "engine/core/enum_names.h"

// How "Fire1" fires.
enum class FireModeGun : std::int32_t {
    NoWeapon = 0,
    Semi = 1,
    Auto = 2,
    BurstSemi = 3,
    BurstAuto = 4,
    Shotgun = 5,
    Launcher = 6,
};
inline std::span<const eng::EnumName> enumNames(FireModeGun) {
    static constexpr eng::EnumName names[] = {{"NoWeapon", static_cast<std::int64_t>(FireModeGun::NoWeapon)},
                                              {"Semi", static_cast<std::int64_t>(FireModeGun::Semi)},
                                              {"Auto", static_cast<std::int64_t>(FireModeGun::Auto)},
                                              {"BurstSemi", static_cast<std::int64_t>(FireModeGun::BurstSemi)},
                                              {"BurstAuto", static_cast<std::int64_t>(FireModeGun::BurstAuto)},
                                              {"Shotgun", static_cast<std::int64_t>(FireModeGun::Shotgun)},
                                              {"Launcher", static_cast<std::int64_t>(FireModeGun::Launcher)}};
    return names;
}

// What aiming does to the cameras.
enum class ZoomingGun : std::int32_t { None = 0, Simple = 1, Scope = 2 };
inline std::span<const eng::EnumName> enumNames(ZoomingGun) {
    static constexpr eng::EnumName names[] = {{"None", static_cast<std::int64_t>(ZoomingGun::None)},
                                              {"Simple", static_cast<std::int64_t>(ZoomingGun::Simple)},
                                              {"Scope", static_cast<std::int64_t>(ZoomingGun::Scope)}};
    return names;
}

// How the reserve is counted and refilled: whole clips, rounds, or rounds
// loaded shell by shell.
enum class AmmoTypeGun : std::int32_t { byClip = 0, byBullet = 1, Shotgun = 2 };
inline std::span<const eng::EnumName> enumNames(AmmoTypeGun) {
    static constexpr eng::EnumName names[] = {{"byClip", static_cast<std::int64_t>(AmmoTypeGun::byClip)},
                                              {"byBullet", static_cast<std::int64_t>(AmmoTypeGun::byBullet)},
                                              {"Shotgun", static_cast<std::int64_t>(AmmoTypeGun::Shotgun)}};
    return names;
}

// Recoil style: the look's view kick, a kick of the weapon pivot, or a timed
// kick of the weapon pivot.
enum class KickBackTypeGun : std::int32_t { None = 0, KB_Auto = 1, KB_Semi = 2, KB_ADW = 3 };
inline std::span<const eng::EnumName> enumNames(KickBackTypeGun) {
    static constexpr eng::EnumName names[] = {{"None", static_cast<std::int64_t>(KickBackTypeGun::None)},
                                              {"KB_Auto", static_cast<std::int64_t>(KickBackTypeGun::KB_Auto)},
                                              {"KB_Semi", static_cast<std::int64_t>(KickBackTypeGun::KB_Semi)},
                                              {"KB_ADW", static_cast<std::int64_t>(KickBackTypeGun::KB_ADW)}};
    return names;
}

// Which "SetUp" struct the bullet object expects.
enum class BulletTypeGun : std::int32_t { simpleBullet = 0, advancedBullet = 1, Arrow = 2, Rocket = 3 };
inline std::span<const eng::EnumName> enumNames(BulletTypeGun) {
    static constexpr eng::EnumName names[] = {
        {"simpleBullet", static_cast<std::int64_t>(BulletTypeGun::simpleBullet)},
        {"advancedBullet", static_cast<std::int64_t>(BulletTypeGun::advancedBullet)},
        {"Arrow", static_cast<std::int64_t>(BulletTypeGun::Arrow)},
        {"Rocket", static_cast<std::int64_t>(BulletTypeGun::Rocket)}};
    return names;
}
