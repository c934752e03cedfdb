// One firearm in the player's hands, on its weapon model under the weapon
// camera. It reads "Fire1" and "Fire2", times the shots per fire mode,
// spawns a bullet per shot and hands it its ballistics through "SetUp",
// keeps the clip and the reserve, reloads (by clip, by rounds or shell by
// shell), widens and narrows the spread, kicks the view and the weapon
// pivot, zooms both cameras, raises the scope overlay, flashes the muzzle,
// ejects shells, draws and puts itself away for the inventory, hides itself
// for a slash, a throw or a ladder climb, and starts the slash.
//
// Lifecycle: put away (`gunActive` clear, renderers hidden) → SelectWeapon()
// → drawing for `drawAnimTime` (nothing fires, aims or switches) → ready.
// The every-frame logic runs only while `gunActive`; the muzzle effects and
// the spread recovery run after every frame regardless. While ready,
// `reloading`, `inRun` and `knifeOrGrenade` stop firing, aiming and
// switching; `aiming` stops switching only.
//
// The weapon renderers are every renderer under this object except those
// on objects named "MuzzleFlash".
//
// The scope overlay is the display's `ScopeRoot`, reached through the
// inventory's display (`pw->HUD_MGR`): with `Scope` zoom, every drawn frame
// it is shown exactly while `show` is set and there is a `scopeTexture`.
//
// Key G pulls an item of the throwables controller (the weapon hides over
// 0.3 s); releasing it throws, and the weapon is drawn again 1 s later.
//
// Missing references skip the steps that need them.
#pragma once

#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"
#include "weapons/firearm_modes.h"

namespace eng {
class LightSource;
class Renderer;
class SceneObject;
}  // namespace eng
class DynamicCrosshairNew;
class PlayerController;
class ScriptExplosives;
class WeaponScriptAnimations;
class WeaponsPlayer;

class ScriptWeapon : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order ------------------------
    FireModeGun typeOfFireMode = FireModeGun::Semi;
    ZoomingGun Zoom = ZoomingGun::None;
    AmmoTypeGun typeOfAmmo = AmmoTypeGun::byBullet;
    KickBackTypeGun typeOfKickBack = KickBackTypeGun::None;
    // Firing allowed now; rewritten every frame.
    bool canFire = true;
    // Reload by itself when the clip is empty.
    bool autoReload = true;
    // "Fire2" aims.
    bool aimDownSights = false;
    // Muzzle flash (spun about its forward axis per shot), light and smoke, on shot frames.
    bool muzzleFlashEnabled = false;
    eng::Handle<eng::SceneObject> muzzleFlash;
    eng::Handle<eng::Renderer> muzzleFlashRenderer;
    bool muzzleLightEnabled = false;
    eng::Handle<eng::LightSource> muzzleLight;
    bool smokeEnabled = false;
    eng::Handle<eng::SceneObject> smokePosition;
    eng::Template smoke;
    // Shells: an animated one parented to the ejection point, or a physical one pushed right.
    bool animatedShell = false;
    bool shellsEnabled = false;
    eng::Handle<eng::SceneObject> shellEjectPosition;
    eng::Template shellAnim;
    eng::Template shellRigid;
    float timeBeforeEjection = 0;
    // Play the shell sound.
    bool playAudioEffect = false;
    eng::Handle<eng::SceneObject> mainCamera;
    eng::Handle<eng::SceneObject> weaponCamera;
    // Root of this weapon's hierarchy, taken on the first frame.
    eng::Handle<eng::SceneObject> player;
    eng::Handle<eng::SceneObject> weaponAnim;  // not read
    // Draw duration: no firing, aiming or switching before it ends.
    float drawAnimTime = 0.8f;
    bool enableOutOfAmmoAnim = false;  // not read
    // The player is running (Running() / StopRunning()).
    bool inRun = false;
    int SGpelletsPerShot = 10;
    int shotsPerBurst = 3;
    // Interval between the shots of a burst.
    float burstTime = 0.1f;
    bool bursting = false;
    // Ballistics handed to the bullet.
    float maxPenetration = 6;
    float damage = 10;
    float bulletSpeed = 100;
    // Minimum interval between shots (between bursts in the burst modes).
    float fireRate = 0.1f;
    int force = 50;
    int bulletsPerClip = 30;
    // The reserve: whole clips for byClip, rounds otherwise (rounds from the first frame on).
    int numberOfClips = 3;
    int maxNumberOfClips = 6;  // not read
    float reloadTime = 3;
    // Rounds in the clip.
    int bulletsLeft = 0;
    // Drawn and ready.
    bool gunActive = false;
    bool reloading = false;
    // Frame number of the last shot.
    std::int64_t m_LastFrameShot = -1;
    // Earliest time of the next shot; a shot needs the time strictly past it.
    double nextFireTime = 0;
    // The empty click is playing.
    bool playing = false;
    // KB_Auto: bounds of the view kick.
    float kickBackAmountY = 0.5f;
    float kickBackAmountX = 0.5f;
    // KB_Semi: pitch kick and the bound of the random yaw kick of `kickGO`.
    float kickAmount = 3;
    float kickOffset = 1;
    // Rate at which `kickGO` returns to rest.
    float returnSpeed = 2;
    // The kick pivot of the weapon model.
    eng::Handle<eng::SceneObject> kickGO;
    // KB_ADW: pitch kick, yaw kick bounds and duration.
    float kbamount = 10;
    float minOffset = -6;
    float maxoffset = 6;
    float kbtime = 0.1f;
    // Spread: hip floor and ceiling, aimed ceiling, current, per shot, per second.
    float baseSpread = 0.01f;
    float hipMaxSpread = 0.2f;
    float aimMaxSpread = 0.05f;
    float spread = 0;
    float spreadIncrease = 0.3f;
    float spreadDecrease = 1;
    // Zoomed field of view.
    int scopeFOV = 10;
    // The scope overlay is up (the weapon hidden).
    bool show = true;
    // Without it no overlay is shown.
    eng::TextureRef scopeTexture;
    eng::TextureRef scopeBackgroundText;  // not read
    float zoomInSpeed = 0.1f;
    float zoomOutSpeed = 0.1f;
    bool scoped = false;  // not read
    bool aiming = false;
    // Local positions of this object at the hip and aimed.
    eng::Vec3 hipPosition;
    eng::Vec3 aimPosition;
    // Time to reach the aim position, also the delay before the scope overlay.
    float aimInSpeed = 0.12f;
    float aimOutSpeed = 0.2f;
    float quickReloadTime = 1.3f;  // not read
    // Move of the current aim transition.
    eng::Vec3 curVect;
    bool canAim = true;
    bool aimed = false;  // not read
    // Laser sight: origin with a line renderer, and the dot.
    bool laserEnabled = false;
    eng::Handle<eng::SceneObject> laserGO;
    eng::Handle<eng::SceneObject> laserHitPoint;
    // The dynamic crosshair: used, driven every frame, gap per unit of spread, style.
    bool enableCrosshair = false;
    bool updateCrosshair = false;
    float multiplier = 3.5f;
    int crosshairType = 0;
    eng::Handle<PlayerController> codcontroller;
    eng::Handle<WeaponScriptAnimations> weaponAnimationScript;
    eng::Handle<ScriptExplosives> explosivesScript;
    eng::Handle<DynamicCrosshairNew> crosshair;
    eng::Handle<WeaponsPlayer> pw;
    eng::Template bulletTemplate;
    // The muzzle: bullet spawn position and rotation.
    eng::Handle<eng::SceneObject> bulletPosition;
    float bulletGravity = 1;
    // When the scope overlay comes up.
    double scopeTexTime = 0;
    // A slash, a throw or a ladder climb has the weapon hidden.
    bool knifeOrGrenade = false;
    // Crosshair gap from the player's movement.
    float charMoves = 0;
    BulletTypeGun bullet = BulletTypeGun::simpleBullet;
    float StartPenetrationRange = 0;
    float EndPenetrationRange = 0;

    // --- Operations -------------------------------------------------------------
    // Draw (the inventory): crosshair as `enableCrosshair` says, renderers
    // shown, the driver's draw, the draw-time routine; ends the inventory's switch.
    void SelectWeapon();
    // Put away (the inventory hosts it): nothing allowed, fields of view back
    // to 60 and 45, the driver's put-down, renderers hidden 0.5 s later.
    eng::Routine DeselectWeapon();
    // Put away at once, without animation (the inventory's drop); stops a reload.
    void QuickDeselectWeapon();
    void HideWeapon();
    // The view sway, every frame while the player runs or crawls: stops a reload.
    void Running();
    void StopRunning();
    // Auto becomes BurstAuto, any other mode Auto.
    void FireMode();
    // "Reload", started and stopped by name: the reserve grows by a clip
    // first, whatever follows; then the reload of `typeOfAmmo`.
    eng::Routine Reload();
    // "FastKnife", started by name: hide, "KnifeAttack" to the main camera, draw again.
    eng::Routine FastKnife();
    // The grenade key: 1 hides the weapon (stopping a reload) and pulls;
    // 2 throws and draws the weapon again 1 s later.
    eng::Routine EventGrenadeThrow(int status);

    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    // Every-frame steps, in order.
    void scopeOverlay();
    void readiness();
    void laserSight();
    void publishAmmo();
    void crosshairGap(float dt);
    void grenadeKey();
    void ladderHandshake();
    void fireInput();
    void zoom(float dt);
    void recoilReturn(float dt);
    void aim(float dt);
    // Moves the local position along `curVect`, covering it in `duration`, snapping at the end.
    void moveToward(eng::Vec3 target, float duration, float dt);
    // After every frame.
    void muzzleEffects();
    void spreadRecovery(float dt);

    void singleShot();
    void shotgunShot();
    // Starts a burst unless one is under way or the fire rate holds it back.
    void burst();
    eng::Routine Burst();
    // With an empty clip or during a reload: ask for a reload, click.
    void outOfAmmo();
    void fireOneBullet();
    void kick();
    eng::Routine KickRoutine(eng::Vec3 direction, float duration);
    eng::Routine ShellRoutine();
    eng::Routine EmptyClick();
    // Reason 1: hidden for a slash, throw or ladder; reason 2: a reload.
    eng::Routine DisableWeapon(int reason, float waitTime);
    eng::Routine EnableWeapon(int reason);
    // Holds everything back for `drawAnimTime`, then the weapon is ready.
    eng::Routine DrawTime();

    // The put-away without the animation and the wait, shared by both deselects.
    void putAway();
    // Stops "Reload", returns the driver to idle (or resets it) and clears `reloading`.
    void interruptReload(bool resetAnimation);
    void setRenderersShown(bool shown);
    void resetFieldsOfView();
    bool onLadder() const;
    void setCrosshairShown(bool shown);
    // The inventory's fields this weapon writes.
    void setInventoryCanSwitch(bool can);
    void endInventorySwitch();

    eng::RoutineRef drawing_;
};
