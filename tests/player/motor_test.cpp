// The player motor on the small player scene, driven through input and frames.
#include <gtest/gtest.h>

#include "engine/media/animation.h"
#include "player/player_controller.h"
#include "player_scene.h"

namespace player_scene {
namespace {

using MotorTest = PlayerScene;

TEST_F(MotorTest, GroundSpeedsFollowInputStanceButtonsAndTheDiagonalLimit) {
    struct Case {
        const char* name;
        float h, v;
        bool limitDiagonal;
        eng::Name button;
        eng::Vec3 expected;  // ground velocity, m/s
    } cases[] = {
        {"forward walk", 0, 1, true, {}, {0, 0, 4}},
        {"backward walk", 0, -1, true, {}, {0, 0, -4}},
        {"diagonal limited", 1, 1, true, {}, {2.8284f, 0, 2.8284f}},
        {"diagonal unlimited", 1, 1, false, {}, {4, 0, 4}},
        {"diagonal to the left", -1, 1, true, {}, {-2.8284f, 0, 2.8284f}},
        {"sprint without input runs forward", 0, 0, true, kSprint, {0, 0, 7}},
        {"sprint while pulling back still runs forward", 0, -1, true, kSprint, {0, 0, 7}},
        {"aiming walk", 0, 1, true, kAim, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayer(kOpenGround + eng::Vec3{0, 0, -20});
        motor->limitDiagonalSpeed = c.limitDiagonal;
        axes(c.h, c.v);
        if (!c.button.empty()) hold(c.button);
        frames(5);
        EXPECT_NEAR(velocity().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(velocity().z, c.expected.z, 1e-3f);
        EXPECT_TRUE(motor->grounded);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, CrouchedAndProneSpeedsIgnoreSprint) {
    struct Case {
        eng::Name stanceButton;
        float expected;
    } cases[] = {{kCrouch, 2}, {kGoProne, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stanceButton.str());
        spawnPlayer(kOpenGround + eng::Vec3{10, 0, -20});
        press(c.stanceButton);
        axes(0, 1);
        hold(kSprint);
        frames(5);
        EXPECT_NEAR(groundSpeed(), c.expected, 1e-3f);
        EXPECT_FALSE(motor->run);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, AJumpLeavesAtJumpSpeedOrFourThirdsOfItOnAnUpwardSwipe) {
    struct Case {
        float mouseY;
        float takeoff;  // vertical speed of the jump frame's move: jump speed minus one frame of gravity
        bool logged;
    } cases[] = {{0, 6 - 24 * kFrame, false}, {3, 6 - 24 * kFrame, false}, {4, 8 - 24 * kFrame, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseY);
        spawnPlayer(kOpenGround);
        engine.log().clear();
        engine.input().setAxis(kMouseY, c.mouseY);
        hold(kJump);
        frames(1);
        EXPECT_NEAR(velocity().y, c.takeoff, 1e-3f);
        EXPECT_FALSE(motor->grounded);
        EXPECT_EQ(engine.log().contains(eng::formatFloat(c.mouseY)), c.logged);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, AHeldJumpButtonJumpsOnceUntilReleasedForEnoughGroundedFrames) {
    struct Case {
        int antiBunnyHop;
        int releasedFrames;  // grounded frames without the button after the first landing
        int jumps;
    } cases[] = {{1, 0, 1}, {1, 1, 2}, {2, 1, 1}, {2, 2, 2}, {3, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "anti bunny hop " << c.antiBunnyHop << ", released " << c.releasedFrames);
        spawnPlayer(kOpenGround);
        motor->antiBunnyHopFactor = c.antiBunnyHop;
        int jumps = 0;
        auto step = [&] {
            const bool before = motor->grounded;
            frames(1);
            if (before && velocity().y > 1) ++jumps;
        };
        hold(kJump);
        step();
        // Let go only in the air: airborne frames do not count.
        while (!motor->grounded) {
            hold(kJump, false);
            step();
            hold(kJump);
        }
        hold(kJump);
        for (int i = 0; i < 10; ++i) step();
        hold(kJump, false);
        for (int i = 0; i < c.releasedFrames; ++i) step();
        hold(kJump);
        for (int i = 0; i < 10; ++i) step();
        EXPECT_EQ(jumps, c.jumps);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, StanceChangesNeedHeadroom) {
    struct Step {
        eng::Name button;
        int state;
    };
    struct Case {
        const char* where;
        eng::Vec3 at;
        float headroom;
        std::vector<Step> steps;
    } cases[] = {
        {"open ground",
         kOpenGround,
         3,
         {{kCrouch, 1}, {kCrouch, 0}, {kGoProne, 2}, {kGoProne, 0}, {kGoProne, 2}, {kCrouch, 1}, {kJump, 0}}},
        {"under the ceiling",
         kUnderCeiling,
         kCeilingHeadroom,
         {{kCrouch, 1}, {kJump, 1}, {kGoProne, 2}, {kGoProne, 2}, {kCrouch, 1}, {kCrouch, 1}, {kGoProne, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Crouch in the open and walk in under the ceiling.
        spawnPlayer(c.at == kUnderCeiling ? kBeforeCeiling : c.at);
        if (c.at == kUnderCeiling) {
            press(kCrouch);
            axes(0, 1);
            frames(static_cast<int>((c.at.z - kBeforeCeiling.z) / 2 / kFrame));
            axes(0, 0);
            frames(2);
            ASSERT_NEAR(player->transform().position().z, c.at.z, 0.1f);
        }
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.button.str());
            press(s.button);
            EXPECT_EQ(motor->state, s.state);
            // The mover rests a hair above the floor, which takes as much off the headroom.
            EXPECT_NEAR(motor->distanceToObstacle, c.headroom, 0.02f);
            frames(60);
        }
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, TheEyeHeightGlidesToEachStanceAndSnapsOntoItsTarget) {
    // 0.03 s frames at 4 m/s: steps of 0.12 m, which none of the gaps is a multiple of.
    constexpr float dt = 0.03f, k = 0.12f;
    spawnPlayer(kOpenGround);
    ASSERT_EQ(eyeHeight(), -0.2f);
    struct Leg {
        eng::Name button;
        int glideFrames;  // frames that move by one step
        float from, direction;
        float settled;  // where it rests from the frame after the glide
    } legs[] = {
        {kGoProne, 12, -0.2f, -1, -1.6f},  // 12 steps undershoot -1.6; the 13th frame snaps
        {kGoProne, 12, -1.6f, +1, -0.2f},  // and overshoot -0.2 on the way up
        {kCrouch, 6, -0.2f, -1, -0.92f},   // the 7th step would pass -1.0 and is taken back
        {kGoProne, 6, -0.92f, -1, -1.6f}, {kGoProne, 12, -1.6f, +1, -0.2f},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(testing::Message() << leg.button.str() << " from " << leg.from);
        hold(leg.button);
        for (int i = 1; i <= leg.glideFrames; ++i) {
            engine.frame(dt);
            hold(leg.button, false);
            EXPECT_NEAR(eyeHeight(), leg.from + leg.direction * k * i, 1e-4f) << "frame " << i;
        }
        engine.frame(dt);
        EXPECT_NEAR(eyeHeight(), leg.settled, 1e-4f);
        engine.frame(dt);
        EXPECT_NEAR(eyeHeight(), leg.settled, 1e-4f);
    }
    // Standing is exact: the vault waits for it.
    EXPECT_EQ(eyeHeight(), motor->normalHeight);
}

TEST_F(MotorTest, LandingsSendTheirNoteByStanceAndFallHeight) {
    struct Case {
        const char* name;
        eng::Vec3 from;
        eng::Name stance;      // pressed before walking off
        float proneThreshold;  // heavy fall height when prone
        float jumpSpeed;       // jumped instead of walking off when set
        float fallDistance, tolerance;
        std::vector<int> notes;
    } cases[] = {
        // Rolling over a ledge lowers the capsule by up to 0.7 m before it leaves the ground.
        {"12 m standing: heavy", kOnHighPlatform, {}, 5, 0, 11.65f, 0.35f, {1}},
        {"6 m standing: light", kOnLowPlatform, {}, 5, 0, 5.65f, 0.35f, {1}},
        {"6 m prone: heavy past the prone threshold", kOnLowPlatform, kGoProne, 5, 0, 5.65f, 0.35f, {1}},
        {"6 m prone under a higher threshold: light, the body lands",
         kOnLowPlatform,
         kGoProne,
         7,
         0,
         5.65f,
         0.35f,
         {2}},
        {"6 m crouched: light", kOnLowPlatform, kCrouch, 5, 0, 5.65f, 0.35f, {1}},
        {"a full jump: light", kOpenGround, {}, 5, 6, 0.7f, 0.2f, {1}},
        // The mover finds the floor a hair early, so the measured fall is below 0.1 m.
        {"a hop of a few centimetres: nothing", kOpenGround, {}, 5, 2, 0.05f, 0.05f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayer(c.from);
        motor->proneFDTreshold = c.proneThreshold;
        if (!c.stance.empty()) press(c.stance);
        frames(30);
        if (c.jumpSpeed > 0) {
            motor->jumpSpeed = c.jumpSpeed;
            hold(kJump);
            frames(1);
            hold(kJump, false);
        } else {
            axes(0, 1);
            while (motor->grounded) frames(1);
            axes(0, 0);
        }
        EXPECT_FALSE(motor->grounded);
        ASSERT_GT(framesUntilGrounded(), 0);
        frames(1);
        EXPECT_NEAR(motor->fallDistance, c.fallDistance, c.tolerance);
        EXPECT_EQ(landingNotes(), c.notes);
        EXPECT_EQ(motor->fallingDamageThreshold, c.stance == kGoProne ? c.proneThreshold : 10);
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, GoingProneInTheAirFallsAtProneGravityAndLandsOnTheBody) {
    spawnPlayer(kOpenGround);
    hold(kJump);
    frames(1);
    hold(kJump, false);
    frames(5);
    EXPECT_EQ(motor->gravity, motor->baseGravity);
    press(kGoProne);
    EXPECT_EQ(motor->gravity, motor->proneGravity);
    ASSERT_GT(framesUntilGrounded(), 0);
    frames(1);
    EXPECT_EQ(landingNotes(), std::vector<int>{2});
    EXPECT_EQ(motor->gravity, motor->baseGravity);
}

// Records the release message the parachute object gets.
struct ReleaseLog : eng::Component {
    int released = 0;
    void parachuteDestroy() { ++released; }
    static void answers(eng::AnswerTable& t) { t.on<&ReleaseLog::parachuteDestroy>("parachuteDestroy"); }
};

// A heavy landing releases it, and so does a short one (6 m, under the 10 m
// threshold): otherwise it would stay open on the ground for good.
TEST_F(MotorTest, EveryLandingReleasesAnOpenParachute) {
    struct Case {
        eng::Vec3 from;
        bool released;
    } cases[] = {{kOnHighPlatform, true}, {kOnLowPlatform, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.y);
        spawnPlayer(c.from);
        eng::SceneObject& bone = engine.createObject("Parachute Bone", &player->transform());
        eng::SceneObject& canopy = engine.createObject("Parachute", &bone.transform());
        eng::SceneObject& rigging = engine.createObject("Rigging", &canopy.transform());
        auto& log = rigging.addComponent<ReleaseLog>();
        motor->parachuteBone = &bone;
        motor->tempParachute = &canopy;
        motor->parachute = true;
        axes(0, 1);
        while (motor->grounded) frames(1);
        axes(0, 0);
        // An open parachute takes gravity away: the fall keeps its speed.
        const float sink = velocity().y;
        frames(10);
        EXPECT_NEAR(velocity().y, sink, 1e-3f);
        ASSERT_GT(framesUntilGrounded(), 0);
        frames(1);
        EXPECT_EQ(log.released, c.released ? 1 : 0);
        EXPECT_EQ(motor->parachute, !c.released);
        EXPECT_EQ(canopy.transform().parent() == nullptr, c.released);
        engine.destroy(*player);
        if (c.released) engine.destroy(canopy);
        frames(1);
    }
}

// A slope steeper than the mover's limit still counts as ground under the
// capsule, so the motor sees it and slides down whatever the input.
TEST_F(MotorTest, ASteepRampSlidesThePlayerDownAtSlideSpeedWhateverTheInput) {
    struct Case {
        const char* name;
        float h, v;
        eng::Name button;
    } cases[] = {{"no input", 0, 0, {}},
                 {"walking up", 0, 1, {}},
                 {"strafing", 1, 0, {}},
                 {"sprinting", 0, 1, kSprint},
                 {"jumping", 0, 0, kJump}};
    // Down the ramp, which is tilted 50° toward -x.
    const eng::Vec3 downhill = eng::Quat::euler(0, 0, 50) * eng::Vec3{-1, 0, 0};
    std::vector<eng::Vec3> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayer(onRamp(15) + eng::Vec3{0, 0.5f, 0}, 0);
        ASSERT_GT(framesUntilGrounded(), 0);
        axes(c.h, c.v);
        if (!c.button.empty()) hold(c.button);
        frames(2);
        const eng::Vec3 from = player->transform().position();
        frames(10);
        // Slide speed, plus the share of one frame's gravity that runs along the slope.
        const eng::Vec3 slid = (player->transform().position() - from) / (10 * kFrame);
        EXPECT_TRUE(motor->sliding);
        EXPECT_NEAR(slid.length(), motor->slideSpeed, 0.5f);
        EXPECT_GT(eng::dot(slid.normalized(), downhill), 0.999f);
        seen.push_back(slid);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
    for (const eng::Vec3& v : seen) EXPECT_NEAR(eng::distance(v, seen.front()), 0, 1e-4f);
}

TEST_F(MotorTest, TheArmsWalkAtTheirPaceAndTheCameraRunsOnlyWhileSprinting) {
    struct Case {
        const char* name;
        float v;
        eng::Name button;
        const char* arms;
        float armSpeed;
        const char* camera;
        bool running;
    } cases[] = {
        {"standing still", 0, {}, "IdleAnimation", 1, "CameraIdle", false},
        {"walking", 1, {}, "WalkAnimation", 4 / 5.f, "CameraIdle", false},
        {"aiming walk", 1, kAim, "IdleAnimation", 1, "CameraIdle", false},
        {"sprinting", 1, kSprint, "IdleAnimation", 1, "CameraRun", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spawnPlayer(kOpenGround);
        axes(0, c.v);
        if (!c.button.empty()) hold(c.button);
        frames(60);
        EXPECT_EQ(motor->running, c.running);
        auto& arms = *transformOf("Walk Run Arms").object().getComponent<eng::ClipPlayer>();
        EXPECT_EQ(arms.state(c.arms).weight, 1.f);
        EXPECT_NEAR(arms.state(c.arms).speed, c.armSpeed, 1e-3f);
        auto& camera = *transformOf("Camera Animations").object().getComponent<eng::ClipPlayer>();
        EXPECT_EQ(camera.state(c.camera).weight, 1.f);
        engine.input().releaseAll();
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(MotorTest, TheLadderHandshakeLatchesHoldsAndHandsTheWeaponBackOnTheGround) {
    spawnPlayer(kOpenGround + eng::Vec3{0, 3, 0}, 1);
    motor->OnLadder();
    EXPECT_TRUE(motor->onLadder);
    EXPECT_EQ(motor->ladderState, 1);
    EXPECT_EQ(motor->moveDirection, eng::Vec3::zero());
    const eng::Vec3 latched = player->transform().position();
    frames(10);
    // The ladder moves the player, not the motor: no fall while latched.
    EXPECT_EQ(player->transform().position(), latched);
    EXPECT_FALSE(motor->grounded);
    motor->ladderState = 3;  // the firearm has put the weapon away
    frames(5);
    EXPECT_EQ(motor->ladderState, 3);
    motor->OnLadder();  // a second latch keeps the firearm's answer
    EXPECT_EQ(motor->ladderState, 3);

    motor->OffLadder(eng::Vec3::zero());
    EXPECT_FALSE(motor->onLadder);
    const int landed = framesUntilGrounded();
    ASSERT_GT(landed, 0);
    // The frame step after the landing hands the weapon back.
    EXPECT_EQ(motor->ladderState, 3);
    frames(1);
    EXPECT_EQ(motor->ladderState, 2);
}

TEST_F(MotorTest, LeavingALadderWhilePushingForwardStepsOffAtFiveMetresASecond) {
    spawnPlayer(kOpenGround, 10, 90);
    motor->OnLadder();
    axes(0, 1);
    frames(1);
    motor->OffLadder(eng::Vec3::zero());
    EXPECT_NEAR(eng::distance(motor->moveDirection, eng::Vec3{5, 0, 0}), 0, 1e-4f);
}

}  // namespace
}  // namespace player_scene
