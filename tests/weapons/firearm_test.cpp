// The firearm and its animation and sound driver in the player's hands,
// through frames and input: the player template with the inventory on its
// weapon holder and three firearms under the weapon camera (an automatic
// rifle by rounds, a shotgun loaded shell by shell, a scoped rifle by
// clips), each on its sway pivot with its driver. Bullets are stand-ins that
// keep their "SetUp", except in the last test, which fires real ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/manager_score.h"
#include "combat/shot.h"
#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "player/mouse_look_new.h"
#include "player/player_controller.h"
#include "weapons/controller_weapon.h"
#include "weapons/script_weapon.h"
#include "weapons/weapon_script_animations.h"
#include "weapons/weapon_stand_ins.h"
#include "weapons/weapons_player.h"

namespace firearm_test {
namespace {

using eng::Vec3;

// A binary fraction of a second, so that frame times add up exactly and a
// frame can land exactly on a next-fire time.
constexpr float kFrame = 1.f / 64;

const eng::Name kFire1{"Fire1"}, kFire2{"Fire2"}, kSprint{"Sprint"}, kHorizontal{"Horizontal"}, kVertical{"Vertical"};

// Stands in for a bullet: keeps the "SetUp" it was sent and the frame it was fired in.
struct ShotLog : eng::Component {
    // Holds monostate until a "SetUp" arrives, so a bullet that was spawned but never set up
    // compares unequal to every expected value.
    std::variant<std::monostate, SimpleBulletSetUp, BulletSetUp, RocketSetUp> setUp;
    std::int64_t frame = -1;
    // Works for the simple kind only: std::get throws std::bad_variant_access when the bullet got
    // another kind of "SetUp" or none.
    float spread() const { return std::get<SimpleBulletSetUp>(setUp).spread; }
};
// The stand-in for one kind of projectile, answering that kind's "SetUp".
template <class T>
struct ShotLogOf : ShotLog {
    void SetUp(const T& s) {
        setUp = s;
        frame = engine().time().frameCount;
    }
    static void answers(eng::AnswerTable& t) { t.on<&ShotLogOf::SetUp>(msg::ShotSetUp<T>); }
};

template <class T = SimpleBulletSetUp>
eng::Template loggedBullet() {
    return marker("Bullet", [](eng::SceneObject& o) { o.addComponent<ShotLogOf<T>>(); });
}
// The stand-in for the kind of projectile a weapon fires.
eng::Template loggedBullet(BulletTypeGun kind) {
    // The default branch serves the simple bullet and the arrow alike, since an arrow is handed
    // the same SimpleBulletSetUp.
    switch (kind) {
        case BulletTypeGun::advancedBullet: return loggedBullet<BulletSetUp>();
        case BulletTypeGun::Rocket: return loggedBullet<RocketSetUp>();
        default: return loggedBullet<SimpleBulletSetUp>();
    }
}

// Entries of the inventory's weapon list.
enum Weapon { kEmptyHand = 0, kRifle = 1, kShotgun = 2, kScoped = 3 };

// One set of clips and sounds serves all three weapons of a rig. The names matter: the driver is
// given the clip names as strings, and the tests look up states and played sounds by them.
struct Clips {
    eng::AnimationClipRef draw = eng::makeAnimation("Draw", 0.8f), putDown = eng::makeAnimation("PutDown", 0.5f),
                          fire = eng::makeAnimation("Fire", 0.1f), reload = eng::makeAnimation("Reload", 3),
                          empty = eng::makeAnimation("FireEmpty", 0.2f), idle = eng::makeAnimation("Idle", 2),
                          start = eng::makeAnimation("StartReload", 0.8f),
                          insert = eng::makeAnimation("InsertShell", 0.9f), end = eng::makeAnimation("EndReload", 0.9f);
    eng::SoundClipRef fireSound = eng::makeSound("shot", 0.3f), drawSound = eng::makeSound("draw", 0.5f),
                      reloadSound = eng::makeSound("reload", 2), click = eng::makeSound("click", 0.1f),
                      shellIn = eng::makeSound("shell in", 0.3f), pump = eng::makeSound("pump", 0.4f);
};

// Builds the whole player with three weapons and gives the tests ways to drive and read it. Values
// set by a test before its first frame act as the weapon's starting configuration, which is why
// tests change clip sizes and fire rates before they call ready().
struct FirearmRig : GameScene {
    Clips clips;
    eng::SceneObject* player = nullptr;
    PlayerController* motor = nullptr;
    WeaponsPlayer* inventory = nullptr;
    eng::SceneObject* mainCamera = nullptr;
    eng::SceneObject* weaponKick = nullptr;
    ScriptWeapon* rifle = nullptr;
    ScriptWeapon* shotgun = nullptr;
    ScriptWeapon* scoped = nullptr;

    // Slots 0 and 1 start with these weapon-list entries; slot 0 is drawn.
    explicit FirearmRig(int slot0 = kRifle, int slot1 = kShotgun) : GameScene(kFrame) {
        ground(200);

        // The player comes from the game's content, so the cameras, look scripts, kick pivot and
        // health are those of the content and part() finds them by name.
        player = &engine.spawn(game_content::named("player/player"), {0, 1.02f, 0}, {});
        motor = player->getComponent<PlayerController>();
        mainCamera = &part("Main Camera");
        weaponKick = &part("kickGO2");

        auto& holder = engine.createObject("Weapon Holder", &mainCamera->transform());
        inventory = &holder.addComponent<WeaponsPlayer>();
        inventory->codcontroller = motor;
        // A blank entry takes index 0, the empty hand. addWeapon appends, so the order of the next
        // three calls must match the Weapon enum: rifle 1, shotgun 2, scoped 3.
        inventory->weaponList = {std::make_shared<WeaponListNew>()};
        rifle = &addWeapon("Rifle");
        shotgun = &addWeapon("Shotgun");
        scoped = &addWeapon("Scoped Rifle");
        // Both slots begin on the empty hand. The two selectWepSlot values name the list entries
        // they are to receive, so the first draw goes through a regular weapon switch.
        inventory->weaponsInUse = {inventory->weaponList[0], inventory->weaponList[0]};
        inventory->selectWepSlot1 = slot0;
        inventory->selectWepSlot2 = slot1;

        // The rifle keeps the default magazine, 30 rounds with 3 clips in reserve, and the default
        // simple bullet; several tests count on those numbers.
        rifle->typeOfFireMode = FireModeGun::Auto;
        rifle->typeOfKickBack = KickBackTypeGun::KB_Auto;
        rifle->damage = 25;
        rifle->bulletSpeed = 300;
        rifle->muzzleFlashEnabled = true;

        // Eight shells a clip and sixteen in reserve. At a bullet speed of 150 the factor in
        // sentSpread is 1, as 150 / 100 cancels the division by 1.5, so the pellets get the
        // weapon's spread unchanged.
        shotgun->typeOfFireMode = FireModeGun::Shotgun;
        shotgun->typeOfAmmo = AmmoTypeGun::Shotgun;
        shotgun->typeOfKickBack = KickBackTypeGun::KB_Semi;
        shotgun->bulletsPerClip = 8;
        shotgun->numberOfClips = 16;
        shotgun->fireRate = 0.8f;
        shotgun->aimDownSights = true;
        shotgun->bulletSpeed = 150;

        scoped->typeOfFireMode = FireModeGun::Semi;
        scoped->Zoom = ZoomingGun::Scope;
        scoped->typeOfAmmo = AmmoTypeGun::byClip;
        scoped->typeOfKickBack = KickBackTypeGun::KB_ADW;
        scoped->bullet = BulletTypeGun::advancedBullet;
        scoped->bulletTemplate = loggedBullet(scoped->bullet);
        scoped->bulletsPerClip = 5;
        scoped->numberOfClips = 4;
        scoped->reloadTime = 2;
        scoped->aimDownSights = true;
        scoped->scopeTexture = eng::makeTexture("scope");
        scoped->aimPosition = {0, 0.05f, 0.1f};
    }

    // Every test's frames run without a fault or a missing clip: the log
    // holds only the lines a test expects.
    std::vector<std::string> expectedLog;
    // Runs at the end of each test, before the engine in the base class is destroyed. An
    // unexpected log line therefore fails a test even when all its own checks passed, and an
    // expected line that never came fails it too.
    ~FirearmRig() { EXPECT_EQ(engine.log().lines(), expectedLog); }

    eng::SceneObject& part(const char* name) const { return partOf(*player, name); }

    // A weapon model on its sway pivot under the weapon kick pivot, with its
    // driver, clips and sounds, a model and a muzzle flash, the muzzle and
    // the shell ejection point; listed in the inventory.
    ScriptWeapon& addWeapon(const std::string& name) {
        // The hierarchy is kick pivot, sway pivot, model. Keeping the pivots apart lets the kick,
        // the sway pose and the weapon's aim position each move a transform of their own.
        auto& sway = engine.createObject(name + " Sway", &weaponKick->transform());
        auto& model = engine.createObject(name, &sway.transform());
        auto& clipPlayer = model.addComponent<eng::ClipPlayer>();
        // The player holds the clips of every reload style, so one helper can build the rifle and
        // the shotgun alike; the weapon's settings decide which of them get played.
        for (const auto& c : {clips.draw, clips.putDown, clips.fire, clips.reload, clips.empty, clips.idle, clips.start,
                              clips.insert, clips.end})
            clipPlayer.addClip(c);
        model.addComponent<eng::SoundEmitter>();
        // Reload sounds have an emitter of their own, so a test can read them apart from the draw,
        // fire and shell sounds on the model's emitter.
        auto& reloadSounds = engine.createObject("Reload Sounds", &model.transform());
        reloadSounds.addComponent<eng::SoundEmitter>();
        // This renderer stands for the visible weapon: shown() reads its enabled flag to tell
        // whether the weapon is hidden.
        engine.createObject("Body", &model.transform()).addComponent<eng::Renderer>();
        auto& flash = engine.createObject("MuzzleFlash", &model.transform());
        auto& flashRenderer = flash.addComponent<eng::Renderer>();
        auto& muzzle = engine.createObject("Muzzle", &model.transform());
        muzzle.transform().setLocalPosition({0, 0, 0.8f});
        auto& eject = engine.createObject("Shell Eject", &model.transform());

        auto& driver = model.addComponent<WeaponScriptAnimations>();
        auto& weapon = model.addComponent<ScriptWeapon>();
        // Clips are passed by name, so each name given here must belong to a clip added to the
        // player above.
        driver.drawAnim = clips.draw->name;
        driver.drawReturnAnim = clips.putDown->name;
        driver.fireAnim = clips.fire->name;
        driver.reloadAnim = clips.reload->name;
        driver.fireEmptyAnim = clips.empty->name;
        driver.idleAnim = clips.idle->name;
        driver.startReload = clips.start->name;
        driver.insertBullet = clips.insert->name;
        driver.endReload = clips.end->name;
        driver.fireSound = clips.fireSound;
        driver.drawSound = clips.drawSound;
        driver.reloadSound = clips.reloadSound;
        driver.outOfAmmo = clips.click;
        driver.SGinsert = clips.shellIn;
        driver.SGpump = clips.pump;
        driver.soundGO = &reloadSounds;
        driver.weaponScript = &weapon;

        weapon.mainCamera = mainCamera;
        weapon.weaponCamera = &part("Weapon Camera");
        weapon.kickGO = weaponKick;
        weapon.codcontroller = motor;
        weapon.weaponAnimationScript = &driver;
        weapon.pw = inventory;
        // Chosen from the weapon's kind at this moment; a test that changes the kind or wants real
        // bullets has to replace the template itself.
        weapon.bulletTemplate = loggedBullet(weapon.bullet);
        weapon.bulletPosition = &muzzle;
        weapon.muzzleFlash = &flash;
        weapon.muzzleFlashRenderer = &flashRenderer;
        weapon.shellsEnabled = true;
        weapon.shellEjectPosition = &eject;
        // The ejected shells are plain markers, so the tests count ejections by the name "Shell".
        weapon.shellRigid = marker("Shell");

        auto& pose = sway.addComponent<ControllerWeapon>();
        pose.codcontroller = motor;
        pose.weaponScript = &weapon;
        pose.movementSpeed = 5;
        // The pose starts switched off, and the inventory reaches it through the entry's
        // wepController. Once active it is what tells the firearm that the player runs.
        pose.setEnabled(false);

        auto entry = std::make_shared<WeaponListNew>();
        entry->weaponName = name;
        entry->weaponGO = &model;
        entry->wepController = &pose;
        entry->weapon = &weapon;
        // The position in this list is the weapon's number for the slots, so appending in another
        // order would put other weapons in the player's hands.
        inventory->weaponList.push_back(entry);
        return weapon;
    }

    // --- Driving -------------------------------------------------------------------
    bool until(const std::function<bool()>& done, int limit = 600) { return GameScene::until(done, limit); }
    // Waits through the first switch and the draw. A failed ASSERT_TRUE leaves only this helper,
    // so after a timeout the calling test carries on with a weapon that is not ready.
    void ready(const ScriptWeapon& w) {
        ASSERT_TRUE(until([&] { return w.gunActive; })) << w.name() << " never got ready";
    }
    // Draws the weapon at full rate, fires five frames' worth and asks for a reload.
    void startReloadAfterFiveShots(ScriptWeapon& w) {
        // With no rate limit the automatic rifle fires once a frame, so the five frames below take
        // its clip from 30 to 25 before the reload is asked for.
        w.fireRate = 0;
        ready(w);
        hold(kFire1);
        frames(5);
        hold(kFire1, false);
        press(eng::Key::R);
    }
    std::int64_t frame() const { return engine.time().frameCount; }

    // --- Reading -------------------------------------------------------------------
    // The bullets fired so far, oldest first.
    std::vector<const ShotLog*> shots() const {
        std::vector<const ShotLog*> out;
        for (eng::SceneObject* o : named("Bullet")) out.push_back(o->getComponent<ShotLog>());
        return out;
    }
    std::vector<std::int64_t> shotFrames() const {
        std::vector<std::int64_t> out;
        for (const ShotLog* s : shots()) out.push_back(s->frame);
        return out;
    }
    // Looks at the "Body" child alone; the muzzle flash has a renderer too, but it is switched for
    // other reasons.
    static bool shown(const ScriptWeapon& w) {
        return w.object().transform().find("Body")->object().getComponent<eng::Renderer>()->enabled();
    }
    float fieldOfView(const char* cameraPart) const {
        return part(cameraPart).getComponent<eng::Camera>()->fieldOfView;
    }
};

// The spread value a bullet is handed for a weapon spread of `spread`.
float sentSpread(float spread, float bulletSpeed) { return spread / 1.5f * (bulletSpeed / 100); }

// --- Firing ------------------------------------------------------------------------------

TEST(FirearmTest, AutomaticFiresWhileHeldAtMostOncePerFrameAndStrictlyAfterTheNextFireTime) {
    struct Case {
        float fireRate;
        std::int64_t framesBetweenShots;
    } cases[] = {
        {0.125f, 9},  // 8 frames reach the next-fire time exactly; the shot waits one more
        {0, 1},       // no rate limit: still one shot a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fireRate);
        FirearmRig rig;
        ScriptWeapon& w = *rig.rifle;
        // 0.125 s is 8 frames. Because the comparison is strict and the frame times are exact, the
        // frame that lands on the next-fire time does not fire and the spacing becomes 9.
        w.fireRate = c.fireRate;
        rig.ready(w);
        // The kick is shared between two look scripts: the one on the player turns sideways, the
        // one on the main camera turns up and down.
        const MouseLookNew& yaw = *rig.player->getComponent<MouseLookNew>();
        const MouseLookNew& pitch = *rig.mainCamera->getComponent<MouseLookNew>();
        rig.hold(kFire1);
        for (int i = 0; i < 19; ++i) {
            // Counting before and after each single frame catches a second shot within the same
            // frame, which the totals after the loop would not place.
            const std::size_t before = rig.shots().size();
            rig.frames(1);
            const bool shot = rig.shots().size() > before;
            ASSERT_LE(rig.shots().size(), before + 1);
            EXPECT_EQ(w.muzzleFlashRenderer->enabled(), shot) << "the flash shows on shot frames only";
            if (!shot) continue;
            // The automatic kick: the same hold time on the pitch and the yaw look.
            EXPECT_GE(pitch.kickTime, 0.05f);
            EXPECT_LE(pitch.kickTime, 0.1f);
            EXPECT_EQ(yaw.kickTime, pitch.kickTime);
            EXPECT_GE(pitch.offsetY, 0);
            // The upward kick runs from 0 to its amount and so never pulls down, while the
            // sideways kick may go either way, hence the absolute value.
            EXPECT_LE(pitch.offsetY, w.kickBackAmountY);
            EXPECT_LE(std::fabs(yaw.offsetX), w.kickBackAmountX);
        }
        const auto frames = rig.shotFrames();
        // The first shot falls on the first of the 19 frames, which leaves 18 for the rest: 18 / 9
        // + 1 = 3 shots with the rate limit and 18 / 1 + 1 = 19 without it, so 27 or 11 rounds
        // remain.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(18 / c.framesBetweenShots + 1));
        for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], c.framesBetweenShots);
        EXPECT_EQ(w.bulletsLeft, 30 - static_cast<int>(frames.size()));
    }
}

// Both runs empty a clip of two and keep the trigger held for another 32 frames, half a second.
// With autoReload the reload is already under way and silent; without it the weapon only clicks.
TEST(FirearmTest, AnEmptyClipReloadsByItselfOrClicksAtMostEveryFifthOfASecond) {
    for (bool autoReload : {true, false}) {
        SCOPED_TRACE(autoReload);
        FirearmRig rig;
        ScriptWeapon& w = *rig.rifle;
        w.autoReload = autoReload;
        // Set before the first frame, so the weapon starts with two rounds instead of 30 and its
        // three clips count as 6 rounds in reserve.
        w.bulletsPerClip = 2;
        w.fireRate = 0;
        rig.ready(w);
        rig.hold(kFire1);
        rig.frames(2);
        ASSERT_EQ(w.bulletsLeft, 0);
        std::vector<int> clicks;
        bool wasPlaying = false;
        for (int i = 0; i < 32; ++i) {
            rig.frames(1);
            // A click is counted where playing turns from false to true. This works because at
            // least one frame with playing off lies between two clicks; back-to-back clicks would
            // be seen as one.
            if (w.playing && !wasPlaying) clicks.push_back(i);
            wasPlaying = w.playing;
        }
        if (autoReload) {
            EXPECT_TRUE(w.reloading);
            EXPECT_TRUE(clicks.empty());
        } else {
            EXPECT_FALSE(w.reloading);
            // Each click lasts 0.2 s (12.8 frames): the next comes the frame after it ends.
            EXPECT_EQ(clicks, (std::vector<int>{0, 14, 28}));
            EXPECT_EQ(w.numberOfClips, 6) << "no reload was asked for";
        }
    }
}

// The second burst has rounds for two shots only. Its third step fires nothing but still kicks and
// ejects, giving five bullets, six shells and six kicks.
TEST(FirearmTest, BurstOfThreeWithTwoRoundsLeftFiresTwoButKicksAndEjectsThreeTimes) {
    FirearmRig rig;
    ScriptWeapon& w = *rig.rifle;
    w.typeOfFireMode = FireModeGun::BurstAuto;
    // Five rounds are deliberately no multiple of three: the bursts use 3 and then 2, and the clip
    // ends at 0 in the middle of a burst.
    w.bulletsPerClip = 5;  // a first burst of 3 leaves 2
    w.burstTime = 0.125f;  // 8 frames
    w.fireRate = 0.25f;    // 16 frames
    w.typeOfKickBack = KickBackTypeGun::KB_Semi;
    w.kickAmount = 1;
    // Without an offset each kick is a pure pitch of kickAmount, so the angles add up and can be
    // read as a count.
    w.kickOffset = 0;
    // The kick pivot keeps every kick, 1° of pitch each: neither the firearm
    // nor the player health (whose hit kick shares the pivot) returns it.
    w.returnSpeed = 0;
    rig.player->getComponent<HealthControllerPlayer>()->returnSpeed = 0;
    rig.ready(w);
    rig.hold(kFire1);
    rig.frames(1);
    // The first shot falls in the single frame just run, so f is its frame number and the expected
    // list can be written relative to it.
    const std::int64_t f = rig.frame();
    // The second burst's empty third step is due at f + 57, 8 frames after f + 49, so 60 frames
    // are enough to include it.
    rig.frames(60);

    // The burst ends 8 frames after its third shot; the next one starts
    // strictly after the fire rate from there.
    EXPECT_EQ(rig.shotFrames(), (std::vector<std::int64_t>{f, f + 8, f + 16, f + 41, f + 49}));
    EXPECT_EQ(w.bulletsLeft, 0);
    EXPECT_EQ(rig.named("Shell").size(), 6u);
    // Six kicks of 1° on a pivot that never returns make 6°.
    EXPECT_NEAR(eng::angle(rig.weaponKick->transform().localRotation(), eng::Quat::identity()), 6, 1e-3);
}

// One pull of the trigger spends one shell of the eight and spawns ten pellets, all within the
// same frame.
TEST(FirearmTest, ShotgunFiresItsPelletsForOneRoundWithTheSpreadBeforeEachPellet) {
    FirearmRig rig(kShotgun, kRifle);
    ScriptWeapon& w = *rig.shotgun;
    rig.ready(w);
    rig.press(kFire1);

    const auto pellets = rig.shots();
    ASSERT_EQ(pellets.size(), 10u);
    EXPECT_EQ(w.bulletsLeft, 7);
    // The first pellet gets the floor; it widens the spread past the hip
    // ceiling, which holds no further increase, so the other nine get the
    // widened value. After the frame the spread is back under the ceiling.
    EXPECT_FLOAT_EQ(pellets[0]->spread(), sentSpread(0.01f, 150));
    for (std::size_t i = 1; i < pellets.size(); ++i) EXPECT_FLOAT_EQ(pellets[i]->spread(), sentSpread(0.31f, 150));
    // At the end of the frame the spread is held to the hip ceiling and then shrinks by one
    // frame's share of spreadDecrease, so the widened 0.31 lasts only for the shot itself.
    EXPECT_FLOAT_EQ(w.spread, w.hipMaxSpread - w.spreadDecrease * kFrame);
    rig.frames(1);
    // One shell for the whole shot, not one per pellet.
    EXPECT_EQ(rig.named("Shell").size(), 1u);
}

TEST(FirearmTest, FirstHipShotGetsTheFloorAndTheSetUpTheBulletKindExpects) {
    // Damage 20, force 50, speed 200: spread (0.01 / 1.5) × 2.
    constexpr float kSpread = 0.01f / 1.5f * 2;
    // The spread is 0.01 / 1.5 × 2, about 0.0133. The arrow case reuses this value, as both kinds
    // are handed the same structure.
    const SimpleBulletSetUp simple{.damage = 20, .impactForce = 50, .spread = kSpread, .speed = 200};
    struct Case {
        BulletTypeGun bullet;
        decltype(ShotLog::setUp) setUp;
    } cases[] = {
        {BulletTypeGun::simpleBullet, simple},
        {BulletTypeGun::Arrow, simple},
        {BulletTypeGun::advancedBullet, BulletSetUp{.damage = 20,
                                                    .impactForce = 50,
                                                    .maxHits = 6,
                                                    .gravity = 1,
                                                    .spread = kSpread,
                                                    .speed = 200,
                                                    .startPenetrationRange = 3,
                                                    .endPenetrationRange = 9}},
        {BulletTypeGun::Rocket, RocketSetUp{.damage = 20, .speed = 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bullet));
        FirearmRig rig;
        ScriptWeapon& w = *rig.rifle;
        w.bullet = c.bullet;
        w.bulletTemplate = loggedBullet(c.bullet);
        w.damage = 20;
        w.bulletSpeed = 200;
        // The penetration ranges are set for every kind, yet only the advanced bullet's "SetUp"
        // carries them; its hit count and gravity come from the weapon's defaults.
        w.StartPenetrationRange = 3;
        w.EndPenetrationRange = 9;
        rig.ready(w);
        rig.press(kFire1);
        ASSERT_EQ(rig.shots().size(), 1u);
        // Variant equality compares the held type as well as the values, so the right numbers in
        // the wrong kind of "SetUp" still fail.
        EXPECT_TRUE(rig.shots()[0]->setUp == c.setUp);
    }
}

// From its initial Semi the weapon goes to Auto and from then on alternates between Auto and
// BurstAuto; Semi does not come back within these three presses.
TEST(FirearmTest, FireModeToggleOnKeyH) {
    FirearmRig rig(kScoped);
    ScriptWeapon& w = *rig.scoped;
    rig.ready(w);
    for (FireModeGun expected : {FireModeGun::Auto, FireModeGun::BurstAuto, FireModeGun::Auto}) {
        rig.press(eng::Key::H);
        EXPECT_EQ(w.typeOfFireMode, expected);
        rig.frames(1);
    }
}

// --- Ammunition and reloads ----------------------------------------------------------------

TEST(FirearmTest, ReloadsByAmmunitionKindAfterTheReserveGrowsByAClip) {
    // Each R first adds one bulletsPerClip to the reserve, even when the clip is full. For the
    // rifle: 90, then 120 after the first R, five shots, 150 after the second R, and 145 once five
    // rounds have filled the clip.
    struct Case {
        Weapon weapon;
        int startReserve;       // after the first frame
        int reserveAfterFullR;  // R with a full clip: one clip more, nothing reloaded
        int shots;
        int reserveAfterReload;
    } cases[] = {
        {kRifle, 90, 120, 5, 120 + 30 - 5},  // rounds: 30 × 3 counted as 90
        {kScoped, 4, 9, 2, 9 + 5 - 1},       // whole clips: one spent
        {kShotgun, 16, 24, 2, 24 + 8 - 2},   // shell by shell: two inserted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The weapon under test goes into slot 0, the one drawn at the start, and slot 1 gets a
        // different weapon so that no entry is held twice.
        FirearmRig rig(c.weapon, c.weapon == kRifle ? kShotgun : kRifle);
        ScriptWeapon& w = c.weapon == kRifle ? *rig.rifle : c.weapon == kScoped ? *rig.scoped : *rig.shotgun;
        w.fireRate = 0;
        rig.ready(w);
        // The reserve is read only after a frame has run: by then the rifle's 3 clips have become
        // 90 rounds and the inventory's display values have been filled in.
        rig.frames(1);
        EXPECT_EQ(w.numberOfClips, c.startReserve);
        EXPECT_EQ(rig.inventory->mags, c.startReserve);
        EXPECT_EQ(rig.inventory->bullets, w.bulletsPerClip);

        rig.press(eng::Key::R);
        EXPECT_EQ(w.numberOfClips, c.reserveAfterFullR);
        EXPECT_FALSE(w.reloading);
        EXPECT_EQ(w.bulletsLeft, w.bulletsPerClip);
        rig.frames(1);

        // A press and a further frame per round, since the semi-automatic and the shotgun need a
        // new press for each shot; the assertion below confirms that none was lost.
        for (int i = 0; i < c.shots; ++i) {
            rig.press(kFire1);
            rig.frames(1);
        }
        ASSERT_EQ(w.bulletsLeft, w.bulletsPerClip - c.shots);
        rig.press(eng::Key::R);
        EXPECT_TRUE(w.reloading);
        rig.frames(1);
        // Firing and switching are blocked a frame after the reload starts, and firing comes back
        // a frame after it ends, so both readings wait for one frame.
        EXPECT_FALSE(w.canFire);
        EXPECT_FALSE(rig.inventory->canSwitch);
        ASSERT_TRUE(rig.until([&] { return !w.reloading; }));
        EXPECT_EQ(w.bulletsLeft, w.bulletsPerClip);
        EXPECT_EQ(w.numberOfClips, c.reserveAfterReload);
        rig.frames(1);
        EXPECT_TRUE(w.canFire);
        EXPECT_EQ(rig.inventory->mags, c.reserveAfterReload);
    }
}

// The reserve has already grown to 120 when the reload starts, and it stays there. Rounds move
// into the clip only at the end of a reload, so an interrupted one costs nothing.
TEST(FirearmTest, RunningInterruptsAReloadAndLeavesClipAndReserveAsTheyWere) {
    FirearmRig rig;
    ScriptWeapon& w = *rig.rifle;
    rig.startReloadAfterFiveShots(w);
    ASSERT_TRUE(w.reloading);
    rig.frames(32);

    // Running takes both the sprint button and forward movement, and the motor needs some frames
    // to get there, hence the wait below.
    rig.hold(kSprint);
    rig.engine.input().setAxis(kVertical, 1);
    ASSERT_TRUE(rig.until([&] { return rig.motor->running; }, 120));
    rig.frames(1);  // the sway pivot tells the firearm
    EXPECT_TRUE(w.inRun);
    EXPECT_FALSE(w.reloading);
    // Three seconds of continued running show that the reload was dropped and not merely paused or
    // finished unseen.
    rig.frames(3 * 64);  // well past the reload time
    EXPECT_EQ(w.bulletsLeft, 25);
    EXPECT_EQ(w.numberOfClips, 90 + 30);
    EXPECT_FALSE(w.canFire);

    rig.hold(kSprint, false);
    rig.engine.input().setAxis(kVertical, 0);
    ASSERT_TRUE(rig.until([&] { return !w.inRun; }, 120));
    // A new reload after the run completes normally, so the interruption leaves no state behind
    // that would block it.
    rig.press(eng::Key::R);
    ASSERT_TRUE(rig.until([&] { return !w.reloading; }));
    EXPECT_EQ(w.bulletsLeft, 30);
}

// --- Aiming, scope and drawing ---------------------------------------------------------------

TEST(FirearmTest, ScopeOverlayComesUpAfterTheAimTimeAndGoesOnRelease) {
    FirearmRig rig(kScoped);
    ScriptWeapon& w = *rig.scoped;
    rig.ready(w);
    rig.hold(kFire2);
    rig.frames(1);
    ASSERT_TRUE(w.aiming);
    // 0.12 s is 7.68 frames: the eighth frame after the first reaches it.
    rig.frames(7);
    // Seven frames after the first, only about 0.109 s have passed, so the overlay is still off
    // and the weapon is still drawn; the next frame makes it 0.125 s and swaps the two.
    EXPECT_FALSE(w.show);
    EXPECT_TRUE(FirearmRig::shown(w));
    rig.frames(1);
    EXPECT_TRUE(w.show);
    EXPECT_FALSE(FirearmRig::shown(w));
    // Exact equality: the weapon has arrived at the aim position by the time the overlay appears,
    // not just come near it.
    EXPECT_EQ(w.object().transform().localPosition(), w.aimPosition);
    rig.frames(32);  // narrowing by the scope's field of view per zoom-in time
    EXPECT_EQ(rig.fieldOfView("Main Camera"), 10);
    EXPECT_EQ(rig.fieldOfView("Weapon Camera"), 10);
    EXPECT_FALSE(rig.inventory->canSwitch) << "no switching while aiming";

    rig.hold(kFire2, false);
    // The overlay and the aim end within one frame of the release, but the view and the weapon
    // glide back, so their resting values are read 16 frames later.
    rig.frames(1);
    EXPECT_FALSE(w.aiming);
    EXPECT_FALSE(w.show);
    EXPECT_TRUE(FirearmRig::shown(w));
    rig.frames(16);
    // The two cameras rest at different fields of view, 60 and 45, although both were narrowed to
    // the same 10 for the scope.
    EXPECT_EQ(rig.fieldOfView("Main Camera"), 60);
    EXPECT_EQ(rig.fieldOfView("Weapon Camera"), 45);
    EXPECT_EQ(w.object().transform().localPosition(), w.hipPosition);
}

TEST(FirearmTest, NothingFiresAimsOrSwitchesDuringTheDrawTime) {
    FirearmRig rig;
    rig.ready(*rig.rifle);
    rig.press(eng::Key::Alpha2);
    // The shotgun's draw begins when the switch ends.
    ASSERT_TRUE(rig.until([&] { return !rig.inventory->switching; }));
    ScriptWeapon& w = *rig.shotgun;
    // Taken once the switch is over, because that is when the draw time begins to count for the
    // shotgun.
    const double drawStart = rig.engine.time().time;
    rig.hold(kFire2);
    int frame = 0;
    // The small margin keeps rounding from adding one frame too many, on which the weapon could
    // rightly fire.
    while (rig.engine.time().time - drawStart < w.drawAnimTime - 1e-6) {
        // Fire1 and the key for slot 0 change every frame, so fresh presses keep arriving during
        // the draw; a steady hold would test only the first one.
        rig.hold(kFire1, frame % 2 == 0);
        rig.engine.input().setKey(eng::Key::Alpha1, frame % 2 == 0);
        rig.frames(1);
        ++frame;
        ASSERT_TRUE(rig.shots().empty()) << "frame " << frame;
        ASSERT_FALSE(w.aiming) << "frame " << frame;
        // Slot 1 must stay selected: a press of Alpha1 taken up during the draw would turn this to
        // 0.
        ASSERT_EQ(rig.inventory->weaponToSelect, 1) << "frame " << frame;
    }
    rig.engine.input().setKey(eng::Key::Alpha1, false);
    rig.hold(kFire1, false);
    // Both inputs are released before this frame, so the first shot after the draw must come from
    // the press below and not from a press left over from the loop.
    rig.frames(1);
    EXPECT_TRUE(w.gunActive);
    EXPECT_TRUE(w.aiming) << "Fire2 still held";
    rig.press(kFire1);
    EXPECT_EQ(rig.shots().size(), 10u);
}

// A draw that was cut off must not finish later and make a hidden weapon ready to fire.
TEST(FirearmTest, APutAwayDuringTheDrawKeepsTheWeaponPutAway) {
    FirearmRig rig;
    ScriptWeapon& w = *rig.rifle;
    // Without this frame the wait below would end at once, because the switch has not begun and
    // switching is still false.
    rig.frames(1);  // the inventory's first frame starts the switch to slot 0
    ASSERT_TRUE(rig.until([&] { return !rig.inventory->switching; }));  // the draw began
    rig.frames(16);
    rig.inventory->QuickDeselectWeapon();  // a vault puts the weapons away mid-draw
    // Together with the 16 frames before, 1.25 s have passed since the draw began, more than the
    // 0.8 s of the draw clip.
    rig.frames(64);
    EXPECT_FALSE(w.gunActive) << "the draw that was cut off does not make the hidden weapon ready";
    EXPECT_FALSE(FirearmRig::shown(w));
    rig.hold(kFire1);
    rig.frames(1);
    EXPECT_TRUE(rig.shots().empty());

    rig.inventory->SelectWeapon(0, WeaponsPlayer::kFirearm);  // and draws again after it
    const double drawStart = rig.engine.time().time;
    rig.ready(w);
    // The second draw takes the full draw time from its own start, so nothing of the interrupted
    // one is credited to it.
    EXPECT_NEAR(rig.engine.time().time - drawStart, w.drawAnimTime, kFrame);
}

// --- Ladder ----------------------------------------------------------------------------------

TEST(FirearmTest, LadderHandshakeHidesTheWeaponAnswering3AndDrawsItBackAnswering0) {
    // The motor's ladderState is the channel between the two sides: the motor sets 1 to ask for
    // the weapon to be put away, 3 comes back as the answer, and 0 follows once the weapon is
    // being drawn again.
    FirearmRig rig;
    ScriptWeapon& w = *rig.rifle;
    rig.startReloadAfterFiveShots(w);
    ASSERT_TRUE(w.reloading);

    rig.motor->OnLadder();  // the ladder latches
    EXPECT_EQ(rig.motor->ladderState, 1);
    // The answer takes one frame and the hidden model is checked a frame later, so the two are
    // tested in separate steps.
    rig.frames(1);
    EXPECT_EQ(rig.motor->ladderState, 3);
    EXPECT_TRUE(w.knifeOrGrenade);
    rig.frames(1);
    EXPECT_FALSE(FirearmRig::shown(w));
    // The trigger stays held from here to the end of the test. The count of five shots therefore
    // proves that firing is blocked on the ladder, and the later sixth shot shows when the weapon
    // is ready again.
    rig.hold(kFire1);
    rig.frames(4 * 64);  // past the reload time
    EXPECT_EQ(rig.shots().size(), 5u);
    EXPECT_EQ(w.bulletsLeft, 25) << "the reload was dropped";
    EXPECT_EQ(rig.motor->ladderState, 3) << "still on the ladder";

    rig.motor->OffLadder({});
    ASSERT_TRUE(rig.until([&] { return rig.motor->ladderState == 0; }, 60));
    EXPECT_TRUE(FirearmRig::shown(w));
    EXPECT_FALSE(w.reloading);
    // When the state returns to 0 the weapon is visible but still in its draw, so the held trigger
    // has no effect yet.
    EXPECT_EQ(rig.shots().size(), 5u) << "drawing again";
    ASSERT_TRUE(rig.until([&] { return rig.shots().size() > 5; }, 120));
    EXPECT_FALSE(w.knifeOrGrenade);
}

TEST(FirearmTest, KeyQSlashesWithTheWeaponHiddenAndDropsAReload) {
    FirearmRig rig;
    // Put on the main camera before the key is pressed, where it receives the strokes and counts
    // them.
    auto& knife = rig.mainCamera->addComponent<KnifeLog>();
    ScriptWeapon& w = *rig.rifle;
    rig.startReloadAfterFiveShots(w);
    ASSERT_TRUE(w.reloading);

    rig.press(eng::Key::Q);
    // The slash writes this one line with the weapon's name. Listing it here lets the log check at
    // the end of the test pass.
    rig.expectedLog = {"发动斩击Rifle"};
    EXPECT_EQ(knife.strokes, 1);
    EXPECT_FALSE(FirearmRig::shown(w));
    EXPECT_TRUE(w.knifeOrGrenade);
    rig.hold(kFire1);
    // Fire1 is held through these 26 frames, about 0.41 s, so the unchanged five shots show that a
    // visible weapon is not yet a ready one.
    rig.frames(26);  // 0.4 s: drawn again, not yet ready
    EXPECT_TRUE(FirearmRig::shown(w));
    EXPECT_FALSE(w.reloading);
    EXPECT_EQ(rig.shots().size(), 5u);
    ASSERT_TRUE(rig.until([&] { return rig.shots().size() > 5; }, 64));
    // The wait stops on the frame of the first new shot, so 25 - 1 = 24 rounds remain; a reload
    // that had gone through would leave 29.
    EXPECT_EQ(w.bulletsLeft, 24) << "the dropped reload left the clip as it was";
    EXPECT_EQ(knife.strokes, 1);
}

// --- The animation and sound driver --------------------------------------------------------------

// What an emitter played, as "clip@volume" ("+" marks a one-shot), oldest first.
std::vector<std::string> played(const eng::SoundEmitter& emitter) {
    std::vector<std::string> out;
    // Reads the emitter's whole history, so sounds that have ended are included and the order and
    // number of sounds can be compared.
    for (const eng::PlayedSound& p : emitter.history())
        out.push_back((p.oneShot ? "+" : "") + p.clip->name + "@" + eng::formatFloat(p.volume));
    return out;
}

TEST(WeaponScriptAnimationsTest, DrawFireAndReloadByClipPlayTheirClipsAndSounds) {
    FirearmRig rig;
    ScriptWeapon& w = *rig.rifle;
    rig.ready(w);
    // References stay useful across frames here: both emitters and the clip player belong to the
    // rig's weapon, and each check reads their current state.
    const auto& own = *w.getComponent<eng::SoundEmitter>();
    const auto& reloadVoice = *w.object().transform().find("Reload Sounds")->object().getComponent<eng::SoundEmitter>();
    const auto& clips = *w.getComponent<eng::ClipPlayer>();
    EXPECT_EQ(played(own), (std::vector<std::string>{"draw@0.7", "draw@0.7"})) << "put down at the start, then drawn";
    rig.frames(8);
    EXPECT_TRUE(clips.isPlaying("Idle")) << "idles once the draw clip is over";
    EXPECT_EQ(clips.findState("Idle")->wrap, eng::Wrap::Loop);

    rig.press(kFire1);
    EXPECT_TRUE(clips.isPlaying("Fire"));
    // The automatic fire sound is a separate scene object, so it does not appear in the weapon
    // emitter's history and is looked up by name.
    const auto shots = rig.named("One shot audio");
    ASSERT_EQ(shots.size(), 1u) << "the automatic fire sound is a one-shot sound object";
    EXPECT_EQ(shots[0]->getComponent<eng::SoundEmitter>()->clip->name, "shot");
    rig.frames(1);
    rig.press(eng::Key::R);
    EXPECT_EQ(played(reloadVoice), std::vector<std::string>{"reload@1"});
    EXPECT_TRUE(clips.isPlaying("Reload"));
    // One second into a reload clip of three, so the clip must still be playing and the idle,
    // which starts when nothing else plays, must stay away.
    rig.frames(64);
    EXPECT_TRUE(clips.isPlaying("Reload")) << "no idle during a reload";
}

TEST(WeaponScriptAnimationsTest, ShellByShellReloadOpensInsertsEachShellAndPumps) {
    FirearmRig rig(kShotgun, kRifle);
    ScriptWeapon& w = *rig.shotgun;
    rig.ready(w);
    const auto& own = *w.getComponent<eng::SoundEmitter>();
    const auto& clips = *w.getComponent<eng::ClipPlayer>();
    // The 64 frames after each press exceed the shotgun's fire rate of 0.8 s, 51.2 frames, so the
    // second press fires too and 8 - 2 = 6 shells remain.
    for (int shot = 0; shot < 2; ++shot) {
        rig.press(kFire1);
        rig.frames(64);
    }
    ASSERT_EQ(w.bulletsLeft, 6);
    rig.press(eng::Key::R);
    EXPECT_TRUE(clips.isPlaying("StartReload"));
    // The insert clip follows the opening clip, which lasts 0.8 s, about 52 frames, and so fits in
    // the limit of 64.
    ASSERT_TRUE(rig.until([&] { return clips.isPlaying("InsertShell"); }, 64));
    ASSERT_TRUE(rig.until([&] { return !w.reloading; }));
    const auto sounds = played(own);
    // Guards the next check: taking four steps back from the end is only valid when at least four
    // sounds were played.
    ASSERT_GE(sounds.size(), 4u);
    // The last four sounds are the second shot, one insert for each of the two missing shells, and
    // a single pump at the close. The inserts are one-shots, so they can overlap other sounds on
    // the emitter.
    EXPECT_EQ(std::vector<std::string>(sounds.end() - 4, sounds.end()),
              (std::vector<std::string>{"shot@1", "+shell in@1", "+shell in@1", "pump@1"}));
    const eng::ClipState& end = *clips.findState("EndReload");
    EXPECT_EQ(end.layer, 5) << "the closing clip plays over the inserts";
    EXPECT_EQ(end.speed, 2);
}

// --- Real bullets into real receivers ----------------------------------------------------------

TEST(FirearmTest, RifleShotsThroughInputDamageARagdollEnemyScoreAndMarkAWoodWall) {
    // Here the chain is real from the trigger to the receivers: input, firearm, bullet, damage,
    // impact mark and score, with only the shells left as markers.
    FirearmRig rig;
    ScriptWeapon& w = *rig.rifle;
    // Semi fire makes each press worth one round, so the final count of 28 means exactly two
    // shots.
    w.typeOfFireMode = FireModeGun::Semi;
    w.bulletTemplate = game_content::named("combat/bullet-simple");
    ManagerScore& score = *rig.engine.spawn(game_content::named("combat/score-manager")).getComponent<ManagerScore>();
    // 10 points a body hit.
    eng::SceneObject& enemy = rig.engine.spawn(game_content::named("combat/ragdoll-enemy"), {0, 0, 10}, {});
    // The panel spans x from 4 to 8 with its front face at z = 9.9, beside the enemy at x = 0, so
    // a shot straight ahead hits one or the other depending on where the player stands.
    eng::SceneObject& wall = rig.engine.spawn(game_content::named("combat/panel"), {6, 1.5f, 10}, {});
    wall.setTag(tag::Wood);
    wall.getComponent<eng::BoxCollider>()->setSize({4, 3, 0.2f});
    auto& health = *enemy.getComponent<EnemyDamageRagdollNew>();
    rig.ready(w);

    rig.press(kFire1);
    // Ten frames are about 0.16 s; at a speed of 300 the bullet needs roughly 0.03 s for the ten
    // units.
    rig.frames(10);
    EXPECT_EQ(health.hitPoints, 100 - 25);
    ASSERT_EQ(rig.named("Blood impact").size(), 1u);
    EXPECT_TRUE(rig.named("Blood impact")[0]->transform().isChildOf(enemy.transform()));
    // Two seconds cover the half second before the enemy scores and the second in which the points
    // are collected.
    rig.frames(64 * 2);  // the enemy scores half a second later, the keeper collects for a second
    EXPECT_EQ(score.tempScore, 10);

    rig.engine.input().setAxis(kHorizontal, 1);  // strafe right, in front of the wall
    // Past x = 5.5 the player faces the panel well inside its left edge at 4, and the enemy is out
    // of the line of fire.
    ASSERT_TRUE(rig.until([&] { return rig.player->transform().position().x > 5.5f; }));
    rig.engine.input().setAxis(kHorizontal, 0);
    // Lets the strafe die down before the shot, so that the player is no longer picking up
    // sideways speed when firing.
    rig.frames(10);
    rig.press(kFire1);
    rig.frames(10);
    const auto woodMarks = rig.named("Wood impact");
    ASSERT_EQ(woodMarks.size(), 1u);
    // The mark becomes a child of the wall it hit, as the blood did with the enemy, and lies on
    // the front face at 10 - 0.1 = 9.9.
    EXPECT_EQ(woodMarks[0]->transform().parent(), &wall.transform());
    EXPECT_NEAR(woodMarks[0]->transform().position().z, 9.9f, 1e-3);
    EXPECT_EQ(health.hitPoints, 75) << "the wall shot passes the enemy";
    EXPECT_EQ(w.bulletsLeft, 28);
}

}  // namespace
}  // namespace firearm_test
