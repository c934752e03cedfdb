// The weapons a level designer puts under the player (see player_template.h
// for the parts it hangs from):
//
//   PlayerController
//   ├─ Sentry Gun Preview   the special item: InstantiateSentryGunNew on a
//   │                       kinematic trigger, hidden until key 4
//   ├─ Weapon Display       stands in for the display's weapon parts:
//   │  ├─ Crosshair         the crosshair bars (the root it hides)
//   │  └─ Slash Button      bound to the slash, with its Slash Cooldown bar
//   │                       and Slash Lock marker
//   ├─ … Main Camera        MeleeKnifeNew with its clips and emitter
//   │    ├─ Throwables      three hand grenades (explosives_rig.h), on key G
//   │    ├─ Knife           the knife model, shown only during a stroke
//   │    ├─ Knife Aim       the blade ray's aim point
//   │    └─ Weapon Holder   WeaponsPlayer (with the error sound's emitter),
//   │       │               WeaponControllerScript and DynamicCrosshairNew
//   │       │               (driving the Crosshair bars); the look-at ray
//   │       │               starts at the camera, the holder's parent
//   │       └─ Drop Position
//   └─ … Walk Run Arms
//        └─ Weapon Sway     WeaponOnDelay
//           └─ Weapon Tilt  TiltWeapon2New
//              └─ Weapon Strafe Tilt   TiltWeaponSidewaysNew
//                 └─ Weapon Breath     AnimationBreath, RunBreathNew
//                    └─ <name> Pivot   ControllerWeapon, one per weapon
//                       └─ <name>      ScriptWeapon with its driver
//                          ├─ Kick     the kick pivot: Model, Muzzle, MuzzleFlash…
//                          └─ Reload Sounds
//
// The weapon list: the empty hand, six firearms that between them use every
// fire mode, zoom and kind of ammunition, and the remote charge (slot 2; its
// gadget comes later). Slot 0 starts with the gun-shop weapon, slot 1 with
// the pistol. Pickups and buy stations lie on kWeaponLayer, the only layer
// the inventory's look-at ray sees.
//
// The host delivers the slash reward ("zhanjiCallBack") to the object that
// carries the inventory, named kWeaponHolder.
#pragma once

#include <array>

#include "content/player_template.h"
#include "engine/handle.h"
#include "engine/template.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
class ManagerScore;
class WeaponsPlayer;

namespace content {

namespace weapon_parts {
inline constexpr const char* kWeaponHolder = "Weapon Holder";
inline constexpr const char* kDropPosition = "Drop Position";
inline constexpr const char* kKnife = "Knife";
inline constexpr const char* kKnifeAim = "Knife Aim";
inline constexpr const char* kWeaponSway = "Weapon Sway";
inline constexpr const char* kWeaponTilt = "Weapon Tilt";
inline constexpr const char* kWeaponStrafeTilt = "Weapon Strafe Tilt";
inline constexpr const char* kWeaponBreath = "Weapon Breath";
inline constexpr const char* kSentryPreview = "Sentry Gun Preview";
inline constexpr const char* kWeaponDisplay = "Weapon Display";
inline constexpr const char* kCrosshair = "Crosshair";
inline constexpr const char* kSlashButton = "Slash Button";
inline constexpr const char* kSlashCooldown = "Slash Cooldown";
inline constexpr const char* kSlashLock = "Slash Lock";
}  // namespace weapon_parts

// Indices of the inventory's weapon list.
enum class RigWeapon : int { Hands, Pistol, Rifle, Carbine, Shotgun, Sniper, Launcher, RemoteCharge };
inline constexpr int kRigWeaponCount = 8;
// The display name of each (the remote charge is "C4").
const char* rigWeaponName(RigWeapon weapon);

// The gun-shop table: the weapon of each gun number the main menu stores
// under "SelectedWeapon" (it stores 2 for the first gun, which is free, and
// 0 for the third).
inline constexpr std::array<RigWeapon, 6> kGunShop{RigWeapon::Shotgun, RigWeapon::Pistol,  RigWeapon::Rifle,
                                                    RigWeapon::Carbine, RigWeapon::Sniper, RigWeapon::Launcher};

// Pickups and buy stations.
inline constexpr int kWeaponLayer = 10;

struct WeaponRigSettings {
    // The points account purchases are paid from; a level sets it.
    eng::Handle<ManagerScore> scoreManager;
    int sentrygunUnits = 0;
};

// Adds the rig to a player built by makePlayerTemplate; returns the inventory.
WeaponsPlayer& addWeaponRig(eng::Engine& e, eng::SceneObject& player, const WeaponRigSettings& settings = {});
// The player with the rig.
eng::Template makeArmedPlayerTemplate(const PlayerSettings& player = {}, const WeaponRigSettings& weapons = {});

// A weapon lying in the world: a dynamic body labelled with InfoWeapon; also
// what the inventory throws away when that weapon is dropped.
eng::Template makeWeaponPickupTemplate(RigWeapon weapon);
// A static buy station tagged "BuyWeapons" offering `weapon` and its ammunition.
struct WeaponOffer {
    RigWeapon weapon = RigWeapon::Rifle;
    int weaponPrice = 500;
    int ammoPrice = 25;
    int ammoAmount = 30;
};
eng::Template makeBuyStationTemplate(const WeaponOffer& offer);
// A buy station offering one sentry-gun unit at `price`.
eng::Template makeSentryGunStationTemplate(int price = 1000);
// The sentry gun the preview places.
eng::Template makeRigSentryGunTemplate();

}  // namespace content
