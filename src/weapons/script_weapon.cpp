/*
 * Drives one firearm through drawing, aiming, firing, reloading and putting away. SelectWeapon
 * starts the draw time, and only when that has run out does gunActive let onFrame do its steps;
 * after them, onAfterFrame handles the muzzle flash and the spread. Longer actions are routines
 * that talk to the frame steps through shared flags: `reloading`, `inRun` and `knifeOrGrenade` are
 * turned by readiness into canFire and canAim. DisableWeapon and EnableWeapon bracket the actions
 * that take the gun out of use, so a new action of that sort needs both.
 */
#include "weapons/script_weapon.h"

#include <algorithm>
#include <array>

#include "combat/shot.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/camera.h"
#include "game/damage.h"
#include "player/mouse_look_new.h"
#include "player/player_controller.h"
#include "weapons/dynamic_crosshair_new.h"
#include "weapons/throwables.h"
#include "weapons/weapon_display.h"
#include "weapons/weapon_script_animations.h"
#include "weapons/weapons_player.h"

namespace {

const eng::Name kFire1{"Fire1"}, kFire2{"Fire2"};
const eng::Name kHideWeapon{"HideWeapon"}, kFireMode{"FireMode"};
constexpr std::string_view kMuzzleFlashName = "MuzzleFlash";

// Fields of view the cameras return to when the weapon stops zooming.
constexpr float kMainFieldOfView = 60, kWeaponFieldOfView = 45;
// The laser sight ignores this layer.
constexpr int kLaserIgnoredLayer = 8;
constexpr float kLaserRange = 50;

// Why the gun is out of use. Reloading just drops the scope and leaves the model in view, while
// Hidden lowers the model and raises knifeOrGrenade. Ending Hidden also ends a reload.
enum Reason : int { Hidden = 1, Reloading = 2 };

// Null both for an empty handle and for an object without a camera, so callers need a single test.
eng::Camera* cameraOn(const eng::Handle<eng::SceneObject>& o) { return o ? o->getComponent<eng::Camera>() : nullptr; }

MouseLookNew* lookOn(const eng::Handle<eng::SceneObject>& o) { return o ? o->getComponent<MouseLookNew>() : nullptr; }

}  // namespace

void ScriptWeapon::answers(eng::AnswerTable& t) {
    t.on<&ScriptWeapon::Reload>(weapon_routine::Reload);
    t.on<&ScriptWeapon::FastKnife>(weapon_routine::FastKnife);
    t.on<&ScriptWeapon::HideWeapon>(kHideWeapon);
    t.on<&ScriptWeapon::FireMode>(kFireMode);
}

// --- Operations ------------------------------------------------------------------

void ScriptWeapon::SelectWeapon() {
    setCrosshairShown(enableCrosshair);
    if (enableCrosshair && crosshair) crosshair->crosshairType = crosshairType;
    setRenderersShown(true);
    if (weaponAnimationScript) weaponAnimationScript->DrawWeapon();
    show = false;
    // QuickDeselectWeapon stops the reload routine but leaves this flag up; unless it is cleared
    // here, the drawn gun would count as reloading and could not fire.
    reloading = false;
    // A draw restarts the draw time, so a second draw never lets the first one end it early.
    drawing_.stop();
    drawing_ = startRoutine(DrawTime());
    // The switch itself is over now, but canSwitch stays down until DrawTime ends.
    endInventorySwitch();
}

eng::Routine ScriptWeapon::DeselectWeapon() {
    // The gun stops responding at once, while the model stays visible for the 0.5 s of the
    // put-down motion.
    putAway();
    if (weaponAnimationScript) weaponAnimationScript->PutDownWeapon();
    co_await eng::seconds(0.5f);
    setRenderersShown(false);
}

void ScriptWeapon::QuickDeselectWeapon() {
    setRenderersShown(false);
    // Otherwise the reload would run on and fill the clip of a gun that is no longer in hand.
    if (reloading) stopRoutine(weapon_routine::Reload);
    putAway();
}

void ScriptWeapon::HideWeapon() { setRenderersShown(false); }

void ScriptWeapon::Running() {
    inRun = true;
    // Sprinting cancels a reload. The counts change after the waits, so a clip reload is lost
    // whole, while shells already inserted stay in the gun.
    if (reloading) interruptReload(typeOfAmmo == AmmoTypeGun::Shotgun);
}

void ScriptWeapon::StopRunning() { inRun = false; }

void ScriptWeapon::FireMode() {
    // Anything but Auto becomes Auto: from Semi, one call gives Auto, the next BurstAuto, then
    // Auto again.
    typeOfFireMode = typeOfFireMode == FireModeGun::Auto ? FireModeGun::BurstAuto : FireModeGun::Auto;
}

// Started under a name so that running, knifing, grenades, ladders and switching can stop it.
// Stopping it leaves `reloading` up, so whoever stops it must see to it that the flag is cleared.
eng::Routine ScriptWeapon::Reload() {
    // The reserve never runs dry: every request adds a clip, refused or not.
    numberOfClips = eng::addSaturating(numberOfClips, bulletsPerClip);
    if (inRun || reloading || knifeOrGrenade) co_return;
    if (numberOfClips < 1 || bulletsLeft == bulletsPerClip) co_return;
    // Raised before the first wait, so requests in the following frames are turned away above
    // instead of starting a second reload.
    reloading = true;
    startRoutine(DisableWeapon(Reloading, 0));
    switch (typeOfAmmo) {
        case AmmoTypeGun::byClip:
            if (weaponAnimationScript) weaponAnimationScript->ReloadWeapon();
            co_await eng::seconds(reloadTime);
            // A whole clip is spent whatever was left: with 7 of 30 rounds in the gun, the reserve
            // drops by one clip and the gun holds 30.
            numberOfClips -= 1;
            bulletsLeft = bulletsPerClip;
            break;
        case AmmoTypeGun::byBullet: {
            // Read before the wait, because further requests during the reload raise
            // numberOfClips; the branch below goes by the reserve at the start.
            const int reserve = numberOfClips;
            if (weaponAnimationScript) weaponAnimationScript->ReloadWeapon();
            co_await eng::seconds(reloadTime);
            if (reserve > bulletsPerClip) {
                // Rounds still in the gun go back to the reserve: clip 30, 12 left and reserve 90
                // give 90 - 30 + 12 = 72 in reserve and 30 loaded, 102 in total as before.
                numberOfClips = numberOfClips - bulletsPerClip + bulletsLeft;
                bulletsLeft = bulletsPerClip;
            } else {
                // A reserve of one clip or less may not fill the gun: clip 30, 5 left and reserve
                // 20 give 25 loaded and 20 - 20 = 0 in reserve.
                const int filled = std::min(bulletsPerClip, bulletsLeft + numberOfClips);
                numberOfClips -= filled - bulletsLeft;
                bulletsLeft = filled;
            }
            break;
        }
        case AmmoTypeGun::Shotgun: {
            if (weaponAnimationScript) weaponAnimationScript->ReloadStart();
            // Loading two shells takes 0.8 + 2 × 0.9 + 0.9 = 3.5 s from here to the end of the
            // stop motion.
            co_await eng::seconds(0.8f);
            // Firing stops the loading between two shells.
            const eng::Input& input = engine().input();
            while (numberOfClips > 0 && bulletsLeft < bulletsPerClip && !input.buttonDown(kFire1)) {
                if (weaponAnimationScript) weaponAnimationScript->InsertBullet();
                co_await eng::seconds(0.9f);
                // Moved one at a time after its motion, so an interruption between shells neither
                // loses nor invents a round.
                numberOfClips -= 1;
                bulletsLeft += 1;
            }
            if (WeaponScriptAnimations* driver = weaponAnimationScript.get())
                driver->startRoutine(driver->ReloadStop());
            co_await eng::seconds(0.9f);
            break;
        }
    }
    // Common end of the three kinds: this is what clears `reloading`.
    startRoutine(EnableWeapon(Reloading));
}

// The gun comes back 0.4 s after the start and is usable again after a further drawAnimTime: with
// a draw time of 0.5 s, 0.9 s in all.
eng::Routine ScriptWeapon::FastKnife() {
    setRenderersShown(false);
    startRoutine(DisableWeapon(Hidden, 0.3f));
    if (mainCamera) mainCamera->send(msg::KnifeAttack);
    // Must stay longer than the 0.3 s given to DisableWeapon, whose last step hides the model; in
    // the other order it would hide the gun just drawn.
    co_await eng::seconds(0.4f);
    startRoutine(EnableWeapon(Hidden));
}

// Status 1 readies the grenade and lowers the gun, and status 2 throws it and brings the gun back.
// Between the two the gun stays down through knifeOrGrenade, however long the key is held.
eng::Routine ScriptWeapon::EventGrenadeThrow(int status) {
    if (!explosivesScript) co_return;
    ScriptExplosives& throwables = *explosivesScript;
    if (status == 1) {
        // Before DisableWeapon, so that the reload cannot finish while the gun is lowered.
        if (reloading) interruptReload(false);
        startRoutine(DisableWeapon(Hidden, 0.3f));
        throwables.startRoutine(throwables.Pull(1));
    } else if (status == 2 && !throwables.throwing) {
        // grenadeKey can ask for this in several frames running; the `throwing` test above lets
        // one of those requests through.
        throwables.startRoutine(throwables.Throw(2));
        co_await eng::seconds(1);
        startRoutine(EnableWeapon(Hidden));
    }
}

// --- Hooks -----------------------------------------------------------------------------

void ScriptWeapon::onFirstFrame() {
    // The horizontal kick turns the look component on this root object, not the cameras.
    player = &transform().root().object();
    bulletsLeft = bulletsPerClip;
    if (muzzleFlashEnabled && muzzleFlashRenderer) muzzleFlashRenderer->setEnabled(false);
    if (muzzleLightEnabled && muzzleLight) muzzleLight->setEnabled(false);
    // The reserve is set up in clips but counted in rounds for this kind: 4 clips of 30 become
    // 120. The product saturates, since large settings could overflow an int.
    if (typeOfAmmo == AmmoTypeGun::byBullet) numberOfClips = eng::multiplySaturating(bulletsPerClip, numberOfClips);
}

// The order counts: readiness sets canFire and canAim before fireInput and aim read them. Zoom
// comes before aim, so it follows the aiming state of the previous frame.
void ScriptWeapon::onFrame() {
    if (!gunActive) return;
    const float dt = engine().time().deltaTime;
    const eng::Input& input = engine().input();
    if (Zoom == ZoomingGun::Scope) scopeOverlay();
    readiness();
    if (laserEnabled) laserSight();
    publishAmmo();
    if (enableCrosshair && updateCrosshair) crosshairGap(dt);
    // The automatic reload waits until the player stands on the ground, and without a controller
    // it does not start here. The routine gets its name so that stopRoutine can find it.
    if (input.keyDown(eng::Key::R) ||
        (autoReload && bulletsLeft <= 0 && !reloading && codcontroller && codcontroller->grounded))
        startRoutine(Reload(), weapon_routine::Reload);
    if (!aiming && !knifeOrGrenade && input.keyDown(eng::Key::Q)) {
        engine().log("发动斩击" + name());
        startRoutine(FastKnife(), weapon_routine::FastKnife);
        // `reloading` is still up after this; EnableWeapon(Hidden) at the end of the knife stroke
        // clears it.
        if (reloading) stopRoutine(weapon_routine::Reload);
    }
    grenadeKey();
    if (input.keyDown(eng::Key::H)) FireMode();
    ladderHandshake();
    if (canFire) fireInput();
    zoom(dt);
    recoilReturn(dt);
    if (aimDownSights) aim(dt);
}

void ScriptWeapon::onAfterFrame() {
    // Comes after the firing in onFrame, so a shot of this frame is already recorded and its flash
    // appears without delay.
    muzzleEffects();
    spreadRecovery(engine().time().deltaTime);
}

// --- Every-frame steps ----------------------------------------------------------------

void ScriptWeapon::scopeOverlay() {
    const WeaponDisplay* hud = pw ? pw->HUD_MGR.get() : nullptr;
    // Switched off as well as on here, so leaving the scope takes the overlay away on the next
    // active frame.
    if (hud && hud->ScopeRoot) hud->ScopeRoot->setActive(scopeTexture && show);
}

// The first matching state wins: knife, grenade or ladder, then reloading or running, then aiming,
// then free. The strongest one also forbids running, which the free state allows again.
void ScriptWeapon::readiness() {
    if (knifeOrGrenade) {
        if (codcontroller) {
            codcontroller->canRun = false;
            codcontroller->run = false;
        }
        canFire = false;
        canAim = false;
        setInventoryCanSwitch(false);
    } else if (reloading || inRun) {
        canFire = false;
        canAim = false;
        setInventoryCanSwitch(false);
    } else if (aiming) {
        // Aiming blocks just the weapon switch; canFire and canAim keep their last values, so an
        // aimed gun goes on firing.
        setInventoryCanSwitch(false);
    } else {
        canFire = true;
        canAim = true;
        setInventoryCanSwitch(true);
        if (codcontroller) codcontroller->canRun = true;
    }
}

void ScriptWeapon::laserSight() {
    if (!laserGO) return;
    eng::Transform& origin = laserGO->transform();
    auto* line = laserGO->getComponent<eng::LineRenderer>();
    if (line) {
        // The points below are given along the laser object's own forward axis, so the line turns
        // with the gun.
        line->useWorldSpace = false;
        line->setPositionCount(2);
        line->startWidth = 0.01f;
        line->endWidth = 0.002f;
    }
    const eng::Vec3 from = origin.position(), along = origin.forward();
    eng::RayHit hit;
    if (engine().part<eng::Physics>().raycast(from, along, kLaserRange, hit, ~eng::layerBit(kLaserIgnoredLayer))) {
        if (line) {
            line->setPosition(0, {0, 0, 0.6f});
            line->setPosition(1, {0, 0, hit.distance});
        }
        // The dot sits 0.1 short of the surface, so it is not buried in it, and its up axis is
        // turned onto the surface normal.
        if (laserHitPoint)
            laserHitPoint->transform().setPositionAndRotation(from + along * (hit.distance - 0.1f),
                                                              eng::Quat::fromToRotation(eng::Vec3::up(), hit.normal));
    } else {
        // With nothing in range the beam runs far beyond the 50 that was tested, and the dot is
        // parked 100 ahead.
        if (line) line->setPosition(1, {0, 0, 1000});
        if (laserHitPoint) laserHitPoint->transform().setPosition(from + along * 100.f);
    }
}

void ScriptWeapon::publishAmmo() {
    if (!pw) return;
    // Copied in each active frame, so the inventory's numbers follow shots and reloads without
    // being told.
    pw->bullets = bulletsLeft;
    pw->mags = numberOfClips;
}

void ScriptWeapon::crosshairGap(float dt) {
    if (codcontroller && codcontroller->controller) {
        const float v = codcontroller->controller->velocity().length();
        // The gap drifts at 200 per second between a resting and a moving limit: at 50 frames per
        // second it changes by 4 per frame, so it may pass its limit by up to that much.
        if (v <= 3 && charMoves > baseSpread + 10) charMoves -= 200 * dt;
        if (v > 3 && charMoves < hipMaxSpread + 40) charMoves += 200 * dt;
    }
    // Left alone while aiming, when aim hides the crosshair anyway.
    if (!aiming && crosshair) crosshair->spread = charMoves + multiplier * spread;
}

void ScriptWeapon::grenadeKey() {
    if (!explosivesScript) return;
    const eng::Input& input = engine().input();
    if (!aiming && !knifeOrGrenade && input.keyDown(eng::Key::G) && explosivesScript->canPull())
        startRoutine(EventGrenadeThrow(1));
    // Tests the key's state as well as its release: a key let go while the pull was still running
    // gives no release event once the grenade is ready.
    if (explosivesScript->readyToThrow && (input.keyUp(eng::Key::G) || !input.key(eng::Key::G)))
        startRoutine(EventGrenadeThrow(2));
}

void ScriptWeapon::ladderHandshake() {
    if (!codcontroller) return;
    PlayerController& motor = *codcontroller;
    // State 1 asks for the gun to be lowered. Answering with 3 keeps the next frame from lowering
    // it again.
    if (motor.ladderState == 1) {
        if (reloading) interruptReload(false);
        startRoutine(DisableWeapon(Hidden, 0));
        motor.ladderState = 3;
    }
    // State 2 asks for the gun back, and 0 closes the exchange.
    if (motor.ladderState == 2) {
        startRoutine(EnableWeapon(Hidden));
        motor.ladderState = 0;
    }
}

// Single-shot modes react to the press and automatic modes to the held button. The shot methods
// themselves keep the fire rate, so calling them in each frame is harmless.
void ScriptWeapon::fireInput() {
    const eng::Input& input = engine().input();
    switch (typeOfFireMode) {
        case FireModeGun::Semi:
        case FireModeGun::Launcher:
            if (input.buttonDown(kFire1)) singleShot();
            break;
        case FireModeGun::Auto:
            if (input.button(kFire1)) singleShot();
            break;
        case FireModeGun::Shotgun:
            if (input.buttonDown(kFire1)) shotgunShot();
            break;
        case FireModeGun::BurstSemi:
            if (input.buttonDown(kFire1)) burst();
            break;
        case FireModeGun::BurstAuto:
            if (input.button(kFire1)) burst();
            break;
        case FireModeGun::NoWeapon: break;
    }
}

void ScriptWeapon::zoom(float dt) {
    bool zoomed = false;
    switch (Zoom) {
        case ZoomingGun::None: return;
        case ZoomingGun::Simple: zoomed = aiming; break;
        // A scope zooms once `show` is up, that is after the aim motion, whereas Simple starts as
        // soon as the gun aims.
        case ZoomingGun::Scope: zoomed = show; break;
    }
    eng::Camera* main = cameraOn(mainCamera);
    eng::Camera* weapon = cameraOn(weaponCamera);
    if (zoomed) {
        // The speed depends on the target: with scopeFOV 20 and zoomInSpeed 0.5 the view narrows
        // by 40 degrees per second, so the main camera needs 1 s from 60 to 20.
        const float narrowest = static_cast<float>(scopeFOV);
        for (eng::Camera* c : {main, weapon})
            if (c && c->fieldOfView > narrowest)
                c->fieldOfView = std::max(c->fieldOfView - narrowest * dt / zoomInSpeed, narrowest);
    } else {
        // Widens at a rate set by the resting view: with zoomOutSpeed 0.5 it gains 120 degrees per
        // second, and min stops it exactly at 60.
        if (main)
            main->fieldOfView = std::min(main->fieldOfView + kMainFieldOfView * dt / zoomOutSpeed, kMainFieldOfView);
        if (weapon)
            weapon->fieldOfView =
                std::min(weapon->fieldOfView + kWeaponFieldOfView * dt / zoomOutSpeed, kWeaponFieldOfView);
    }
}

void ScriptWeapon::recoilReturn(float dt) {
    if (kickGO) {
        eng::Transform& pivot = kickGO->transform();
        // A share of the remaining angle per frame, so the return is quick at first and slows
        // toward rest.
        pivot.setLocalRotation(eng::slerp(pivot.localRotation(), eng::Quat::identity(), returnSpeed * dt));
    }
    // Undoes the sway that fireOneBullet gives to hip shots, at its own fixed rate.
    transform().setLocalRotation(eng::slerp(transform().localRotation(), eng::Quat::identity(), 3 * dt));
}

void ScriptWeapon::aim(float dt) {
    eng::Transform& t = transform();
    const double now = engine().time().time;
    // Losing canAim, through a reload or a sprint, leads to the lower branch just as releasing the
    // button does.
    if (engine().input().button(kFire2) && canAim) {
        if (!aiming) {
            aiming = true;
            // Measured from where the gun is now, so turning back halfway covers the shorter way
            // in the full time instead of jumping.
            curVect = aimPosition - t.localPosition();
            scopeTexTime = now + aimInSpeed;
        }
        moveToward(aimPosition, aimInSpeed, dt);
        // The overlay replaces the model only when the aim motion has had its time; `show` keeps
        // this to one pass per aim.
        if (now >= scopeTexTime && Zoom == ZoomingGun::Scope && !show) {
            setRenderersShown(false);
            show = true;
        }
        setCrosshairShown(false);
    } else {
        if (aiming) {
            aiming = false;
            curVect = hipPosition - t.localPosition();
            // Needed after a scope, which had hidden the model.
            setRenderersShown(true);
            if (Zoom == ZoomingGun::Scope) show = false;
        }
        moveToward(hipPosition, aimOutSpeed, dt);
        if (enableCrosshair) setCrosshairShown(true);
    }
}

// Moves at a constant speed along curVect, which aim must set when the target changes. A way of
// 0.3 with duration 0.2 and dt 0.02 gives steps of 0.03, about ten frames.
void ScriptWeapon::moveToward(eng::Vec3 target, float duration, float dt) {
    eng::Transform& t = transform();
    const eng::Vec3 at = t.localPosition();
    // Exact comparison works because the last step sets the target itself rather than adding to
    // the position.
    if (at == target) return;
    const float step = curVect.length() / duration * dt;
    if (eng::distance(at, target) >= step) t.setLocalPosition(at + curVect / duration * dt);
    else t.setLocalPosition(target);
}

// --- After every frame ------------------------------------------------------------------

void ScriptWeapon::muzzleEffects() {
    eng::Engine& e = engine();
    // True just in the frame of the shot, so the flash and the light last one frame and go out in
    // the next.
    if (m_LastFrameShot == e.time().frameCount) {
        if (muzzleFlashEnabled) {
            // A fresh roll angle for the flash, so that repeated shots do not look alike.
            const int roll = e.random().range(-10, 10);
            if (muzzleFlash)
                muzzleFlash->transform().setLocalRotation(eng::Quat::euler(0, 0, static_cast<float>(roll)));
            if (muzzleFlashRenderer) muzzleFlashRenderer->setEnabled(true);
        }
        if (muzzleLightEnabled && muzzleLight) muzzleLight->setEnabled(true);
        if (smokeEnabled && smoke && smokePosition) {
            const eng::Transform& at = smokePosition->transform();
            e.spawn(smoke, at.position(), at.rotation());
        }
    } else {
        if (muzzleFlashEnabled && muzzleFlashRenderer) muzzleFlashRenderer->setEnabled(false);
        if (muzzleLightEnabled && muzzleLight) muzzleLight->setEnabled(false);
    }
}

void ScriptWeapon::spreadRecovery(float dt) {
    const float floor = aiming ? 0.01f : baseSpread;
    const float ceiling = aiming ? aimMaxSpread : hipMaxSpread;
    // Raising the gun cuts the spread at once: 5 from the hip becomes 2 when aimMaxSpread is 2.
    // The clamp also catches the overshoot of the last shot.
    spread = eng::clamp(spread, floor, ceiling);
    // May dip just under the floor; the clamp of the next active frame lifts it back.
    if (spread > floor) spread -= spreadDecrease * dt;
}

// --- Shots -------------------------------------------------------------------------------

void ScriptWeapon::singleShot() {
    if (bulletsLeft <= 0 || reloading) {
        outOfAmmo();
        return;
    }
    const double now = engine().time().time;
    if (now <= nextFireTime) return;
    fireOneBullet();
    kick();
    // Counted from this shot and not from the planned time, so a late frame is not made up for: a
    // fireRate of 0.1 gives at most ten shots per second.
    nextFireTime = now + fireRate;
    if (shellsEnabled) startRoutine(ShellRoutine());
}

void ScriptWeapon::shotgunShot() {
    if (bulletsLeft <= 0 || reloading) {
        outOfAmmo();
        return;
    }
    const double now = engine().time().time;
    if (now <= nextFireTime) return;
    // Each pellet is a full bullet with its own damage, and each widens the spread for the ones
    // after it.
    for (int i = 0; i < SGpelletsPerShot; ++i) fireOneBullet();
    nextFireTime = now + fireRate;
    kick();
    // With shotgun ammunition fireOneBullet leaves the count alone, so eight pellets cost the one
    // shell taken here.
    bulletsLeft -= 1;
    if (shellsEnabled) startRoutine(ShellRoutine());
}

void ScriptWeapon::burst() {
    // A burst outlasts the frame that began it; without this test a held button would start
    // another on top.
    if (bursting) return;
    if (bulletsLeft <= 0 || reloading) {
        outOfAmmo();
        return;
    }
    if (engine().time().time <= nextFireTime) return;
    startRoutine(Burst());
}

eng::Routine ScriptWeapon::Burst() {
    for (int i = 0; i < shotsPerBurst; ++i) {
        bursting = true;
        // Checked for each shot, since the clip can run out in mid-burst and the count would
        // otherwise go below zero.
        if (bulletsLeft > 0) fireOneBullet();
        kick();
        if (shellsEnabled) startRoutine(ShellRoutine());
        co_await eng::seconds(burstTime);
    }
    // The pause starts after the last interval: three shots at 0.05 s and a fireRate of 0.3 s put
    // bursts 0.45 s apart.
    nextFireTime = engine().time().time + fireRate;
    bursting = false;
}

void ScriptWeapon::outOfAmmo() {
    if (autoReload) startRoutine(Reload(), weapon_routine::Reload);
    // `playing` spaces the clicks 0.2 s apart while the trigger is held on an empty automatic.
    if (!reloading && !playing && !inRun && !autoReload && !knifeOrGrenade) startRoutine(EmptyClick());
}

// Launches one projectile and does the bookkeeping of a shot; the callers check ammunition and
// timing beforehand. For the spread handed over, 3 at bullet speed 200 gives 3 / 1.5 × 200 / 100 =
// 4.
void ScriptWeapon::fireOneBullet() {
    eng::Engine& e = engine();
    if (bulletTemplate && bulletPosition) {
        const eng::Transform& muzzle = bulletPosition->transform();
        // The spread before this shot widens it, scaled to the bullet's speed.
        const float s = (spread / 1.5f) * (bulletSpeed / 100);
        const float f = static_cast<float>(force);
        // Each kind of bullet takes its own set of values: simple ones no penetration or gravity,
        // rockets just damage and speed.
        switch (bullet) {
            case BulletTypeGun::simpleBullet:
            case BulletTypeGun::Arrow:
                fireBullet(e, bulletTemplate, muzzle.position(), muzzle.rotation(),
                           SimpleBulletSetUp{.damage = damage, .impactForce = f, .spread = s, .speed = bulletSpeed});
                break;
            case BulletTypeGun::advancedBullet:
                fireBullet(e, bulletTemplate, muzzle.position(), muzzle.rotation(),
                           BulletSetUp{.damage = damage,
                                       .impactForce = f,
                                       .maxHits = maxPenetration,
                                       .gravity = bulletGravity,
                                       .spread = s,
                                       .speed = bulletSpeed,
                                       .startPenetrationRange = StartPenetrationRange,
                                       .endPenetrationRange = EndPenetrationRange});
                break;
            case BulletTypeGun::Rocket:
                fireBullet(e, bulletTemplate, muzzle.position(), muzzle.rotation(),
                           RocketSetUp{.damage = damage, .speed = bulletSpeed});
                break;
        }
    }
    // shotgunShot takes its shell itself, once for all pellets.
    if (typeOfAmmo != AmmoTypeGun::Shotgun) bulletsLeft -= 1;
    // muzzleEffects compares this with the current frame to light the flash.
    m_LastFrameShot = e.time().frameCount;
    if (weaponAnimationScript) {
        if (typeOfFireMode == FireModeGun::Auto) weaponAnimationScript->PlayFireAnimAuto();
        else weaponAnimationScript->PlayFireAnimSemi();
    }
    if (aiming) {
        // Tested before adding, so the spread can pass the limit by less than one increase until
        // spreadRecovery clamps it.
        if (spread < aimMaxSpread) spread += spreadIncrease;
    } else {
        if (spread < hipMaxSpread) spread += spreadIncrease;
        // Hip fire sways the weapon; the recoil return undoes it.
        const eng::Quat sway = eng::Quat::euler(e.random().pointInUnitSphere() * 30.f);
        // Goes a small part of the way to a random tilt: at a frame time of 0.02 s, 2 percent of
        // it.
        transform().setLocalRotation(eng::slerp(transform().localRotation(), sway, e.time().deltaTime));
    }
}

void ScriptWeapon::kick() {
    eng::Random& random = engine().random();
    switch (typeOfKickBack) {
        case KickBackTypeGun::None: break;
        case KickBackTypeGun::KB_Auto: {
            const float time = random.range(0.05f, 0.1f);
            const float y = random.range(0.f, kickBackAmountY);
            // Both cameras get the same vertical offset, so the gun's view and the world's view
            // stay in line.
            for (MouseLookNew* look : {lookOn(mainCamera), lookOn(weaponCamera)})
                if (look) {
                    look->offsetY = y;
                    look->kickTime = time;
                }
            const float x = random.range(-kickBackAmountX, kickBackAmountX);
            if (MouseLookNew* look = lookOn(player)) {
                look->offsetX = x;
                look->kickTime = time;
            }
            break;
        }
        case KickBackTypeGun::KB_Semi: {
            const float yaw = random.range(-kickOffset, kickOffset);
            if (kickGO) {
                eng::Transform& pivot = kickGO->transform();
                // Applied in full at once; recoilReturn then eases the pivot back.
                pivot.setLocalEulerAngles(pivot.localEulerAngles() + eng::Vec3{-kickAmount, yaw, 0});
            }
            break;
        }
        case KickBackTypeGun::KB_ADW: {
            const float yaw = random.range(minOffset, maxoffset);
            // Spread over kbtime instead of applied at once. The pivot is tested here because
            // KickRoutine uses it without a check at its start.
            if (kickGO) startRoutine(KickRoutine({-kbamount, yaw, 0}, kbtime));
            break;
        }
    }
}

eng::Routine ScriptWeapon::KickRoutine(eng::Vec3 direction, float duration) {
    const eng::Handle<eng::SceneObject> pivot = kickGO;
    const eng::Quat from = pivot->transform().localRotation();
    // Relative to the present pose, so kicks in quick succession build on one another.
    const eng::Quat to = from * eng::Quat::euler(direction);
    float t = 0;
    while (t < 1) {
        t += engine().time().deltaTime / duration;
        // The pivot may have been destroyed while the routine waited for the frame.
        if (!pivot) co_return;
        // Set from the stored start pose, which overrides what recoilReturn did meanwhile; the
        // return takes hold when the kick is over.
        pivot->transform().setLocalRotation(eng::slerp(from, to, t));
        if (t < 1) co_await eng::nextFrame();
    }
}

eng::Routine ScriptWeapon::ShellRoutine() {
    co_await eng::seconds(timeBeforeEjection);
    if (shellEjectPosition) {
        eng::Transform& at = shellEjectPosition->transform();
        eng::Engine& e = engine();
        if (animatedShell) {
            // An animated shell is handed the ejection point's transform as well, while a rigid
            // one is spawned without it and flies off by force.
            if (shellAnim) e.spawn(shellAnim, at.position(), at.rotation(), &at);
        } else if (shellRigid) {
            eng::SceneObject& shell = e.spawn(shellRigid, at.position(), at.rotation());
            const float push = e.random().range(200.f, 400.f);
            if (auto* body = shell.getComponent<eng::RigidBody>()) body->addForce(transform().right() * push);
        }
    }
    if (playAudioEffect && weaponAnimationScript) weaponAnimationScript->PlayAudioEject();
}

eng::Routine ScriptWeapon::EmptyClick() {
    playing = true;
    if (weaponAnimationScript) weaponAnimationScript->PlayOutOfAmmo();
    co_await eng::seconds(0.2f);
    playing = false;
}

// --- Hiding, drawing and the draw time ------------------------------------------------------

eng::Routine ScriptWeapon::DisableWeapon(int reason, float waitTime) {
    // For a reload the gun stays in view, so leaving the scope is enough.
    if (reason == Reloading) {
        show = false;
        co_return;
    }
    // Raised before the wait, so readiness blocks firing and aiming from its next run and not just
    // when the model is gone.
    knifeOrGrenade = true;
    resetFieldsOfView();
    if (weaponAnimationScript) weaponAnimationScript->QuickPutDownWeapon();
    co_await eng::seconds(waitTime);
    if (weaponAnimationScript) weaponAnimationScript->ReturnReloading();
    setRenderersShown(false);
}

eng::Routine ScriptWeapon::EnableWeapon(int reason) {
    // On a ladder nothing is given back, not even after a reload; a later call with Hidden clears
    // both flags.
    if (onLadder()) co_return;
    if (reason == Reloading) {
        reloading = false;
        co_return;
    }
    setRenderersShown(true);
    if (weaponAnimationScript) weaponAnimationScript->DrawWeapon();
    show = false;
    reloading = false;
    co_await eng::seconds(drawAnimTime);
    // Lowered after the draw motion, so the gun cannot fire while it is still coming up.
    knifeOrGrenade = false;
}

eng::Routine ScriptWeapon::DrawTime() {
    const eng::Time& time = engine().time();
    const double start = time.time;
    // The small tolerance keeps rounding in the time difference from costing one more frame.
    while (time.time - start + eng::kTimeEpsilon < drawAnimTime) {
        // Repeated in each frame of the draw, so a value set elsewhere in the meantime does not
        // open the gun early.
        setInventoryCanSwitch(false);
        canFire = false;
        canAim = false;
        co_await eng::nextFrame();
    }
    if (codcontroller) codcontroller->canRun = true;
    canFire = true;
    setInventoryCanSwitch(true);
    canAim = true;
    // From here on onFrame runs its steps, and readiness takes over the flags set above.
    gunActive = true;
}

// --- Helpers ----------------------------------------------------------------------------------

void ScriptWeapon::putAway() {
    // A draw still running would otherwise finish later and make the stowed gun active again.
    drawing_.stop();
    setInventoryCanSwitch(false);
    canAim = false;
    gunActive = false;
    aiming = false;
    resetFieldsOfView();
    if (codcontroller) codcontroller->canRun = false;
}

// Cancels a reload and makes the gun ready again. The routine is stopped first, so it can neither
// add rounds nor play further motions afterwards.
void ScriptWeapon::interruptReload(bool resetAnimation) {
    stopRoutine(weapon_routine::Reload);
    if (weaponAnimationScript) {
        if (resetAnimation) weaponAnimationScript->ResetReloading();
        else weaponAnimationScript->ReturnReloading();
    }
    startRoutine(EnableWeapon(Reloading));
}

void ScriptWeapon::setRenderersShown(bool shown) {
    // The muzzle flash is left out because muzzleEffects owns its renderer; showing the gun would
    // otherwise light a flash without a shot.
    for (eng::Renderer* r : object().getComponentsInChildren<eng::Renderer>(true))
        if (r->object().name() != kMuzzleFlashName) r->setEnabled(shown);
}

void ScriptWeapon::resetFieldsOfView() {
    if (eng::Camera* c = cameraOn(mainCamera)) c->fieldOfView = kMainFieldOfView;
    if (eng::Camera* c = cameraOn(weaponCamera)) c->fieldOfView = kWeaponFieldOfView;
}

bool ScriptWeapon::onLadder() const { return codcontroller && codcontroller->onLadder; }

void ScriptWeapon::setInventoryCanSwitch(bool can) {
    if (pw) pw->canSwitch = can;
}

void ScriptWeapon::endInventorySwitch() {
    if (pw) pw->switching = false;
}

void ScriptWeapon::setCrosshairShown(bool shown) {
    if (crosshair) crosshair->showCrosshair = shown;
}

void ScriptWeapon::fields(eng::FieldTable& t) {
    t.field<&ScriptWeapon::typeOfFireMode>("typeOfFireMode");
    t.field<&ScriptWeapon::Zoom>("Zoom");
    t.field<&ScriptWeapon::typeOfAmmo>("typeOfAmmo");
    t.field<&ScriptWeapon::typeOfKickBack>("typeOfKickBack");
    t.field<&ScriptWeapon::canFire>("canFire").state();
    t.field<&ScriptWeapon::autoReload>("autoReload");
    t.field<&ScriptWeapon::aimDownSights>("aimDownSights");
    t.field<&ScriptWeapon::muzzleFlashEnabled>("muzzleFlashEnabled");
    t.field<&ScriptWeapon::muzzleFlash>("muzzleFlash");
    t.field<&ScriptWeapon::muzzleFlashRenderer>("muzzleFlashRenderer");
    t.field<&ScriptWeapon::muzzleLightEnabled>("muzzleLightEnabled");
    t.field<&ScriptWeapon::muzzleLight>("muzzleLight");
    t.field<&ScriptWeapon::smokeEnabled>("smokeEnabled");
    t.field<&ScriptWeapon::smokePosition>("smokePosition");
    t.field<&ScriptWeapon::smoke>("smoke");
    t.field<&ScriptWeapon::animatedShell>("animatedShell");
    t.field<&ScriptWeapon::shellsEnabled>("shellsEnabled");
    t.field<&ScriptWeapon::shellEjectPosition>("shellEjectPosition");
    t.field<&ScriptWeapon::shellAnim>("shellAnim");
    t.field<&ScriptWeapon::shellRigid>("shellRigid");
    t.field<&ScriptWeapon::timeBeforeEjection>("timeBeforeEjection")
        .atLeast(0)
        .unit("s")
        .about("delay from a shot to its shell");
    t.field<&ScriptWeapon::playAudioEffect>("playAudioEffect");
    t.field<&ScriptWeapon::mainCamera>("mainCamera");
    t.field<&ScriptWeapon::weaponCamera>("weaponCamera");
    t.field<&ScriptWeapon::player>("player");
    t.field<&ScriptWeapon::weaponAnim>("weaponAnim");
    t.field<&ScriptWeapon::drawAnimTime>("drawAnimTime")
        .atLeast(0)
        .unit("s")
        .about("draw time: no firing, aiming or switching before it ends");
    t.field<&ScriptWeapon::enableOutOfAmmoAnim>("enableOutOfAmmoAnim");
    t.field<&ScriptWeapon::inRun>("inRun").state();
    // At 0 a shot launches nothing, yet still kicks and costs a shell.
    t.field<&ScriptWeapon::SGpelletsPerShot>("SGpelletsPerShot")
        .range(0, 100)
        .unit("pellets")
        .about("pellets per shotgun shot");
    // At 0 the burst loop is skipped, and a press merely sets the next fire time.
    t.field<&ScriptWeapon::shotsPerBurst>("shotsPerBurst").range(0, 100).unit("shots").about("shots per burst");
    t.field<&ScriptWeapon::burstTime>("burstTime").atLeast(0).unit("s").about("interval between the shots of a burst");
    t.field<&ScriptWeapon::bursting>("bursting").state();
    t.field<&ScriptWeapon::maxPenetration>("maxPenetration").atLeast(0).about("penetration handed to advanced bullets");
    t.field<&ScriptWeapon::damage>("damage").range(0, 100000).unit("hit points").about("damage per bullet");
    t.field<&ScriptWeapon::bulletSpeed>("bulletSpeed").atLeast(0).unit("m/s").about("bullet speed");
    t.field<&ScriptWeapon::fireRate>("fireRate")
        .atLeast(0)
        .unit("s")
        .about("least time between shots (between bursts for burst modes)");
    t.field<&ScriptWeapon::force>("force").atLeast(0).about("impact force handed to the bullet");
    t.field<&ScriptWeapon::bulletsPerClip>("bulletsPerClip").range(0, 10000).unit("rounds").about("clip size");
    // For byBullet the value is entered in clips and becomes rounds on the first frame.
    t.field<&ScriptWeapon::numberOfClips>("numberOfClips")
        .range(0, 1000000)
        .about("reserve: whole clips for byClip, rounds for byBullet and Shotgun");
    t.field<&ScriptWeapon::maxNumberOfClips>("maxNumberOfClips").range(0, 1000000).about("not read by the firearm");
    t.field<&ScriptWeapon::reloadTime>("reloadTime").atLeast(0).unit("s").about("clip reload time");
    t.field<&ScriptWeapon::bulletsLeft>("bulletsLeft").state();
    t.field<&ScriptWeapon::gunActive>("gunActive").state();
    t.field<&ScriptWeapon::reloading>("reloading").state();
    t.field<&ScriptWeapon::m_LastFrameShot>("m_LastFrameShot").state();
    t.field<&ScriptWeapon::nextFireTime>("nextFireTime").state();
    t.field<&ScriptWeapon::playing>("playing").state();
    t.field<&ScriptWeapon::kickBackAmountY>("kickBackAmountY");
    t.field<&ScriptWeapon::kickBackAmountX>("kickBackAmountX");
    t.field<&ScriptWeapon::kickAmount>("kickAmount");
    t.field<&ScriptWeapon::kickOffset>("kickOffset");
    t.field<&ScriptWeapon::returnSpeed>("returnSpeed");
    t.field<&ScriptWeapon::kickGO>("kickGO");
    t.field<&ScriptWeapon::kbamount>("kbamount");
    t.field<&ScriptWeapon::minOffset>("minOffset");
    t.field<&ScriptWeapon::maxoffset>("maxoffset");
    t.field<&ScriptWeapon::kbtime>("kbtime").atLeast(0).unit("s").about("KB_ADW: kick duration");
    t.field<&ScriptWeapon::baseSpread>("baseSpread").atLeast(0).about("hip spread floor");
    t.field<&ScriptWeapon::hipMaxSpread>("hipMaxSpread").atLeast(0).about("hip spread ceiling");
    t.field<&ScriptWeapon::aimMaxSpread>("aimMaxSpread").atLeast(0).about("aimed spread ceiling");
    t.field<&ScriptWeapon::spread>("spread").state();
    t.field<&ScriptWeapon::spreadIncrease>("spreadIncrease").atLeast(0).about("spread added per shot");
    t.field<&ScriptWeapon::spreadDecrease>("spreadDecrease").atLeast(0).unit("per s").about("spread lost per second");
    t.field<&ScriptWeapon::scopeFOV>("scopeFOV").range(1, 179).unit("degrees").about("zoomed field of view");
    t.field<&ScriptWeapon::show>("show");
    t.field<&ScriptWeapon::scopeTexture>("scopeTexture");
    t.field<&ScriptWeapon::scopeBackgroundText>("scopeBackgroundText");
    t.field<&ScriptWeapon::zoomInSpeed>("zoomInSpeed");
    t.field<&ScriptWeapon::zoomOutSpeed>("zoomOutSpeed");
    t.field<&ScriptWeapon::scoped>("scoped");
    t.field<&ScriptWeapon::aiming>("aiming").state();
    t.field<&ScriptWeapon::hipPosition>("hipPosition");
    t.field<&ScriptWeapon::aimPosition>("aimPosition");
    t.field<&ScriptWeapon::aimInSpeed>("aimInSpeed")
        .atLeast(0)
        .unit("s")
        .about("time to move to the aim position; also the delay before the scope overlay");
    t.field<&ScriptWeapon::aimOutSpeed>("aimOutSpeed").atLeast(0).unit("s").about("time to move back to the hip");
    t.field<&ScriptWeapon::quickReloadTime>("quickReloadTime").atLeast(0).unit("s").about("not read by the firearm");
    t.field<&ScriptWeapon::curVect>("curVect").state();
    t.field<&ScriptWeapon::canAim>("canAim");
    t.field<&ScriptWeapon::aimed>("aimed").state();
    t.field<&ScriptWeapon::laserEnabled>("laserEnabled");
    t.field<&ScriptWeapon::laserGO>("laserGO");
    t.field<&ScriptWeapon::laserHitPoint>("laserHitPoint");
    t.field<&ScriptWeapon::enableCrosshair>("enableCrosshair");
    t.field<&ScriptWeapon::updateCrosshair>("updateCrosshair");
    t.field<&ScriptWeapon::multiplier>("multiplier");
    t.field<&ScriptWeapon::crosshairType>("crosshairType");
    t.field<&ScriptWeapon::codcontroller>("codcontroller");
    t.field<&ScriptWeapon::weaponAnimationScript>("weaponAnimationScript");
    t.field<&ScriptWeapon::explosivesScript>("explosivesScript");
    t.field<&ScriptWeapon::crosshair>("crosshair");
    t.field<&ScriptWeapon::pw>("pw");
    t.field<&ScriptWeapon::bulletTemplate>("bulletTemplate");
    t.field<&ScriptWeapon::bulletPosition>("bulletPosition");
    t.field<&ScriptWeapon::bulletGravity>("bulletGravity");
    t.field<&ScriptWeapon::scopeTexTime>("scopeTexTime").state();
    t.field<&ScriptWeapon::knifeOrGrenade>("knifeOrGrenade").state();
    t.field<&ScriptWeapon::charMoves>("charMoves").state();
    t.field<&ScriptWeapon::bullet>("bullet");
    t.field<&ScriptWeapon::StartPenetrationRange>("StartPenetrationRange");
    t.field<&ScriptWeapon::EndPenetrationRange>("EndPenetrationRange");
}
