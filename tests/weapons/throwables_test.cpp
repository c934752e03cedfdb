// The throwables controller and the remote-charge gadget in the player's
// hands, through frames, input and the scene: the pull and throw timings,
// the force by where the player looks, the claymore's plant, the icon
// variant, and the gadget's tosses, detonations, grenade key and running rule.
#include <gtest/gtest.h>

#include "engine/core/gui.h"
#include "engine/media/animation.h"
#include "player/player_controller.h"
#include "weapons/explosives_drop.h"
#include "weapons/explosives_scene.h"
#include "weapons/throwables.h"
#include "weapons/weapon_run_pose.h"
#include "weapons/weapon_stand_ins.h"
#include "weapons/weapons_player.h"

namespace explosives_test {
namespace {

using eng::Vec3;

const eng::Name kFire1{"Fire1"}, kFire2{"Fire2"};
const eng::SoundClipRef kPullSound = eng::makeSound("pull", 0.3f), kThrowSound = eng::makeSound("throw", 0.3f);

// A hand model: its clip player with the clips the controller plays, and a renderer.
eng::SceneObject& handModel(eng::Engine& e, const char* name, eng::Transform& under) {
    // The clips sit on the model itself while the renderer sits on a child called "Mesh". `shown`
    // looks that child up by name, so renaming it breaks the visibility checks.
    eng::SceneObject& o = e.createObject(name, &under);
    auto& clips = o.addComponent<eng::ClipPlayer>();
    for (const char* clip : {"GrenadePull", "GrenadeThrow", "ClaymoreDraw", "ClaymorePlant"})
        clips.addClip(eng::makeAnimation(clip, 1.4f));
    e.createObject("Mesh", &o.transform()).addComponent<eng::Renderer>();
    return o;
}

// The player with the throwables controller under its main camera. The motor
// is held still (disabled): tests set its flags.
template <class Controller = ScriptExplosives>
struct HandsRig : ExplosivesScene {
    // These members are built in declaration order, after the scene base that owns the engine. The
    // player must come before the camera, and the camera before the hands and the throw point,
    // because each child takes its parent's transform.
    eng::SceneObject& player = engine.createObject("PlayerController");
    PlayerController& motor = player.addComponent<PlayerController>();
    eng::SceneObject& camera = engine.createObject("Main Camera", &player.transform());
    eng::SceneObject& hands = engine.createObject("Throwables", &camera.transform());
    eng::SceneObject& hand = engine.createObject("Throw Point", &camera.transform());
    eng::SceneObject& spawner = engine.createObject("Claymore Point", &player.transform());
    // The controller is added here with its fields still unset. The constructor body fills them in
    // before it runs the first frame.
    Controller& throwables = hands.addComponent<Controller>();

    HandsRig() {
        ground();
        player.transform().setPosition({0, 1, 0});
        player.addComponent<eng::CharacterMover>();
        motor.setEnabled(false);
        // With the player at y = 1, the camera ends up at y = 1.6 and the throw point at (0.2,
        // 1.6, 0.5).
        camera.transform().setLocalPosition({0, 0.6f, 0});
        camera.addComponent<KnifeLog>();
        hand.transform().setLocalPosition({0.2f, 0, 0.5f});
        // Far enough ahead that a planted mine's volume misses the player.
        spawner.transform().setLocalPosition({0, 0, 2.5f});
        hands.addComponent<eng::SoundEmitter>();
        Controller& t = throwables;
        t.grenade = grenadeTemplate(marker("Explosion"), 30);
        // The fuse far outlasts the few seconds a test runs, so the sticky grenade is still there
        // to be examined when it lands.
        t.stickyGrenade = stickyTemplate(marker("Explosion"), {.gravity = 9.81f, .fuse = 30});
        t.claymore = claymoreTemplate(marker("Explosion"));
        t.spawnPos = &hand;
        t.spawner = &spawner;
        t.maxThrowForce = 12;
        t.throwSound = kThrowSound;
        t.pullSound = kPullSound;
        t.mainCamera = &camera;
        // The same object serves as clip player and as visible model, so hiding a kind's hand
        // model and playing its clips act on one object. The two lines below do the same for the
        // other kinds.
        t.grenadeAnimations = t.grenadeGO = &handModel(engine, "Grenade Hand", hands.transform());
        t.claymoreAnimations = t.claymoreGO = &handModel(engine, "Claymore Hand", hands.transform());
        t.stickGrenadeAnim = t.stickGrenadeGO = &handModel(engine, "Sticky Hand", hands.transform());
        t.grenadeTexture = eng::makeTexture("grenade icon");
        t.stickyTexture = eng::makeTexture("sticky icon");
        t.claymoreTexture = eng::makeTexture("claymore icon");
        // One frame runs with all fields set, so a test starts with the hand models already
        // hidden.
        frames(1);
    }
    static bool shown(const eng::Handle<eng::SceneObject>& model) {
        return model->transform().find("Mesh")->object().template getComponent<eng::Renderer>()->enabled();
    }
    // Starting the routine runs it up to its first wait at once, so `pull` is already true when
    // this returns. Everything after that first wait needs frames.
    void pull() { throwables.startRoutine(throwables.Pull(1)); }
    void throwIt() { throwables.startRoutine(throwables.Throw(2)); }
    // Pulls, waits for readiness and starts the throw; returns when it started.
    double pullAndThrow() {
        // The routine is only started here; the wait below runs the frames that carry it to
        // readiness.
        pull();
        // This is an EXPECT because gtest's ASSERT macros return without a value and so cannot be
        // used in a function that returns a double. If the wait fails, the throw still starts and
        // the caller's own checks fail.
        EXPECT_TRUE(until([&] { return throwables.readyToThrow; }));
        throwIt();
        return now();
    }
};

// --- Throwables controller ------------------------------------------------------------------

TEST(ThrowablesTest, HandGrenadeIsReadyAfterPointEightLeavesTheHandPointSixAfterTheReleaseAndEndsAtPointNine) {
    HandsRig<> rig;
    ScriptExplosives& t = rig.throwables;
    EXPECT_FALSE(rig.shown(t.grenadeGO)) << "every hand model hidden from the first frame";
    const double start = rig.now();
    rig.pull();
    EXPECT_TRUE(t.pull);
    // The model appears halfway through the pull, at 0.4 s of the 0.8 s. The pull sound must be
    // the latest one in the emitter's history by then.
    ASSERT_TRUE(rig.until([&] { return rig.shown(t.grenadeGO); }));
    EXPECT_NEAR(rig.now() - start, 0.4, kFrame);
    EXPECT_EQ(rig.hands.getComponent<eng::SoundEmitter>()->history().back().clip, kPullSound);
    ASSERT_TRUE(rig.until([&] { return t.readyToThrow; }));
    EXPECT_NEAR(rig.now() - start, 0.8, kFrame);
    EXPECT_FALSE(t.pull);

    // The release time is taken before the throw starts, so both later intervals, 0.6 s and 0.9 s,
    // are measured from the same moment.
    const double release = rig.now();
    rig.throwIt();
    EXPECT_TRUE(t.throwing);
    ASSERT_TRUE(rig.until([&] { return rig.count("Grenade") == 1; }));
    // Each wait ends on the first frame at or past it.
    EXPECT_NEAR(rig.now() - release, 0.6, 2 * kFrame);
    EXPECT_EQ(t.grenadeCount, 2);
    // The comparison is exact because it is made on the frame the grenade appears, before its
    // flight has moved it from the throw point.
    EXPECT_EQ(rig.named("Grenade")[0]->transform().position(), rig.hand.transform().position());
    ASSERT_TRUE(rig.until([&] { return !t.throwing; }));
    // The tolerance grows with the number of waits behind the event: each can end up to a frame
    // late, and the next one starts from there.
    EXPECT_NEAR(rig.now() - release, 0.9, 3 * kFrame);
    // Readiness must be cleared by the end of the throw, or a second throw could start without a
    // pull.
    EXPECT_FALSE(t.readyToThrow);
    EXPECT_FALSE(rig.shown(t.grenadeGO));
}

// The force is a step, not a slope. Forward y is minus the sine of the pitch: about -0.588 at 36
// degrees keeps the full force, about -0.602 at 37 degrees cuts it to a third, and 80 degrees
// gives the same third.
TEST(ThrowablesTest, LookingSteeplyDownThrowsWithAThirdOfTheForce) {
    auto thrownSpeed = [](float pitch) {
        // A fresh rig for each pitch keeps the count, the flags and earlier grenades of one throw
        // out of the next.
        HandsRig<> rig;
        rig.camera.transform().setLocalEulerAngles({pitch, 0, 0});
        rig.pullAndThrow();
        EXPECT_TRUE(rig.until([&] { return rig.count("Grenade") == 1; }));
        auto* body = rig.named("Grenade")[0]->getComponent<eng::RigidBody>();
        // Without gravity the measured speed comes from the throw alone. Otherwise the fall would
        // add to it, by a different share for each pitch.
        body->setUseGravity(false);
        // The body may still be at rest on the frame it appears, so the speed is read only once it
        // is moving.
        EXPECT_TRUE(rig.until([&] { return body->velocity().length() > 0; }));
        return body->velocity().length();
    };
    const float level = thrownSpeed(0);
    const float justAbove = thrownSpeed(36);  // forward y ≈ −0.59
    const float steep = thrownSpeed(37);      // forward y ≈ −0.60
    const float down = thrownSpeed(80);
    // Speeds of zero would satisfy all the ratio checks below, so the level throw must first prove
    // that it moves.
    EXPECT_GT(level, 0);
    EXPECT_FLOAT_EQ(justAbove, level);
    EXPECT_NEAR(steep, level / 3, level * 1e-4f);
    EXPECT_NEAR(down, level / 3, level * 1e-4f);
}

// Both cases run the same plant; only the height of the ground differs. The mine appears 0.9 s
// after the release, where the hand grenade leaves at 0.6 s.
TEST(ThrowablesTest, AClaymoreIsPlantedOnTheGroundBelowOrDroppedFromTheAirAPointThreeLater) {
    for (bool overEdge : {false, true}) {
        SCOPED_TRACE(overEdge);
        HandsRig<> rig;
        ScriptExplosives& t = rig.throwables;
        t.explType = Exposives::CLAYMORE;
        // Lowering the ground by 20 leaves nothing close under the claymore point, which stays at
        // y = 1.
        if (overEdge) rig.named("Ground")[0]->transform().setPosition({0, -20, 0});
        const double release = rig.pullAndThrow();
        ASSERT_TRUE(rig.until([&] { return rig.count("Claymore") == 1; }));
        EXPECT_NEAR(rig.now() - release, 0.9, 2 * kFrame);
        eng::SceneObject& mine = *rig.named("Claymore")[0];
        const Vec3 spawner = rig.spawner.transform().position();
        const Vec3 at = mine.transform().position();
        // Over ground the mine lies straight below the claymore point, at (0, 0, 2.5). Over the
        // edge it stays at the point itself, (0, 1, 2.5), until it gets a body.
        EXPECT_NEAR(eng::distance(at, overEdge ? spawner : Vec3{spawner.x, 0, spawner.z}), 0, 1e-5f);
        EXPECT_EQ(mine.getComponent<eng::RigidBody>(), nullptr);
        // The checks at 0.28 s and two frames later bracket the 0.3 s delay. Up to then neither
        // mine has a rigid body, and afterwards only the one in the air does.
        rig.seconds(0.28f);
        EXPECT_EQ(mine.getComponent<eng::RigidBody>(), nullptr);
        rig.frames(2);
        EXPECT_EQ(mine.getComponent<eng::RigidBody>() != nullptr, overEdge);
        EXPECT_EQ(t.grenadeCount, 2);
        rig.seconds(0.5f);
        // Under ordinary gravity half a second of falling covers more than a metre, so a drop of
        // 0.5 is a comfortable margin. The planted mine must not move at all.
        if (overEdge) EXPECT_LT(mine.transform().position().y, spawner.y - 0.5f) << "it falls";
        else EXPECT_NEAR(mine.transform().position().y, 0, 1e-5f);
    }
}

// A single `grenadeCount` serves each kind: the sticky throw takes it from 3 to 2, and switching
// to hand grenades still finds 2.
TEST(ThrowablesTest, TheStickyGrenadeFliesByItselfAndTheCountIsSharedWhateverTheKind) {
    HandsRig<> rig;
    ScriptExplosives& t = rig.throwables;
    t.explType = Exposives::STICKY;
    rig.pullAndThrow();
    ASSERT_TRUE(rig.until([&] { return !t.throwing; }));
    ASSERT_EQ(rig.count("Sticky Grenade"), 1u);
    const auto* sticky = rig.named("Sticky Grenade")[0]->getComponent<StickGrenadeScriptNew>();
    EXPECT_TRUE(rig.until([&] { return sticky->hasHit; })) << "it lands on the ground ahead";
    t.explType = Exposives::GRENADES;
    EXPECT_EQ(t.grenadeCount, 2);
    // The count is set directly so that the next throw uses up the last one.
    t.grenadeCount = 1;
    rig.pullAndThrow();
    ASSERT_TRUE(rig.until([&] { return !t.throwing; }));
    EXPECT_EQ(t.grenadeCount, 0);
    EXPECT_FALSE(t.canPull()) << "the grenade key refuses the next pull";
    // With three left, only the kind NONE can be the reason for the refusal.
    t.explType = Exposives::NONE;
    t.grenadeCount = 3;
    EXPECT_FALSE(t.canPull());
}

// This variant differs from the default controller in three ways: it guards its own pull, a sticky
// throw costs one from the count but spawns nothing, and it draws one icon per throwable held.
TEST(ThrowablesTest, TheIconVariantRefusesAPullDuringAPullReleasesNoStickyAndDrawsItsCount) {
    HandsRig<Explosives> rig;
    Explosives& t = rig.throwables;
    t.explType = Exposives::STICKY;
    const double start = rig.now();
    rig.pull();
    // A pull restarted three frames in would become ready about three frames after 0.8 s, which is
    // outside the one-frame tolerance.
    rig.frames(3);
    rig.pull();
    ASSERT_TRUE(rig.until([&] { return t.readyToThrow; }));
    EXPECT_NEAR(rig.now() - start, 0.8, kFrame) << "the second pull was refused, not queued";
    rig.throwIt();
    ASSERT_TRUE(rig.until([&] { return !t.throwing; }));
    EXPECT_EQ(t.grenadeCount, 2);
    EXPECT_EQ(rig.count("Sticky Grenade"), 0u);

    // Icons are listed in drawing order, left to right. The last one keeps its place and the row
    // grows leftwards: grenades start at x = 1700 for one and at 1660 for three, 20 apart.
    // Claymores are 30 apart and stop at three icons, even with a count of 5.
    struct Case {
        Exposives kind;
        int count;
        std::vector<eng::Rect> icons;
        const char* texture;
    } cases[] = {
        {Exposives::GRENADES, 3, {{1660, 1015, 55, 55}, {1680, 1015, 55, 55}, {1700, 1015, 55, 55}}, "grenade icon"},
        {Exposives::GRENADES, 1, {{1700, 1015, 55, 55}}, "grenade icon"},
        {Exposives::STICKY, 2, {{1680, 1015, 50, 50}, {1700, 1015, 50, 50}}, "sticky icon"},
        {Exposives::CLAYMORE,
         5,
         {{1590, 985, 100, 100}, {1620, 985, 100, 100}, {1650, 985, 100, 100}},
         "claymore icon"},
        {Exposives::CLAYMORE, 0, {}, ""},
        {Exposives::NONE, 3, {}, ""},
    };
    for (const Case& c : cases) {
        t.explType = c.kind;
        t.grenadeCount = c.count;
        // The item list holds one frame's drawing, so a single frame after changing the kind and
        // count is enough to replace the previous case's icons.
        rig.frames(1);
        const auto& items = rig.engine.gui().items();
        // The size is asserted because the loop below indexes `c.icons` by the number of items
        // drawn.
        ASSERT_EQ(items.size(), c.icons.size()) << static_cast<int>(c.kind) << " " << c.count;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const eng::Rect& r = items[i].rect;
            EXPECT_EQ((std::vector<float>{r.x, r.y, r.width, r.height}),
                      (std::vector<float>{c.icons[i].x, c.icons[i].y, c.icons[i].width, c.icons[i].height}));
            // For a drawn texture the item's text carries the texture's name, which tells the
            // kinds apart.
            EXPECT_EQ(items[i].text, c.texture);
        }
    }
}

// --- Remote-charge gadget --------------------------------------------------------------------

// The hands rig with the gadget drawn: its hand model with the clips and a
// muzzle flash that stays hidden, the toss point, the view sway pivot and an
// inventory held still.
struct GadgetRig : HandsRig<> {
    // The base rig is complete, and has already run a frame, before these objects are made. The
    // pivot must precede the model that hangs under it, and both must precede the components added
    // to them.
    eng::SceneObject& pivot = engine.createObject("Gadget Sway", &camera.transform());
    eng::SceneObject& model = engine.createObject("C4 Hand", &pivot.transform());
    eng::SceneObject& tossPoint = engine.createObject("Toss Point", &camera.transform());
    WeaponsPlayer& inventory = engine.createObject("Weapon Holder", &camera.transform()).addComponent<WeaponsPlayer>();
    ControllerGadget& sway = pivot.addComponent<ControllerGadget>();
    C4AnimationScript& clips = model.addComponent<C4AnimationScript>();
    ExplosivesDrop& gadget = model.addComponent<ExplosivesDrop>();

    GadgetRig() {
        // While disabled, the inventory does not change its own flags, so `switching` and
        // `canSwitch` show what the gadget wrote to them.
        inventory.setEnabled(false);
        sway.codcontroller = &motor;
        sway.setEnabled(false);
        // This local name hides the rig's `player` object for the rest of the constructor; here it
        // means the model's clip player.
        auto& player = model.addComponent<eng::ClipPlayer>();
        for (const char* clip : {"Draw", "PutDown", "Idle", "Drop", "Detonate"})
            player.addClip(eng::makeAnimation(clip, 0.5f));
        engine.createObject("Mesh", &model.transform()).addComponent<eng::Renderer>();
        engine.createObject("MuzzleFlash", &model.transform()).addComponent<eng::Renderer>().setEnabled(false);
        model.addComponent<eng::SoundEmitter>();
        // These names must match the clips added above, or the script asks the clip player for
        // clips it does not have.
        clips.drawAnim = eng::Name("Draw");
        clips.putDown = eng::Name("PutDown");
        clips.idleAnim = eng::Name("Idle");
        clips.dropC4 = eng::Name("Drop");
        clips.activateC4 = eng::Name("Detonate");
        clips.soundGO = &model;
        clips.dropSound = eng::makeSound("toss", 0.2f);
        clips.drawSound = eng::makeSound("draw", 0.2f);
        clips.activateSound = eng::makeSound("detonator", 0.2f);
        tossPoint.transform().setLocalPosition({0, 0, 0.4f});
        gadget.count = 3;
        gadget.explosive = chargeTemplate(marker("Blast"), 6);
        gadget.spawn = &tossPoint;
        gadget.pw = &inventory;
        gadget.ccontroller = &motor;
        // The gadget's grenade key drives the base rig's controller, so the tests can read `pull`,
        // `throwing` and the count from `throwables`.
        gadget.explosivesScript = &throwables;
        gadget.animationScript = &clips;
        gadget.GC = &sway;
        gadget.mainCamera = &camera;
        // The gadget gets a frame with all its references set before it is activated.
        frames(1);
        gadget.ActivateGadget();
        // The toss cooldown runs from the first frame.
        seconds(0.75f);
    }
    bool modelShown() const {
        return model.transform().find("Mesh")->object().getComponent<eng::Renderer>()->enabled();
    }
};

TEST(GadgetTest, DrawingShowsTheModelButNotTheFlashEnablesTheSwayAndEndsTheSwitch) {
    GadgetRig rig;
    EXPECT_TRUE(rig.gadget.activs);
    EXPECT_TRUE(rig.modelShown());
    // Showing the model must skip the flash. A loop that enabled every renderer under the model
    // would pass the check above and fail here.
    EXPECT_FALSE(rig.model.transform().find("MuzzleFlash")->object().getComponent<eng::Renderer>()->enabled());
    EXPECT_TRUE(rig.sway.enabled());
    EXPECT_FALSE(rig.inventory.switching);
    // Putting the gadget away is a routine that needs frames; half a second is enough for it to
    // finish.
    rig.gadget.startRoutine(rig.gadget.Deactivate());
    rig.seconds(0.5f);
    EXPECT_FALSE(rig.gadget.activs);
    EXPECT_FALSE(rig.modelShown());
    EXPECT_FALSE(rig.sway.enabled());
}

// Counted from the first press, the charge appears at 0.17 s, the press near 0.47 s is refused,
// and the one near 0.97 s is accepted because the 0.7 s cooldown has passed.
TEST(GadgetTest, TossesAreAtLeastTheCooldownApartAndStopWhenTheChargesRunOut) {
    GadgetRig rig;
    rig.gadget.count = 2;
    rig.press(kFire1);
    const double first = rig.now();
    ASSERT_TRUE(rig.until([&] { return rig.count("C4") == 1; }));
    EXPECT_NEAR(rig.now() - first, 0.17, kFrame);
    rig.seconds(0.3f);
    rig.press(kFire1);
    rig.seconds(0.3f);
    EXPECT_EQ(rig.count("C4"), 1u) << "within 0.7 s: refused";
    rig.seconds(0.2f);
    rig.press(kFire1);
    rig.seconds(0.3f);
    EXPECT_EQ(rig.count("C4"), 2u);
    EXPECT_EQ(rig.gadget.count, 0);
    // A full second outlasts the cooldown, so only the empty count can refuse this press.
    rig.seconds(1);
    rig.press(kFire1);
    rig.seconds(0.3f);
    EXPECT_EQ(rig.count("C4"), 2u) << "none left";
}

TEST(GadgetTest, ThreeChargesGoOffATenthApartAndWithoutChargesTheDetonatorPlaysAtMostEveryHalfSecond) {
    GadgetRig rig;
    // Each press is followed by 0.75 s, just over the cooldown, so none of the three tosses is
    // refused.
    for (int i = 0; i < 3; ++i) {
        rig.press(kFire1);
        rig.seconds(0.75f);
    }
    ASSERT_EQ(rig.count("C4"), 3u);
    rig.press(kFire2);
    const double pressed = rig.now();
    std::vector<double> blasts;
    // The time limit ends the loop if fewer than three charges go off; the size check then reports
    // the failure instead of the test hanging.
    while (blasts.size() < 3 && rig.now() < pressed + 1) {
        const std::size_t before = rig.count("Blast");
        rig.frames(1);
        // Each new blast gets the time of the frame it appeared in. Two in one frame would get
        // equal times and fail the spacing checks.
        for (std::size_t i = before; i < rig.count("Blast"); ++i) blasts.push_back(rig.now() - pressed);
    }
    ASSERT_EQ(blasts.size(), 3u);
    EXPECT_NEAR(blasts[0], 0.1, kFrame);
    EXPECT_NEAR(blasts[1] - blasts[0], 0.1, kFrame);
    EXPECT_NEAR(blasts[2] - blasts[1], 0.1, kFrame);
    EXPECT_NEAR(blasts[2], 0.3, 2 * kFrame);
    // The last charge may still be counted on the frame of its blast, so one more frame passes
    // before the count is checked.
    rig.frames(1);
    EXPECT_EQ(rig.count("C4"), 0u);
    EXPECT_EQ(rig.gadget.dropCount, 0);

    // No charge out now: the detonator clip only, at most every 0.5 s.
    const auto* voice = rig.model.getComponent<eng::SoundEmitter>();
    rig.seconds(0.5f);
    // Counting plays from here leaves out the sounds of drawing and tossing. The press 0.2 s after
    // the first adds nothing, and the one about 0.6 s after it adds the second play.
    const auto plays = voice->playCount();
    rig.press(kFire2);
    rig.seconds(0.2f);
    rig.press(kFire2);
    EXPECT_EQ(voice->playCount(), plays + 1);
    rig.seconds(0.4f);
    rig.press(kFire2);
    EXPECT_EQ(voice->playCount(), plays + 2);
    EXPECT_EQ(rig.count("Blast"), 3u);
}

TEST(GadgetTest, WhileThePlayerRunsItIgnoresInputAndItsCooldownsStandStill) {
    GadgetRig rig;
    rig.press(kFire1);
    rig.frames(1);
    // The timer is read just after a toss, while it is still counting down, so a timer that
    // ignored running would show a difference.
    const float cooldown = rig.gadget.dropTimer;
    rig.motor.running = true;
    rig.seconds(1);
    // Exact equality is intended: the timer must not be touched at all during the second of
    // running.
    EXPECT_EQ(rig.gadget.dropTimer, cooldown);
    rig.seconds(0.2f);
    rig.press(kFire2);
    // The key is held for one frame and released, so both the pull and the throw on release have
    // their chance to start wrongly.
    rig.hold(eng::Key::G, true);
    rig.frames(1);
    rig.hold(eng::Key::G, false);
    rig.seconds(1);
    EXPECT_EQ(rig.count("Blast"), 0u);
    EXPECT_FALSE(rig.throwables.pull);
    EXPECT_FALSE(rig.gadget.knifeOrGrenade);
    rig.motor.running = false;
    rig.frames(1);
    // The timer resumes from where it stopped as soon as the player no longer runs.
    EXPECT_LT(rig.gadget.dropTimer, cooldown);
}

TEST(GadgetTest, TheGrenadeKeyHidesTheGadgetPullsAndTheReleaseThrowsThenItComesBack) {
    GadgetRig rig;
    // With a single grenade, the second key press at the end can also check the refusal on an
    // empty count.
    rig.throwables.grenadeCount = 1;
    rig.hold(eng::Key::G, true);
    // The gadget's own flag and the controller's pull are both set in the frame that sees the key,
    // before the model is hidden.
    rig.frames(1);
    EXPECT_TRUE(rig.gadget.knifeOrGrenade);
    EXPECT_TRUE(rig.throwables.pull);
    rig.seconds(0.35f);
    EXPECT_FALSE(rig.modelShown());
    // While the grenade is out the player may neither switch weapons nor run, so the gadget cannot
    // be put away halfway through the throw.
    EXPECT_FALSE(rig.inventory.canSwitch);
    EXPECT_FALSE(rig.motor.canRun);
    ASSERT_TRUE(rig.until([&] { return rig.throwables.readyToThrow; }));
    // The key stays down well past readiness, so a throw started by readiness alone would show
    // here.
    rig.seconds(0.5f);
    EXPECT_FALSE(rig.throwables.throwing) << "held: waiting for the release";
    rig.hold(eng::Key::G, false);
    rig.frames(1);
    EXPECT_TRUE(rig.throwables.throwing);
    ASSERT_TRUE(rig.until([&] { return rig.count("Grenade") == 1; }));
    // The model returns first and `knifeOrGrenade` clears no later than the second wait's end;
    // after that the gadget can take the key again.
    ASSERT_TRUE(rig.until([&] { return rig.modelShown(); }));
    ASSERT_TRUE(rig.until([&] { return !rig.gadget.knifeOrGrenade; }));
    EXPECT_EQ(rig.throwables.grenadeCount, 0);
    rig.hold(eng::Key::G, true);
    rig.frames(1);
    EXPECT_FALSE(rig.throwables.pull) << "none left";
    // A refused pull must leave this flag clear as well, or the gadget would act as if a grenade
    // were in hand.
    EXPECT_FALSE(rig.gadget.knifeOrGrenade);
}

TEST(GadgetTest, KeyQSlashesThroughTheMainCameraWithTheGadgetHidden) {
    GadgetRig rig;
    rig.hold(eng::Key::Q, true);
    rig.frames(1);
    rig.hold(eng::Key::Q, false);
    // The stroke reaches the camera as a message that `KnifeLog` answers. One press must send
    // exactly one, within the same frame.
    EXPECT_EQ(rig.camera.getComponent<KnifeLog>()->strokes, 1);
    EXPECT_FALSE(rig.modelShown());
    EXPECT_TRUE(rig.gadget.knifeOrGrenade);
    // The model is back by 0.45 s, but the flag may clear a little later, so it is waited for
    // separately.
    rig.seconds(0.45f);
    EXPECT_TRUE(rig.modelShown());
    ASSERT_TRUE(rig.until([&] { return !rig.gadget.knifeOrGrenade; }));
}

}  // namespace
}  // namespace explosives_test
