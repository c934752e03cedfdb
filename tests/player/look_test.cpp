// The player's look on the player template, driven through the look axes,
// the stance buttons, the time scale and the kick fields the firearm writes.
#include <gtest/gtest.h>

#include <cmath>

#include "player/character_control.h"
#include "player/cursor_hit.h"
#include "player/head_look_controller.h"
#include "player/js_mouse_look_new.h"
#include "player/look_at.h"
#include "player_scene.h"

namespace player_scene {
namespace {

using LookTest = PlayerScene;

// Pitch read back from a rotation: positive looks up.
float pitchOf(eng::Quat q) {
    // Euler angles are read from 0 to 360 and a positive turn about x looks down, so 340 gives 20
    // (up) and 10 gives -10 (down).
    float x = q.eulerAngles().x;
    return x > 180 ? 360 - x : -x;
}

TEST_F(LookTest, TurnsWithSensitivityTimeScaleFieldOfViewAndStance) {
    // Each row changes one factor of the first. Half the time scale, half the field of view and
    // the prone stance each halve the turn, from 4 and 2 degrees to 2 and 1; a time scale of 0
    // stops it.
    struct Case {
        const char* name;
        float timeScale, fov;
        bool prone;
        float yaw, pitch;  // degrees for one frame of full input on both axes
    } cases[] = {
        {"normal", 1, 60, false, 4, 2},    {"slow motion", 0.5f, 60, false, 2, 1}, {"paused", 0, 60, false, 0, 0},
        {"zoomed in", 1, 30, false, 2, 1}, {"prone", 1, 60, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayer(kOpenGround);
        // The stance changes while both axes are at rest and time runs normally, so the single
        // frame measured below starts from a yaw and pitch of 0.
        if (c.prone) {
            press(kGoProne);
            frames(30);
        }
        mainCamera->getComponent<eng::Camera>()->fieldOfView = c.fov;
        engine.time().timeScale = c.timeScale;
        engine.input().setAxis(kMouseX, 1);
        engine.input().setAxis(kMouseY, 1);
        frames(1);
        EXPECT_NEAR(yawLook->rotationX, c.yaw, 1e-4f);
        EXPECT_NEAR(pitchLook->rotationY, c.pitch, 1e-4f);
        // The two looks share the work: yaw turns the whole body, pitch only the camera's local
        // rotation. The checks cover both the stored angle and the transform it ends up in.
        EXPECT_NEAR(player->transform().eulerAngles().y, c.yaw, 1e-3f);
        EXPECT_NEAR(pitchOf(mainCamera->transform().localRotation()), c.pitch, 1e-3f);
        // The weapon camera must match the main camera exactly, not just nearly, or the weapon
        // would drift against the view.
        const eng::Transform& weaponCamera = transformOf("Weapon Camera");
        EXPECT_EQ(weaponCamera.localRotation(), mainCamera->transform().localRotation());
        // The engine and its input outlive a case, so the time scale and axes are put back and a
        // frame runs after the destroy, before the next player spawns.
        engine.time().timeScale = 1;
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(LookTest, APausedGameHoldsTheViewAndTheKickUntilTimeRunsAgain) {
    spawnPlayer(kOpenGround);
    // The kick is written straight into the fields the firearm uses. Its 0.05 s window is far
    // shorter than the 20 frames below, so a timer that ran on during the pause would show.
    yawLook->offsetX = 1.5f;
    yawLook->kickTime = 0.05f;
    pitchLook->offsetY = 2;
    pitchLook->kickTime = 0.05f;
    engine.time().timeScale = 0;
    engine.input().setAxis(kMouseX, 1);
    engine.input().setAxis(kMouseY, 1);
    frames(20);
    EXPECT_EQ(yawLook->rotationX, 0);
    EXPECT_EQ(pitchLook->rotationY, 0);
    // The sensitivity in use falls to 0 with the time scale, which is why full input on both axes
    // turns nothing.
    EXPECT_EQ(yawLook->sensitivity, 0);
    // Exact comparison is meant here: a paused frame takes no time off the window and leaves the
    // offsets unshrunk.
    EXPECT_EQ(yawLook->kickTime, 0.05f);
    EXPECT_EQ(pitchLook->kickTime, 0.05f);
    EXPECT_EQ(yawLook->offsetX, 1.5f);
    EXPECT_EQ(pitchLook->offsetY, 2);

    // With the axes released, the first running frame turns by the kick alone: 1.5 degrees of yaw
    // and 2 of pitch, with one frame taken off the timer.
    engine.input().releaseAll();
    engine.time().timeScale = 1;
    frames(1);
    EXPECT_NEAR(yawLook->rotationX, 1.5f, 1e-5f);
    EXPECT_NEAR(pitchLook->rotationY, 2, 1e-5f);
    EXPECT_NEAR(pitchLook->kickTime, 0.05f - kFrame, 1e-6f);
}

TEST_F(LookTest, AKickAddsItsFullOffsetThroughItsWindowThenShrinksGeometrically) {
    constexpr float dt = 1.f / 60.f;
    // The factor kept per frame is about 0.444 at 60 frames a second, so an offset of 2 falls to
    // about 0.887 and then 0.394.
    const float shrink = (3 + dt) / 6.8f;
    for (bool yaw : {true, false}) {
        SCOPED_TRACE(yaw ? "yaw" : "pitch");
        spawnPlayer(kOpenGround);
        // These references point into the live components, so writing the kick sets the field and
        // reading the angle sees each new frame. They are taken anew in each pass because the
        // player is destroyed at its end.
        MouseLookNew& look = yaw ? *yawLook : *pitchLook;
        float& kick = yaw ? look.offsetX : look.offsetY;
        const float& turned = yaw ? look.rotationX : look.rotationY;
        kick = 2;
        look.kickTime = 0.07f;
        // The timer reads 0.07, 0.053, 0.037, 0.02 and 0.003 at the start of
        // frames 1 to 5: full offset on those, and on frame 6, which is the
        // first to find it below 0 and shrinks the offset only after turning.
        float angle = 0, offset = 2;
        for (int frame = 1; frame <= 12; ++frame) {
            engine.frame(dt);
            // The model turns first and shrinks afterwards, in the order the look does. Six full
            // offsets make 12 degrees after frame 6, and frame 7 adds about 0.887.
            angle += offset;
            if (frame >= 6) offset *= shrink;
            EXPECT_NEAR(turned, angle, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(kick, offset, 1e-5f) << "frame " << frame;
        }
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(LookTest, OnlyTheCombinedModeNeedsInputForItsKick) {
    using Axes = MouseLookNew::RotationAxes;
    // A single-axis look adds its offset of 1 degree without any input. In the combined mode the
    // offset widens the field of view in the product instead, so an axis at rest gets nothing from
    // it.
    struct Case {
        Axes axes;
        float mouseX, mouseY;
        float rotationX, rotationY;
    } cases[] = {
        {Axes::MouseX, 0, 0, 1, 0},
        {Axes::MouseY, 0, 0, 0, 1},
        {Axes::MouseXAndY, 0, 0, 0, 0},
        // (input × sensitivity / 30) × (field of view + offset) = (2 / 30) × 61
        {Axes::MouseXAndY, 1, 0, 2 * 61 / 30.f, 0},
        {Axes::MouseXAndY, 0, 1, 0, 2 * 61 / 30.f},
    };
    // The player is spawned once, to supply the camera and the motor. The looks under test sit on
    // separate objects, so their angles start from 0 in each case.
    spawnPlayer(kOpenGround);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.axes) << " input " << c.mouseX << ", "
                                        << c.mouseY);
        eng::SceneObject& o = engine.createObject("Look");
        auto& look = o.addComponent<MouseLookNew>();
        look.axes = c.axes;
        look.FirstCamera = mainCamera->getComponent<eng::Camera>();
        look.controllerScript = motor;
        look.offsetX = 1;
        look.offsetY = 1;
        // A window of one second stays open through the frame measured, so no shrinking enters the
        // expected angles.
        look.kickTime = 1;
        engine.input().setAxis(kMouseX, c.mouseX);
        engine.input().setAxis(kMouseY, c.mouseY);
        frames(1);
        EXPECT_NEAR(look.rotationX, c.rotationX, 1e-4f);
        EXPECT_NEAR(look.rotationY, c.rotationY, 1e-4f);
        engine.destroy(o);
        engine.input().releaseAll();
        frames(1);
    }
}

TEST_F(LookTest, YawWrapsByATurnPastPlusOrMinus360) {
    // Exactly 360 is kept; the next step would reach 420 and is brought back to 60. The negative
    // side mirrors it, from -420 to -60.
    struct Case {
        float input;
        std::vector<float> yaws;  // per frame at 60° a frame
    } cases[] = {{1, {60, 120, 180, 240, 300, 360, 60, 120}}, {-1, {-60, -120, -180, -240, -300, -360, -60, -120}}};
    // Standing yaw moves by twice the sensitivity per frame of full input at a normal field of
    // view, so 30 gives the 60 degrees of the table.
    sensitivity->sensitivity = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        spawnPlayer(kOpenGround);
        engine.input().setAxis(kMouseX, c.input);
        for (std::size_t i = 0; i < c.yaws.size(); ++i) {
            frames(1);
            EXPECT_NEAR(yawLook->rotationX, c.yaws[i], 1e-3f) << "frame " << i + 1;
        }
        // The body ends at 120 or -120, and the latter reads back as 240.
        EXPECT_NEAR(player->transform().eulerAngles().y, c.input > 0 ? 120 : 240, 1e-2f);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(LookTest, GoingProneEasesThePitchIntoTheProneLimitsIgnoringTheLookInput) {
    // The ease closes a fixed share of the gap to a target 5 degrees inside the limit. Looking up,
    // the gap of 25 shrinks by 0.9 a frame and first drops below 5 on frame 16, at about 39.6.
    struct Case {
        const char* name;
        float input;      // held throughout, toward the limit being left
        int raiseFrames;  // at 10° a frame standing
        float target, rate;
        int easeFrames;  // until the pitch is back inside the prone limits
        float limit;     // where the held input then clamps it
    } cases[] = {
        {"looking up 60°", 1, 6, 35, 5, 16, 40},
        {"looking down 50°", -1, 5, -15, 4, 24, -20},
    };
    sensitivity->sensitivity = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayer(kOpenGround);
        engine.input().setAxis(kMouseY, c.input);
        frames(c.raiseFrames);
        const float start = pitchLook->rotationY;
        // Reaching the full 60 or -50 also shows that the standing limits did not clamp the start,
        // on which the curve below depends.
        ASSERT_NEAR(start, c.input * c.raiseFrames * 10, 1e-3f);
        hold(kGoProne);
        const float keep = 1 - kFrame * c.rate;
        for (int i = 1; i <= c.easeFrames; ++i) {
            frames(1);
            // The button is down for the first frame only, and the ease already takes its first
            // step in that frame.
            hold(kGoProne, false);
            EXPECT_NEAR(pitchLook->rotationY, c.target + (start - c.target) * std::pow(keep, i), 2e-3f)
                << "frame " << i;
        }
        // Back inside the limits, the look obeys the held input again. One prone frame of it would
        // overshoot, so the clamp leaves exactly the limit.
        frames(1);
        EXPECT_EQ(pitchLook->rotationY, c.limit);
        EXPECT_NEAR(pitchOf(mainCamera->transform().localRotation()), c.limit, 1e-3f);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(LookTest, APlainLookTurnsByFixedSensitivities) {
    using Axes = JSmouseLookNew::RotationAxes2;
    // Two frames at 10 degrees make 20. Yaw goes from 30 to 50; pitch stops at its limit of 15,
    // which reads as 345, or reaches 20 up, which reads as 340.
    struct Case {
        const char* name;
        Axes axes;
        float limit;
        eng::Vec3 euler;  // local Euler angles after two frames of full input from a yaw of 30°
    } cases[] = {
        {"yaw, unlimited", Axes::MouseX, 0, {0, 50, 0}},
        {"pitch, clamped and keeping the yaw", Axes::MouseY, 15, {345, 30, 0}},
        {"both onto the first rotation", Axes::MouseXandY, 90, {340, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneObject& o = engine.createObject("Plain Look");
        // The yaw is set before the look is added, so that it is part of the rotation the look
        // starts from.
        o.transform().setLocalRotation(eng::Quat::euler(0, 30, 0));
        auto& look = o.addComponent<JSmouseLookNew>();
        look.axes = c.axes;
        look.sensitivityX = look.sensitivityY = 10;
        look.minimumX = -360;
        look.maximumX = 360;
        look.minimumY = -c.limit;
        look.maximumY = c.limit;
        engine.input().setAxis(kMouseX, 1);
        engine.input().setAxis(kMouseY, 1);
        frames(2);
        const eng::Vec3 e = o.transform().localEulerAngles();
        EXPECT_NEAR(e.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(e.y, c.euler.y, 1e-3f);
        EXPECT_NEAR(e.z, c.euler.z, 1e-3f);
        engine.input().releaseAll();
        engine.destroy(o);
        frames(1);
    }
}

TEST_F(LookTest, TheCursorMarkerHandsItsPositionToBothHeadRigs) {
    eng::SceneObject& rider = engine.createObject("Rider");
    eng::SceneObject& head = engine.createObject("Head", &rider.transform());
    auto& vehicleRig = rider.addComponent<HeadLookController>();
    vehicleRig.head = &head;
    // The second rig is given no head, yet must still receive its target.
    auto& helicopterRig = engine.createObject("Pilot").addComponent<HeadLookController>();
    eng::SceneObject& marker = engine.createObject("Cursor");
    marker.transform().setPosition({3, 0, 3});
    auto& cursor = marker.addComponent<CursorHit>();
    cursor.headLookVehicle = &vehicleRig;
    cursor.headLookHelicopter = &helicopterRig;
    frames(1);
    EXPECT_EQ(vehicleRig.target, eng::Vec3(3, 0, 3));
    EXPECT_EQ(helicopterRig.target, eng::Vec3(3, 0, 3));
    // The head is checked a frame after the targets, so the result does not depend on whether the
    // marker or the rig updates first. Equal x and z put the marker at 45 degrees.
    frames(1);
    EXPECT_NEAR(head.transform().eulerAngles().y, 45, 1e-3f);
}

TEST_F(LookTest, TheAimingCharacterBendsItsBoneTowardTheMainCameraAim) {
    eng::SceneObject& camera = engine.createObject("Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 1.5f, 0});
    eng::SceneObject& character = engine.createObject("Character");
    character.setTag("Player");
    auto& control = character.addComponent<CharacterControl>();
    eng::SceneObject& spine = engine.createObject("Spine", &character.transform());
    // The bone stands 4 m to the side of the camera, so the direction to the aim point, 10 m ahead
    // of the camera, is about 21.8 degrees off the bone's forward. Aiming has to close that angle.
    spine.transform().setPosition({4, 1.5f, 0});
    auto& bend = character.addComponent<lookAt>();
    bend.boneToRotate = &spine;
    const eng::Vec3 toAim = (eng::Vec3{0, 1.5f, 10} - spine.transform().position()).normalized();

    struct Case {
        bool aiming;
        float offsetY;
        float angleToAim;  // degrees between the bone's forward and the aim point
    } cases[] = {{false, 0, eng::angle(eng::Vec3::forward(), toAim)}, {true, 0, 0}, {true, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aiming " << c.aiming << " offset " << c.offsetY);
        // The bone goes back to the same rotation for each case, so one bend does not carry into
        // the next.
        spine.transform().setRotation({});
        control.rifleAiming = c.aiming;
        bend.OffsetY = c.offsetY;
        frames(1);
        // The bend adds the world rotation's parts as degrees: under one degree here.
        EXPECT_NEAR(eng::angle(spine.transform().forward(), toAim), c.angleToAim, 1);
    }
}

TEST_F(LookTest, ACameraTakesTheScreensAspectUnlessOneIsSet) {
    auto& camera = engine.createObject("Camera").addComponent<eng::Camera>();
    EXPECT_FLOAT_EQ(camera.aspect(), 1920.f / 1080.f);
    // The camera follows a screen change without being told: 1280 by 1024 gives 1.25. A set aspect
    // stays at 2 through the next resize, and the reset returns to the current screen, 800 by
    // 1024.
    engine.screen().width = 1280;
    engine.screen().height = 1024;
    EXPECT_FLOAT_EQ(camera.aspect(), 1.25f);
    camera.setAspect(2);
    engine.screen().width = 800;
    EXPECT_EQ(camera.aspect(), 2);
    camera.resetAspect();
    EXPECT_FLOAT_EQ(camera.aspect(), 800.f / 1024.f);
}

}  // namespace
}  // namespace player_scene
