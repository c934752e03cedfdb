// The held weapon's view motion and the crosshair, through frames and input:
// the run and crawl pose with the firearm's running notices, the lag's
// bounds, the strafe tilt, the breathing clip and the crosshair bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/media/animation.h"
#include "engine/scene/engine.h"
#include "game_scene.h"
#include "player/player_controller.h"
#include "weapons/breath.h"
#include "weapons/controller_weapon.h"
#include "weapons/crosshair_bars.h"
#include "weapons/dynamic_crosshair_new.h"
#include "weapons/script_weapon.h"
#include "weapons/tilt_weapon.h"
#include "weapons/weapon_on_delay.h"

namespace {

using eng::Vec3;

// At this step 50 frames make one second, so the 150-frame runs below last 3 s.
constexpr float kFrame = 0.02f;
const eng::Name kHorizontal{"Horizontal"}, kVertical{"Vertical"}, kMouseX{"Mouse X"}, kMouseY{"Mouse Y"};
const eng::Name kAim{"Fire2"};
const eng::Name kSway{"Sway"}, kIdle{"Idle"};

struct Scene : GameScene {
    Scene() : GameScene(kFrame) {}

    eng::SceneObject& pivot(const char* name) { return engine.createObject(name); }
    // A value set here holds over the following frames until it is set again, which is why tests
    // set an axis once and then run many frames.
    void axis(eng::Name name, float value) { engine.input().setAxis(name, value); }
};

// --- Run and crawl pose ------------------------------------------------------------

// The drawn firearm's sway pivot. The motor and the firearm are held still
// (disabled): the test sets the motor's state and reads the firearm's `inRun`.
struct PoseRig : Scene {
    // These pointers do not own anything: the components belong to the scene's engine and last as
    // long as the rig.
    PlayerController* motor = nullptr;
    ScriptWeapon* firearm = nullptr;
    ControllerWeapon* sway = nullptr;
    eng::ClipPlayer* clips = nullptr;
    eng::Transform* pose = nullptr;

    PoseRig() {
        motor = &engine.createObject("PlayerController").addComponent<PlayerController>();
        motor->setEnabled(false);
        // The clips play on an object of their own, apart from the pivot, so the position and
        // rotation read through `pose` come from the controller and not from a clip.
        eng::SceneObject& arms = engine.createObject("Sway Clips");
        clips = &arms.addComponent<eng::ClipPlayer>();
        clips->addClip(eng::makeAnimation("Sway", 1), kSway);
        clips->addClip(eng::makeAnimation("Idle", 1), kIdle);
        eng::SceneObject& p = pivot("Sway Pivot");
        pose = &p.transform();
        firearm = &engine.createObject("Rifle", pose).addComponent<ScriptWeapon>();
        firearm->setEnabled(false);
        sway = &p.addComponent<ControllerWeapon>();
        // This run pose differs clearly from the crawl pose tested further down, so the two cannot
        // be mistaken for each other.
        sway->moveTo = {0.1f, -0.2f, 0};
        sway->rotateTo = {0, -30, 10};
        sway->movementSpeed = 5;
        sway->sway = kSway;
        sway->idle = kIdle;
        sway->animSpeed = 1.5f;
        sway->anim = &arms;
        sway->codcontroller = motor;
        sway->weaponScript = firearm;
    }
};

TEST(ControllerWeaponTest, NoticesToTheFirearmFollowRunningCrawlingAndStopping) {
    // The firearm can be told on each frame or only on the frame the state changes; the loop below
    // tells these apart by undoing each notice.
    enum class Notice { RunningEveryFrame, StopOnce, StopEveryFrame };
    struct Case {
        const char* name;
        bool running;
        int state;
        float velMagnitude;
        bool grounded;
        float h, v;
        bool withWeapon;
        Notice expected;
        eng::Name clip;  // the clip shown afterwards; empty: none asked for
    };
    // State 2 is prone. There, speed with input on either axis counts as crawling and gives the
    // running notice. Speed 0.5 without input on the ground repeats the stop notice, while speed
    // 0.1, or being in the air, gives it once. Turning off `withWeapon` makes crawling count as
    // stopping.
    const Case cases[] = {
        {"running", true, 0, 7, true, 0, 1, true, Notice::RunningEveryFrame, kSway},
        {"standing still", false, 0, 0, true, 0, 0, true, Notice::StopOnce, kIdle},
        {"walking", false, 0, 4, true, 0, 1, true, Notice::StopOnce, kIdle},
        {"prone crawling forward", false, 2, 1, true, 0, 1, true, Notice::RunningEveryFrame, {}},
        {"prone crawling sideways", false, 2, 1, true, -1, 0, true, Notice::RunningEveryFrame, {}},
        {"prone and still at 0.1", false, 2, 0.1f, true, 0, 0, true, Notice::StopOnce, kIdle},
        {"prone moving without input", false, 2, 0.5f, true, 0, 0, true, Notice::StopEveryFrame, kIdle},
        {"prone in the air without input", false, 2, 0.5f, false, 0, 0, true, Notice::StopOnce, kIdle},
        {"prone crawling without the crawl pose", false, 2, 1, true, 0, 1, false, Notice::StopOnce, kIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case matters because a notice given once depends on what the
        // controller remembers from earlier frames.
        PoseRig rig;
        rig.motor->running = c.running;
        rig.motor->state = c.state;
        rig.motor->velMagnitude = c.velMagnitude;
        rig.motor->grounded = c.grounded;
        rig.sway->withWeapon = c.withWeapon;
        rig.axis(kHorizontal, c.h);
        rig.axis(kVertical, c.v);
        // Before each frame the firearm is put in the state the notice would change.
        const bool running = c.expected == Notice::RunningEveryFrame;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            // Suppose the case is StopOnce: `inRun` is set to true before each frame, frame 0
            // turns it false, and frames 1 and 2 must leave it true.
            rig.firearm->inRun = !running;
            rig.frames(1);
            const bool noticed = c.expected != Notice::StopOnce || frame == 0;
            EXPECT_EQ(rig.firearm->inRun, noticed ? running : !running);
        }
        // `runStatus` follows the motor's running flag alone, so it stays false while crawling
        // even though the firearm is told it is running.
        EXPECT_EQ(rig.sway->runStatus, c.running);
        EXPECT_EQ(rig.sway->callOnce, !running);
        // Crawling expects neither clip to play, so both checks are needed to catch one started by
        // mistake.
        EXPECT_EQ(rig.clips->isPlaying(kSway), c.clip == kSway);
        EXPECT_EQ(rig.clips->isPlaying(kIdle), c.clip == kIdle);
        if (c.clip == kSway) {
            EXPECT_EQ(rig.clips->state(kSway).speed, 1.5f);
        }
    }
}

TEST(ControllerWeaponTest, CrawlingSwingsTheWeaponToTheCrawlPoseAndStillEasesItBack) {
    PoseRig rig;
    // Neither value is set on the rig: the crawl pose comes from the controller itself, not from
    // `moveTo` and `rotateTo`.
    const Vec3 crawlPosition{0.5f, -0.12f, -0.15f};
    const eng::Quat crawlRotation = eng::Quat::euler(7, -85, -40);
    rig.motor->state = 2;
    rig.motor->velMagnitude = 1;
    rig.motor->grounded = true;
    rig.axis(kVertical, 1);

    rig.frames(20);  // 0.4 s: more than half the way
    // The pivot starts at the origin, so the length of the crawl position, about 0.54, is the
    // whole way. Less than about 0.27 may remain after 0.4 s.
    EXPECT_LT(eng::distance(rig.pose->localPosition(), crawlPosition), 0.5f * crawlPosition.length());
    EXPECT_LT(eng::angle(rig.pose->localRotation(), crawlRotation), 0.5f * eng::angle(eng::Quat{}, crawlRotation));
    EXPECT_TRUE(rig.firearm->inRun);
    // Together with the first 20 frames this makes 3 s, enough for the easing to close in on the
    // pose.
    rig.frames(130);
    EXPECT_LT(eng::distance(rig.pose->localPosition(), crawlPosition), 0.01f);
    EXPECT_LT(eng::angle(rig.pose->localRotation(), crawlRotation), 0.5f);

    // Lying still: back to rest at twice the movement speed, and the firearm may fire again.
    rig.axis(kVertical, 0);
    // Both the input and the speed have to go: speed left over without input is the separate case
    // of repeated stop notices.
    rig.motor->velMagnitude = 0;
    rig.frames(50);
    EXPECT_LT(rig.pose->localPosition().length(), 0.001f);
    EXPECT_LT(eng::angle(rig.pose->localRotation(), eng::Quat{}), 0.1f);
    EXPECT_FALSE(rig.firearm->inRun);
}

// --- Lag and tilt --------------------------------------------------------------------

TEST(WeaponOnDelayTest, AFastFlickMovesTheWeaponAtMostTheBoundFromRest) {
    struct Case {
        const char* name;
        bool aiming;
        float bound;
    };
    // Aiming tightens the bound on the offset from 0.05 to 0.02 but leaves the yaw as it is, so
    // the yaw check below is the same for both cases.
    const Case cases[] = {{"at the hip", false, 0.05f}, {"aiming", true, 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        eng::SceneObject& p = scene.pivot("Lag Pivot");
        const Vec3 rest{0.2f, -0.3f, 0.5f};
        p.transform().setLocalPosition(rest);
        WeaponOnDelay& lag = p.addComponent<WeaponOnDelay>();
        // The first frame records the rest position in `def`. It has to run after the pivot is
        // placed and before the mouse moves, since offsets are measured from there.
        scene.frames(1);
        EXPECT_EQ(lag.def, rest);

        scene.engine.input().setButton(kAim, c.aiming);
        // The flick is far larger than the lag could follow, so the bound decides how far the
        // weapon goes. Positive X looks right and negative Y looks down.
        scene.axis(kMouseX, 80);
        scene.axis(kMouseY, -80);
        float widest = 0;
        for (int i = 0; i < 150; ++i) {
            scene.frames(1);
            const Vec3 off = p.transform().localPosition() - rest;
            // The widest offset is taken over all frames, so an overshoot on the way is caught
            // even if the weapon settles within the bound.
            widest = std::max({widest, std::fabs(off.x), std::fabs(off.y)});
        }
        EXPECT_LE(widest, c.bound + 1e-6f);
        // It trails against the look: left for a look to the right, up for a look down.
        const Vec3 off = p.transform().localPosition() - rest;
        // At the hip the weapon settles at x = 0.2 - 0.05 = 0.15 and y = -0.3 + 0.05 = -0.25; the
        // depth stays at 0.5.
        EXPECT_NEAR(off.x, -c.bound, 1e-4f);
        EXPECT_NEAR(off.y, c.bound, 1e-4f);
        EXPECT_FLOAT_EQ(off.z, 0);
        // The yaw leans into the turn, up to half of `maxAngle`.
        EXPECT_NEAR(eng::angle(p.transform().localRotation(), eng::Quat::euler(0, 5, 0)), 0, 0.1f);
    }
}

TEST(TiltWeaponSidewaysNewTest, StrafingRollsAgainstTheStrafeExceptWhileAiming) {
    struct Case {
        const char* name;
        float h;
        bool aiming;
        float roll;
    };
    // The aiming case still strafes, so its zero roll comes from aiming and not from missing
    // input.
    const Case cases[] = {{"strafe right", 1, false, -5}, {"strafe left", -1, false, 5}, {"aiming", 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        eng::SceneObject& p = scene.pivot("Tilt Pivot");
        p.addComponent<TiltWeaponSidewaysNew>();
        scene.axis(kHorizontal, c.h);
        scene.engine.input().setButton(kAim, c.aiming);
        // The roll is eased in, so 3 s pass before it is compared to within 0.05 degrees.
        scene.frames(150);
        EXPECT_NEAR(eng::angle(p.transform().localRotation(), eng::Quat::euler(0, 0, c.roll)), 0, 0.05f);
    }
}

// This component is driven through the mouse key itself, whereas the lag and tilt tests above
// press the "Fire2" button. Setting one here would not stand in for the other.
TEST(AnimationBreathTest, BreathesUnlessTheRightMouseButtonIsHeld) {
    Scene scene;
    eng::SceneObject& p = scene.pivot("Breath Pivot");
    eng::ClipPlayer& clips = p.addComponent<eng::ClipPlayer>();
    const eng::Name idle{"IdleAnimation"}, breath{"Breath2"};
    clips.addClip(eng::makeAnimation("IdleAnimation", 1, eng::Wrap::Loop));
    clips.addClip(eng::makeAnimation("Breath2", 1, eng::Wrap::Loop));
    p.addComponent<AnimationBreath>();

    // In 0.6 s the cross-fade has to finish: one clip at full weight and the other stopped, not
    // merely faded low.
    scene.frames(30);
    EXPECT_FLOAT_EQ(clips.state(breath).weight, 1);
    EXPECT_FALSE(clips.isPlaying(idle));
    scene.engine.input().setKey(eng::Key::Mouse1, true);
    scene.frames(30);
    EXPECT_FLOAT_EQ(clips.state(idle).weight, 1);
    EXPECT_FALSE(clips.isPlaying(breath));
}

// --- Crosshair -------------------------------------------------------------------------

// The display's crosshair root with its four bars, and a crosshair that finds it.
struct CrosshairRig : Scene {
    CrosshairBars* bars = nullptr;
    DynamicCrosshairNew* crosshair = nullptr;

    CrosshairRig() {
        // The crosshair is given no reference to this object. It has to find the bars by itself,
        // which the test checks through its `HUD` handle.
        eng::SceneObject& hud = engine.createObject("HUD");
        bars = &hud.addComponent<CrosshairBars>();
        eng::SceneObject& root = engine.createObject("RootCross", &hud.transform());
        bars->RootCross = &root.addComponent<eng::TintedRect>();
        bars->CrossUp = &bar("CrossUp", root);
        bars->CrossDown = &bar("CrossDown", root);
        bars->CrossLeft = &bar("CrossLeft", root);
        bars->CrossRight = &bar("CrossRight", root);
        // The crosshair sits on its own object outside the root, so it keeps running when the root
        // is deactivated and can bring it back.
        crosshair = &pivot("Crosshair").addComponent<DynamicCrosshairNew>();
        crosshair->Color = {0, 1, 0, 0.8f};
        crosshair->SizeRoot = 1.2f;
    }
    eng::TintedRect& bar(const char* name, eng::SceneObject& root) {
        return engine.createObject(name, &root.transform()).addComponent<eng::TintedRect>();
    }
    // Depth is dropped, so only the place on the screen is compared.
    static eng::Vec2 at(const eng::Handle<eng::TintedRect>& r) {
        return {r->transform().localPosition().x, r->transform().localPosition().y};
    }
};

TEST(DynamicCrosshairNewTest, TheGapFollowsTheSpreadAndOverlapsTheCentreAtZero) {
    struct Case {
        float spread;
        float gap;
    };
    // Screen height 1080: gap = spread × (1080 − spread) / 600 − 0.4.
    const Case cases[] = {{0, -0.4f}, {10, 10 * 1070 / 600.f - 0.4f}, {60, 60 * 1020 / 600.f - 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        CrosshairRig rig;
        rig.crosshair->spread = c.spread;
        rig.frames(2);
        EXPECT_EQ(rig.crosshair->HUD.get(), rig.bars);
        const CrosshairBars& b = *rig.bars;
        EXPECT_TRUE(b.RootCross->object().activeSelf());
        EXPECT_EQ(b.RootCross->transform().localScale(), (Vec3{1.2f, 1.2f, 1.2f}));
        // These comparisons are exact, so the expected gap is worked out in float; a different
        // order of operations could differ in the last digit and fail.
        EXPECT_EQ(CrosshairRig::at(b.CrossUp), (eng::Vec2{0, c.gap}));
        EXPECT_EQ(CrosshairRig::at(b.CrossDown), (eng::Vec2{0, -c.gap}));
        EXPECT_EQ(CrosshairRig::at(b.CrossRight), (eng::Vec2{c.gap, 0}));
        EXPECT_EQ(CrosshairRig::at(b.CrossLeft), (eng::Vec2{-c.gap, 0}));
        // The bars above and below the centre stand upright, 3 wide and 10 high; the ones at the
        // sides lie flat with the two sizes swapped.
        for (const eng::Handle<eng::TintedRect>* upright : {&b.CrossUp, &b.CrossDown})
            EXPECT_EQ((*upright)->size, (eng::Vec2{3, 10}));
        for (const eng::Handle<eng::TintedRect>* across : {&b.CrossLeft, &b.CrossRight})
            EXPECT_EQ((*across)->size, (eng::Vec2{10, 3}));
        for (const eng::Handle<eng::TintedRect>* r : {&b.CrossUp, &b.CrossDown, &b.CrossLeft, &b.CrossRight})
            EXPECT_EQ((*r)->color, (eng::Color{0, 1, 0, 0.8f}));
    }
}

TEST(DynamicCrosshairNewTest, HiddenCrosshairDeactivatesTheRootUntilShownAgain) {
    CrosshairRig rig;
    // The flag is cleared before the first frame, so the crosshair must find the bars and hide
    // them even though it has never shown them.
    rig.crosshair->showCrosshair = false;
    rig.frames(2);
    EXPECT_FALSE(rig.bars->RootCross->object().activeSelf());
    rig.crosshair->showCrosshair = true;
    rig.frames(1);
    EXPECT_TRUE(rig.bars->RootCross->object().activeSelf());
}

}  // namespace
