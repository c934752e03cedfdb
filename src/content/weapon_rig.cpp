/*
 * Builds the player's weapons and hangs them on a finished player object. addWeaponRig puts an
 * inventory under the main camera, then makes the display, the sway pivots, a ScriptWeapon model
 * for each firearm, the knife, the throwables and the sentry gun preview, and ties them together.
 * The weapon list is filled in RigWeapon order, so an enum value serves as list index in slots,
 * pickups and shop stations alike. A gun must be tuned before its driver and barrel are built, as
 * both read the modes set there. Clips, sounds and bullet templates are made once and shared.
 */
#include "content/weapon_rig.h"

#include "content/explosives_rig.h"
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/child_object.h"
#include "game/damage.h"
#include "content/combat_templates.h"
#include "content/explosives_rig.h"
#include "content/remove_after.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "combat/manager_score.h"
#include "player/player_controller.h"
#include "weapons/breath.h"
#include "weapons/controller_weapon.h"
#include "weapons/crosshair_bars.h"
#include "weapons/dynamic_crosshair_new.h"
#include "weapons/info_weapon.h"
#include "weapons/instantiate_sentry_gun_new.h"
#include "weapons/melee_knife_new.h"
#include "weapons/script_weapon.h"
#include "weapons/throwables.h"
#include "weapons/tilt_weapon.h"
#include "engine/ui.h"
#include "weapons/weapon_controller_script.h"
#include "weapons/weapon_on_delay.h"
#include "weapons/weapon_script_animations.h"
#include "weapons/weapons_player.h"

namespace content {

namespace {

using namespace weapon_parts;

const eng::Name kBuyWeaponsTag{"BuyWeapons"};
const eng::Name kZhanji{"zhanji"};

// Clip names of every firearm's driver (each weapon has its own clip player).
const eng::Name kDraw{"Draw"}, kPutDown{"PutDown"}, kFire{"Fire"}, kReloadClip{"Reload"}, kFireEmpty{"FireEmpty"},
    kIdle{"Idle"}, kIdleLoaded{"IdleLoaded"}, kReloadStart{"ReloadStart"}, kInsertShell{"InsertShell"},
    kReloadEnd{"ReloadEnd"};
// The run pose clips of each weapon's pivot.
const eng::Name kRunSway{"RunSway"}, kRunIdle{"RunIdle"};

// Members are initialized in the order they are declared, so `particles` must stay above
// `penetratingBullet`, whose initializer uses it. Clip names must equal the eng::Name constants
// above, such as "Draw" and kDraw, because the drivers refer to clips by name.
struct RigAssets {
    eng::AnimationClipRef draw = eng::makeAnimation("Draw", 0.6f);
    eng::AnimationClipRef putDown = eng::makeAnimation("PutDown", 0.5f);
    eng::AnimationClipRef fire = eng::makeAnimation("Fire", 0.2f);
    eng::AnimationClipRef reload = eng::makeAnimation("Reload", 2);
    eng::AnimationClipRef fireEmpty = eng::makeAnimation("FireEmpty", 0.2f);
    eng::AnimationClipRef idle = eng::makeAnimation("Idle", 2, eng::Wrap::Loop);
    eng::AnimationClipRef idleLoaded = eng::makeAnimation("IdleLoaded", 2, eng::Wrap::Loop);
    eng::AnimationClipRef reloadStart = eng::makeAnimation("ReloadStart", 0.8f);
    eng::AnimationClipRef insertShell = eng::makeAnimation("InsertShell", 0.9f);
    eng::AnimationClipRef reloadEnd = eng::makeAnimation("ReloadEnd", 0.9f);
    eng::AnimationClipRef runSway = eng::makeAnimation("RunSway", 0.7f, eng::Wrap::Loop);
    eng::AnimationClipRef runIdle = eng::makeAnimation("RunIdle", 1, eng::Wrap::Loop);
    eng::AnimationClipRef breathIdle = eng::makeAnimation("IdleAnimation", 2, eng::Wrap::Loop);
    eng::AnimationClipRef breath = eng::makeAnimation("Breath2", 3, eng::Wrap::Loop);
    eng::AnimationClipRef knifeSlash = eng::makeAnimation("KnifeSlash", 0.5f);
    eng::AnimationClipRef cameraKnife = eng::makeAnimation("CameraKnife", 0.5f);

    eng::SoundClipRef fireSound = eng::makeSound("WeaponFire", 0.4f);
    eng::SoundClipRef drawSound = eng::makeSound("WeaponDraw", 0.4f);
    eng::SoundClipRef reloadSound = eng::makeSound("WeaponReload", 2);
    eng::SoundClipRef outOfAmmo = eng::makeSound("WeaponEmpty", 0.2f);
    eng::SoundClipRef shellInsert = eng::makeSound("ShellInsert", 0.3f);
    eng::SoundClipRef shellPump = eng::makeSound("ShotgunPump", 0.5f);
    eng::SoundClipRef shellEject = eng::makeSound("ShellEject", 0.3f);
    eng::SoundClipRef runBreath = eng::makeSound("RunBreath", 4);
    eng::SoundClipRef slash = eng::makeSound("KnifeSlash", 0.4f);
    eng::SoundClipRef slashConcrete = eng::makeSound("KnifeConcrete", 0.5f);
    eng::SoundClipRef slashFlesh = eng::makeSound("KnifeFlesh", 0.4f);
    eng::SoundClipRef slashMetal = eng::makeSound("KnifeMetal", 0.4f);
    eng::SoundClipRef purchaseRefused = eng::makeSound("PurchaseRefused", 0.3f);

    eng::TextureRef scope = eng::makeTexture("SniperScope");

    ImpactParticles particles = makeImpactParticles();
    eng::Template simpleBullet = makeBulletSimpleTemplate({}, makeImpactTemplates());
    eng::Template penetratingBullet = makeBulletTemplate({}, makeMarkTemplate(particles));
    eng::Template smoke = makeParticlesTemplate("Muzzle smoke", 0.6f);
    eng::Template animatedShell = makeParticlesTemplate("Animated shell", 0.5f);
    // A rigid body for guns that throw a solid shell, unlike `animatedShell`, which is a particle
    // effect.
    eng::Template shell = eng::Template("Shell", [](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Shell");
        o.addComponent<eng::BoxCollider>().setSize({0.01f, 0.01f, 0.03f});
        o.addComponent<eng::RigidBody>().setMass(0.02f);
        o.addComponent<eng::Renderer>();
        // Clears each ejected shell after 3 seconds, so long automatic fire does not fill the
        // scene with bodies.
        o.addComponent<RemoveAfter>().seconds = 3;
        return o;
    });
};

const RigAssets& assets() {
    // Built on the first call and kept until the program ends, so every rig shares the same clips,
    // sounds and bullet templates. Callers may hold the returned reference.
    static const RigAssets a;
    return a;
}

// The player's part of that name, depth first.
eng::SceneObject& part(eng::SceneObject& root, const char* name) {
    // An explicit stack takes the place of recursion. The root itself is tested too, and the first
    // match wins, so names should be unique within the player.
    std::vector<eng::Transform*> stack{&root.transform()};
    while (!stack.empty()) {
        eng::Transform* at = stack.back();
        stack.pop_back();
        if (at->object().name() == name) return at->object();
        // Pushed last to first, so child 0 is popped first and a branch is finished before its
        // next sibling starts. Testing `i-- > 0` lets an unsigned index visit 0 and then stop.
        for (std::size_t i = at->childCount(); i-- > 0;) stack.push_back(&at->child(i));
    }
    // The function returns a reference and so has no way to report "not found"; a player built
    // without the part stops the build here.
    throw std::runtime_error(std::string("the player has no part named ") + name);
}

// --- The firearms ---------------------------------------------------------------------

// What sets one firearm apart: its modes, ballistics and extras.
void tune(ScriptWeapon& w, RigWeapon weapon) {
    const RigAssets& a = assets();
    // Shared settings come first and the cases override what differs. A field that no line sets
    // keeps ScriptWeapon's own default, so call this on a fresh component: nothing left over from
    // another weapon is reset.
    w.enableCrosshair = true;
    w.updateCrosshair = true;
    w.bulletTemplate = a.simpleBullet;
    switch (weapon) {
        // Undoes the shared settings. With no bullet, ammunition or crosshair the empty hand is
        // still a ScriptWeapon, so it can stand in the weapon list and be drawn and put away like
        // a gun.
        case RigWeapon::Hands:
            w.typeOfFireMode = FireModeGun::NoWeapon;
            w.autoReload = false;
            w.bulletsPerClip = 0;
            w.numberOfClips = 0;
            w.drawAnimTime = 0.4f;
            w.enableCrosshair = false;
            w.updateCrosshair = false;
            w.bulletTemplate = {};
            break;
        case RigWeapon::Pistol:
            w.typeOfFireMode = FireModeGun::Semi;
            w.Zoom = ZoomingGun::Simple;
            w.typeOfAmmo = AmmoTypeGun::byBullet;
            w.typeOfKickBack = KickBackTypeGun::KB_Semi;
            w.aimDownSights = true;
            w.bulletsPerClip = 12;
            w.numberOfClips = 4;
            w.damage = 20;
            w.fireRate = 0.15f;
            w.reloadTime = 1.5f;
            w.bulletSpeed = 150;
            w.drawAnimTime = 0.5f;
            w.scopeFOV = 45;
            w.muzzleFlashEnabled = true;
            w.shellsEnabled = true;
            break;
        case RigWeapon::Rifle:
            w.typeOfFireMode = FireModeGun::Auto;
            w.Zoom = ZoomingGun::Simple;
            w.typeOfAmmo = AmmoTypeGun::byClip;
            w.typeOfKickBack = KickBackTypeGun::KB_Auto;
            w.aimDownSights = true;
            w.bulletsPerClip = 30;
            w.numberOfClips = 3;
            w.damage = 25;
            w.fireRate = 0.1f;
            w.reloadTime = 2.5f;
            w.bulletSpeed = 300;
            w.scopeFOV = 40;
            w.muzzleFlashEnabled = true;
            w.muzzleLightEnabled = true;
            w.smokeEnabled = true;
            w.shellsEnabled = true;
            w.playAudioEffect = true;
            break;
        case RigWeapon::Carbine:
            w.typeOfFireMode = FireModeGun::BurstSemi;
            w.typeOfAmmo = AmmoTypeGun::byBullet;
            w.typeOfKickBack = KickBackTypeGun::KB_ADW;
            w.bulletsPerClip = 24;
            w.numberOfClips = 3;
            w.damage = 18;
            w.fireRate = 0.4f;
            w.burstTime = 0.08f;
            w.reloadTime = 2;
            w.bulletSpeed = 250;
            w.kbamount = 4;
            w.laserEnabled = true;
            w.muzzleFlashEnabled = true;
            break;
        case RigWeapon::Shotgun:
            w.typeOfFireMode = FireModeGun::Shotgun;
            w.typeOfAmmo = AmmoTypeGun::Shotgun;
            w.typeOfKickBack = KickBackTypeGun::KB_Semi;
            w.bulletsPerClip = 8;
            w.numberOfClips = 24;
            w.SGpelletsPerShot = 10;
            w.damage = 12;
            w.fireRate = 0.8f;
            w.bulletSpeed = 120;
            w.hipMaxSpread = 0.4f;
            w.kickAmount = 6;
            w.muzzleFlashEnabled = true;
            w.shellsEnabled = true;
            // Makes addBarrel hand over the particle shell instead of the rigid one; it counts
            // there only together with shellsEnabled.
            w.animatedShell = true;
            w.timeBeforeEjection = 0.3f;
            break;
        case RigWeapon::Sniper:
            w.typeOfFireMode = FireModeGun::Semi;
            w.Zoom = ZoomingGun::Scope;
            w.typeOfAmmo = AmmoTypeGun::byBullet;
            w.typeOfKickBack = KickBackTypeGun::KB_ADW;
            // The bullet type and the template change together: this replaces the simple bullet
            // set above with the penetrating one.
            w.bullet = BulletTypeGun::advancedBullet;
            w.bulletTemplate = a.penetratingBullet;
            w.aimDownSights = true;
            w.scopeTexture = a.scope;
            w.scopeFOV = 15;
            w.bulletsPerClip = 5;
            w.numberOfClips = 4;
            w.damage = 120;
            w.force = 200;
            w.fireRate = 1.2f;
            w.reloadTime = 3;
            w.bulletSpeed = 800;
            w.maxPenetration = 3;
            // 0 lets the bullet derive its drop from its speed.
            w.bulletGravity = 0;
            w.kbamount = 8;
            w.muzzleFlashEnabled = true;
            break;
        case RigWeapon::Launcher:
            w.typeOfFireMode = FireModeGun::Launcher;
            w.typeOfAmmo = AmmoTypeGun::byClip;
            w.typeOfKickBack = KickBackTypeGun::KB_Semi;
            w.bulletsPerClip = 1;
            w.numberOfClips = 5;
            w.damage = 150;
            w.force = 500;
            w.fireRate = 1;
            w.reloadTime = 2;
            w.bulletSpeed = 60;
            w.kickAmount = 8;
            w.smokeEnabled = true;
            break;
        // Never tuned in practice: addWeaponRig gives it a bare list entry without a ScriptWeapon.
        // The case keeps the switch complete.
        case RigWeapon::RemoteCharge: break;
    }
}

// The parts that every firearm points at, gathered once by addWeaponRig and passed down. The
// struct lives on that function's stack, so nothing that is built may keep a reference to the Rig
// itself; components take the addresses of the parts instead.
struct Rig {
    eng::Engine& e;
    PlayerController& motor;
    eng::SceneObject& mainCamera;
    eng::SceneObject& weaponCamera;
    WeaponsPlayer& inventory;
    DynamicCrosshairNew& crosshair;
    eng::SceneObject& breath;
};

// The driver's clips and sounds; the shell-by-shell clips for the shotgun,
// the loaded idle for the launcher.
void addDriver(eng::SceneObject& model, ScriptWeapon& firearm, eng::SceneObject& reloadSounds) {
    // Call after tune: the fire mode and ammunition type decide which clips are added. Driver and
    // firearm then refer to each other, the gun through weaponAnimationScript and the driver
    // through weaponScript.
    const RigAssets& a = assets();
    auto& clips = model.addComponent<eng::ClipPlayer>();
    for (const eng::AnimationClipRef& c : {a.draw, a.putDown, a.fire, a.reload, a.fireEmpty, a.idle}) clips.addClip(c);
    model.addComponent<eng::SoundEmitter>();
    auto& driver = model.addComponent<WeaponScriptAnimations>();
    driver.weaponScript = &firearm;
    driver.soundGO = &reloadSounds;
    firearm.weaponAnimationScript = &driver;
    if (firearm.typeOfFireMode == FireModeGun::NoWeapon) {
        // The empty hand only comes and goes.
        driver.drawAnim = kDraw;
        driver.drawReturnAnim = kPutDown;
        driver.drawSound = a.drawSound;
        // Leaves the fire, reload and idle names unset and skips the extra clips below.
        return;
    }
    driver.drawAnim = kDraw;
    driver.drawReturnAnim = kPutDown;
    driver.fireAnim = kFire;
    driver.reloadAnim = kReloadClip;
    driver.fireEmptyAnim = kFireEmpty;
    driver.idleAnim = kIdle;
    driver.fireSound = a.fireSound;
    driver.drawSound = a.drawSound;
    driver.reloadSound = a.reloadSound;
    driver.outOfAmmo = a.outOfAmmo;
    driver.audioShellEject = a.shellEject;
    // Tests the ammunition type, not the fire mode. Clips and names go in together, since a name
    // whose clip is missing from this player would have nothing to play.
    if (firearm.typeOfAmmo == AmmoTypeGun::Shotgun) {
        for (const eng::AnimationClipRef& c : {a.reloadStart, a.insertShell, a.reloadEnd}) clips.addClip(c);
        driver.startReload = kReloadStart;
        driver.insertBullet = kInsertShell;
        driver.endReload = kReloadEnd;
        driver.SGinsert = a.shellInsert;
        driver.SGpump = a.shellPump;
    }
    if (firearm.typeOfFireMode == FireModeGun::Launcher) {
        clips.addClip(a.idleLoaded);
        driver.idleLoadedAnim = kIdleLoaded;
    }
}

// The muzzle, its effects, the shell port and the laser, as the tuning asks.
void addBarrel(Rig& rig, ScriptWeapon& firearm, eng::SceneObject& kick) {
    // Muzzle, shell port and laser all hang from the kick object, so they move with the visible
    // model, which is its child too. Call after tune, whose switches decide what is built; a
    // switch left off leaves the matching fields of the firearm untouched.
    eng::Engine& e = rig.e;
    eng::SceneObject& muzzle = child(e, "Muzzle", kick, {0, 0.05f, 0.6f});
    firearm.bulletPosition = &muzzle;
    // One object serves both effects, so either switch is enough to create it. The light is added
    // only on request, which in the present tuning means the rifle.
    if (firearm.muzzleFlashEnabled || firearm.muzzleLightEnabled) {
        eng::SceneObject& flash = child(e, "MuzzleFlash", muzzle);
        firearm.muzzleFlash = &flash;
        firearm.muzzleFlashRenderer = &flash.addComponent<eng::Renderer>();
        if (firearm.muzzleLightEnabled) firearm.muzzleLight = &flash.addComponent<eng::LightSource>();
    }
    if (firearm.smokeEnabled) {
        firearm.smokePosition = &muzzle;
        firearm.smoke = assets().smoke;
    }
    if (firearm.shellsEnabled) {
        firearm.shellEjectPosition = &child(e, "Shell Eject", kick, {0.05f, 0.08f, 0.15f});
        // One of the two shell kinds, never both: with the present tuning the shotgun gets the
        // animated one, the pistol and rifle the rigid one.
        if (firearm.animatedShell) firearm.shellAnim = assets().animatedShell;
        else firearm.shellRigid = assets().shell;
    }
    if (firearm.laserEnabled) {
        eng::SceneObject& laser = child(e, "Laser", kick, {0, -0.03f, 0.4f});
        laser.addComponent<eng::LineRenderer>();
        eng::SceneObject& dot = child(e, "Laser Dot", laser);
        dot.addComponent<eng::Renderer>();
        firearm.laserGO = &laser;
        firearm.laserHitPoint = &dot;
    }
}

// Makes two layers per weapon. The pivot plays the run pose, while the model under it holds the
// gun script and the hip offset, so the two act on different transforms and do not overwrite each
// other.
WeaponEntry addFirearm(Rig& rig, RigWeapon weapon) {
    eng::Engine& e = rig.e;
    const std::string name = rigWeaponName(weapon);
    const eng::Vec3 hip{0.2f, -0.25f, 0.45f};

    eng::SceneObject& pivot = child(e, (name + " Pivot").c_str(), rig.breath);
    auto& pivotClips = pivot.addComponent<eng::ClipPlayer>();
    pivotClips.addClip(assets().runSway);
    pivotClips.addClip(assets().runIdle);
    auto& sway = pivot.addComponent<ControllerWeapon>();

    eng::SceneObject& model = child(e, name.c_str(), pivot, hip);
    auto& firearm = model.addComponent<ScriptWeapon>();
    tune(firearm, weapon);
    // The same vector the model was placed at, so the gun's resting position agrees with where it
    // starts.
    firearm.hipPosition = hip;
    firearm.aimPosition = {0, -0.17f, 0.3f};
    firearm.mainCamera = &rig.mainCamera;
    firearm.weaponCamera = &rig.weaponCamera;
    firearm.codcontroller = &rig.motor;
    firearm.crosshair = &rig.crosshair;
    firearm.pw = &rig.inventory;

    eng::SceneObject& kick = child(e, "Kick", model);
    firearm.kickGO = &kick;
    // Put away until the inventory draws it.
    child(e, "Model", kick).addComponent<eng::Renderer>().setEnabled(false);
    eng::SceneObject& reloadSounds = child(e, "Reload Sounds", model);
    reloadSounds.addComponent<eng::SoundEmitter>();
    addDriver(model, firearm, reloadSounds);
    if (weapon != RigWeapon::Hands) addBarrel(rig, firearm, kick);

    sway.moveTo = {0.12f, -0.06f, -0.05f};
    sway.rotateTo = {8, -35, 12};
    sway.movementSpeed = 6;
    sway.sway = kRunSway;
    sway.idle = kRunIdle;
    sway.anim = &pivot;
    sway.codcontroller = &rig.motor;
    sway.weaponScript = &firearm;
    // Starts off, like the model's renderer, because the weapon is put away. The list entry keeps
    // a way to reach it through wepController.
    sway.setEnabled(false);

    auto entry = std::make_shared<WeaponListNew>();
    entry->weaponName = name;
    entry->weaponGO = &model;
    entry->wepController = &sway;
    entry->weapon = &firearm;
    entry->showAmmo = weapon != RigWeapon::Hands;
    // The empty hand cannot be dropped, so its entry has no pickup. A pickup carries the RigWeapon
    // number, which leads back to this entry in the list.
    if (weapon != RigWeapon::Hands) entry->weaponToDrop = makeWeaponPickupTemplate(weapon);
    return entry;
}

// --- The other parts -------------------------------------------------------------------------

// The sway pivots between the arms and the weapons; returns the innermost.
eng::SceneObject& addSwayPivots(eng::Engine& e, eng::SceneObject& arms, PlayerController& motor,
                                eng::CharacterMover& mover) {
    // Each effect gets an object of its own, nested as lag, tilt, strafe tilt and breath, so their
    // offsets add up instead of overwriting one another. Weapons hung under the innermost one
    // inherit all four.
    eng::SceneObject& lag = child(e, kWeaponSway, arms);
    lag.addComponent<WeaponOnDelay>();
    eng::SceneObject& tilt = child(e, kWeaponTilt, lag);
    tilt.addComponent<TiltWeapon2New>().on = true;
    eng::SceneObject& strafe = child(e, kWeaponStrafeTilt, tilt);
    strafe.addComponent<TiltWeaponSidewaysNew>();
    eng::SceneObject& breath = child(e, kWeaponBreath, strafe);
    auto& clips = breath.addComponent<eng::ClipPlayer>();
    clips.addClip(assets().breathIdle);
    clips.addClip(assets().breath);
    breath.addComponent<AnimationBreath>();
    auto& panting = breath.addComponent<eng::SoundEmitter>();
    panting.clip = assets().runBreath;
    panting.loop = true;
    // The loop runs from creation at zero volume, so making the panting heard takes a change of
    // volume and no restart.
    panting.volume = 0;
    panting.playOnCreate = true;
    auto& runBreath = breath.addComponent<RunBreathNew>();
    runBreath.controller = &mover;
    runBreath.codCon = &motor;
    return breath;
}

void addKnife(eng::Engine& e, eng::SceneObject& mainCamera) {
    // The knife hangs directly from the camera, outside the sway pivots, so they do not move it. A
    // slash uses two clip players, one on the knife and one on the camera, and the script that
    // drives both sits on the camera.
    const RigAssets& a = assets();
    eng::SceneObject& knife = child(e, kKnife, mainCamera, {0.15f, -0.2f, 0.4f});
    knife.addComponent<eng::Renderer>();
    auto& knifeClips = knife.addComponent<eng::ClipPlayer>();
    knifeClips.addClip(a.knifeSlash);
    // A point 10 units straight ahead; as a child of the camera it turns with the view. The blade
    // receives it as `go`.
    eng::SceneObject& aim = child(e, kKnifeAim, mainCamera, {0, 0, 10});

    auto& cameraClips = mainCamera.addComponent<eng::ClipPlayer>();
    cameraClips.addClip(a.cameraKnife);
    mainCamera.addComponent<eng::SoundEmitter>();
    auto& blade = mainCamera.addComponent<MeleeKnifeNew>();
    blade.anim = &knifeClips;
    blade.cameraKnAnim = &cameraClips;
    blade.slash = a.slash;
    // This name and the next must equal those given to the two clips in RigAssets, or the clip
    // players would hold no clip of that name.
    blade.knifeAnimation = "KnifeSlash";
    blade.cameraKnifeAnim = "CameraKnife";
    blade.knifeGO = &knife;
    blade.defaultParticles = a.particles.concrete;
    blade.bloodParticles = a.particles.blood;
    blade.woodParticles = a.particles.wood;
    blade.metalParticles = a.particles.metal;
    blade.concreteParticles = a.particles.concrete;
    blade.go = &aim;
    blade.audioConcrete = a.slashConcrete;
    blade.audioEnemy = a.slashFlesh;
    blade.audioMetal = a.slashMetal;
}

// The display's weapon parts until the display exists: the crosshair bars
// and the slash button. The crosshair's controller goes on `host`, off the
// root it hides, or hiding the root would stop it for good.
DynamicCrosshairNew& addDisplay(eng::Engine& e, eng::SceneObject& player, eng::SceneObject& host,
                                eng::SceneObject*& cooldown, eng::SceneObject*& lock, eng::SceneObject*& button) {
    // `cooldown`, `lock` and `button` are outputs: they are null on entry and set below, and the
    // caller then wires them to the inventory.
    eng::SceneObject& display = child(e, kWeaponDisplay, player);
    display.addComponent<eng::Canvas>();

    eng::SceneObject& cross = child(e, kCrosshair, display);
    auto& bars = cross.addComponent<CrosshairBars>();
    bars.RootCross = &cross.addComponent<eng::TintedRect>();
    bars.CrossUp = &child(e, "CrossUp", cross).addComponent<eng::TintedRect>();
    bars.CrossDown = &child(e, "CrossDown", cross).addComponent<eng::TintedRect>();
    bars.CrossLeft = &child(e, "CrossLeft", cross).addComponent<eng::TintedRect>();
    bars.CrossRight = &child(e, "CrossRight", cross).addComponent<eng::TintedRect>();
    auto& crosshair = host.addComponent<DynamicCrosshairNew>();
    crosshair.HUD = &bars;
    crosshair.Color = eng::Color::white();
    crosshair.SizeRoot = 1;

    button = &child(e, kSlashButton, display);
    button->addComponent<eng::UiImage>();
    button->addComponent<eng::UiButton>();
    cooldown = &child(e, kSlashCooldown, *button);
    cooldown->addComponent<eng::ProgressBar>();
    lock = &child(e, kSlashLock, *button);
    lock->addComponent<eng::UiImage>();
    return crosshair;
}

eng::SceneObject& addSentryPreview(eng::Engine& e, eng::SceneObject& player, WeaponsPlayer& inventory) {
    // In front of the player, its centre a sentry gun's half height above the feet.
    eng::SceneObject& preview = child(e, kSentryPreview, player, {0, kSentryGunHeight / 2 - 1, 2});
    // Keeps rays that honour this layer, such as those cast while placing the gun, from stopping
    // at the preview itself.
    preview.setLayer(eng::kIgnoreRaysLayer);
    auto& volume = preview.addComponent<eng::BoxCollider>();
    // The centre sits half a gun's height above the feet. The box is 0.1 shorter than the gun, so
    // its lower face stays 0.05 above level ground and the floor does not count as an overlap.
    volume.setSize({0.8f, kSentryGunHeight - 0.1f, 0.8f});
    volume.setTrigger(true);
    // Kinematic, so it is carried along by its parent and gravity does not pull it away; as a
    // trigger it can sense overlaps without pushing anything.
    preview.addComponent<eng::RigidBody>().setKinematic(true);
    preview.addComponent<eng::Renderer>();
    auto& placing = preview.addComponent<InstantiateSentryGunNew>();
    placing.rayDistance = kSentryGunHeight;
    placing.sentryGun = makeRigSentryGunTemplate();
    placing.sentrySpawnPos = &preview;
    placing.playerWeapons = &inventory;
    preview.setActive(false);
    return preview;
}

}  // namespace

const char* rigWeaponName(RigWeapon weapon) {
    switch (weapon) {
        case RigWeapon::Hands: return "徒手";
        case RigWeapon::Pistol: return "手枪";
        case RigWeapon::Rifle: return "步枪";
        case RigWeapon::Carbine: return "卡宾枪";
        case RigWeapon::Shotgun: return "霰弹枪";
        case RigWeapon::Sniper: return "狙击枪";
        case RigWeapon::Launcher: return "榴弹发射器";
        case RigWeapon::RemoteCharge: return "C4";
    }
    // Reached only by a value that no case covers, such as a bad cast from int; callers then get
    // an empty name, not null.
    return "";
}

WeaponsPlayer& addWeaponRig(eng::Engine& e, eng::SceneObject& player, const WeaponRigSettings& settings) {
    // Many fields are set well after their component is added, such as explosivesScript near the
    // end, so the whole assembly stays inside one scope.
    eng::Engine::BuildScope scope(e);
    // The player must already have a PlayerController, a CharacterMover and the named camera and
    // arms parts; a missing part throws.
    auto& motor = player.requireComponent<PlayerController>();
    eng::SceneObject& mainCamera = part(player, player_parts::kMainCamera);
    eng::SceneObject& weaponCamera = part(player, player_parts::kWeaponCamera);

    eng::SceneObject& holder = child(e, kWeaponHolder, mainCamera);
    holder.addComponent<eng::SoundEmitter>();
    auto& inventory = holder.addComponent<WeaponsPlayer>();
    auto& levelStart = holder.addComponent<WeaponControllerScript>();
    eng::SceneObject& drop = child(e, kDropPosition, holder, {0, -0.3f, 1});

    eng::SceneObject *cooldown = nullptr, *lock = nullptr, *button = nullptr;
    DynamicCrosshairNew& crosshair = addDisplay(e, player, holder, cooldown, lock, button);
    button->requireComponent<eng::UiButton>().onClick.add(eng::Handle<eng::Component>(&inventory), kZhanji);

    eng::SceneObject& breath = addSwayPivots(e, part(player, player_parts::kArms), motor,
                                             player.requireComponent<eng::CharacterMover>());
    Rig rig{e, motor, mainCamera, weaponCamera, inventory, crosshair, breath};
    // Each pass pushes exactly one entry, which keeps the list position equal to the enum value.
    // Slots, pickups and stations store that number, so leaving an entry out would shift every
    // later weapon by one.
    for (int w = 0; w < kRigWeaponCount; ++w) {
        const auto weapon = static_cast<RigWeapon>(w);
        if (weapon == RigWeapon::RemoteCharge) {
            // Has a name and nothing else: no model, script or pickup. Code that walks the list
            // must test `weapon` before using it, as the loop below does.
            auto entry = std::make_shared<WeaponListNew>();
            entry->weaponName = rigWeaponName(weapon);
            inventory.weaponList.push_back(std::move(entry));
        } else {
            inventory.weaponList.push_back(addFirearm(rig, weapon));
        }
    }
    addKnife(e, mainCamera);
    ScriptExplosives& throwables = addThrowables(e, mainCamera);
    // The throwables are made after the guns, so the guns get their link to them in a second pass.
    for (const WeaponEntry& entry : inventory.weaponList)
        if (entry->weapon) entry->weapon->explosivesScript = &throwables;

    const std::vector<WeaponEntry>& list = inventory.weaponList;
    // Three places: two for guns, both starting with the empty hand's entry, and one for the
    // remote charge. The entries are shared pointers, so the first two are the same object and a
    // change to one shows in the other.
    inventory.weaponsInUse = {list[0], list[0], list[static_cast<int>(RigWeapon::RemoteCharge)]};
    // Slot 0 takes the gun-shop weapon; until then it holds the empty hand, which flies nowhere.
    inventory.selectWepSlot1 = static_cast<int>(RigWeapon::Hands);
    inventory.selectWepSlot2 = static_cast<int>(RigWeapon::Pistol);
    inventory.special = {&addSentryPreview(e, player, inventory)};
    inventory.sentrygunUnits = settings.sentrygunUnits;
    inventory.dropPosition = &drop;
    // Must match the layer that weapon pickups and shop stations put on their roots; an object on
    // another layer falls outside this mask.
    inventory.layerMaskWeapon = eng::layerBit(kWeaponLayer);
    inventory.scoreManager = settings.scoreManager;
    inventory.codcontroller = &motor;
    inventory.errorSound = assets().purchaseRefused;
    inventory.PBP = cooldown->getComponent<eng::ProgressBar>();
    inventory.ZhanJiGv = lock;
    motor.PlayerWep = &inventory;

    // These are positions in weaponList, which works because the list follows the enum.
    for (RigWeapon gun : kGunShop) levelStart.GunsIndexs.push_back(static_cast<int>(gun));
    levelStart.PlayerWeapon = &inventory;
    return inventory;
}

eng::Template makeArmedPlayerTemplate(const PlayerSettings& player, const WeaponRigSettings& weapons) {
    // Built once and captured by value, so the template can still be spawned after the settings
    // passed in are gone.
    const eng::Template body = makePlayerTemplate(player);
    return eng::Template(body.name(), [body, weapons](eng::Engine& e) -> eng::SceneObject& {
        // A template within a template: the bare player is spawned, then equipped, and its root is
        // returned as the root of the whole, so callers find PlayerController where they would on
        // an unarmed player.
        eng::SceneObject& root = e.spawn(body);
        addWeaponRig(e, root, weapons);
        return root;
    });
}

eng::Template makeWeaponPickupTemplate(RigWeapon weapon) {
    const std::string name = std::string(rigWeaponName(weapon)) + " Pickup";
    return eng::Template(name, [name, weapon](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& root = e.createObject(name);
        root.setLayer(kWeaponLayer);
        root.addComponent<eng::BoxCollider>().setSize({0.25f, 0.2f, 0.8f});
        root.addComponent<eng::RigidBody>().setMass(3);
        root.addComponent<eng::Renderer>();
        auto& label = root.addComponent<InfoWeapon>();
        label.weaponIndex = static_cast<int>(weapon);
        label.weaponName = rigWeaponName(weapon);
        return root;
    });
}

namespace {

// `offer` is stored in the template and called for each station spawned, perhaps long after this
// returns, so it must own what it uses. Both callers capture their offer or price by value.
eng::Template makeStation(std::string name, const std::function<void(InfoBuyWeapon&)>& offer) {
    return eng::Template(name, [name, offer](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& root = e.createObject(name);
        // The layer is shared with weapon pickups and brings the station into the inventory's
        // mask; the tag, which pickups do not set, tells the two apart.
        root.setTag(kBuyWeaponsTag);
        root.setLayer(kWeaponLayer);
        root.addComponent<eng::BoxCollider>().setSize({1, 2, 0.5f});
        root.addComponent<eng::Renderer>();
        offer(root.addComponent<InfoBuyWeapon>());
        return root;
    });
}

}  // namespace

eng::Template makeBuyStationTemplate(const WeaponOffer& offer) {
    return makeStation(std::string(rigWeaponName(offer.weapon)) + " Station", [offer](InfoBuyWeapon& info) {
        info.weaponName = rigWeaponName(offer.weapon);
        info.weaponIndex = static_cast<int>(offer.weapon);
        info.weaponPrice = offer.weaponPrice;
        info.ammoPrice = offer.ammoPrice;
        info.ammoAmount = offer.ammoAmount;
    });
}

eng::Template makeSentryGunStationTemplate(int price) {
    return makeStation("Sentry Gun Station", [price](InfoBuyWeapon& info) {
        info.weaponName = "哨戒炮";
        info.weaponPrice = price;
        // The sentry gun is not in weaponList, so no weaponIndex is set and this flag marks the
        // offer instead. The ammunition fields keep their defaults.
        info.special = true;
    });
}

eng::Template makeRigSentryGunTemplate() {
    SentryGunSettings sentry;
    sentry.bullet = assets().simpleBullet;
    sentry.destroyParticles = makeParticlesTemplate("Sentry gun explosion", 1);
    return makeSentryGunTemplate(sentry);
}

}  // namespace content
