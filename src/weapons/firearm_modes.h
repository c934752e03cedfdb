// The firearm's settings kinds, as the level editor picks them per weapon.
// The values are fixed: saved weapons and other behaviours store them as numbers.
#pragma once

#include <cstdint>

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

// What aiming does to the cameras.
enum class ZoomingGun : std::int32_t { None = 0, Simple = 1, Scope = 2 };

// How the reserve is counted and refilled: whole clips, rounds, or rounds
// loaded shell by shell.
enum class AmmoTypeGun : std::int32_t { byClip = 0, byBullet = 1, Shotgun = 2 };

// Recoil style: the look's view kick, a kick of the weapon pivot, or a timed
// kick of the weapon pivot.
enum class KickBackTypeGun : std::int32_t { None = 0, KB_Auto = 1, KB_Semi = 2, KB_ADW = 3 };

// Which "SetUp" array the bullet object expects.
enum class BulletTypeGun : std::int32_t { simpleBullet = 0, advancedBullet = 1, Arrow = 2, Rocket = 3 };
