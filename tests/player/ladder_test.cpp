// Ladders and the camera bob on the movement course: latching by walking
// into the volume, climbing by view and input, jumping and stepping off, the
// firearm's handshake, and the sway with its step sounds.
#include <gtest/gtest.h>

#include <cmath>

#include "course.h"

namespace course {
namespace {

// Walks into the ladder's volume: the frames it took, or -1.
int walkOntoLadder(Course& c) {
    c.axes(0, 1);
    return c.framesUntil([&] { return c.motor->onLadder; }, 100);
}

TEST(Ladder, FullForwardInputClimbsAtClimbSpeedPlusTheForwardTerm) {
    Course c(kBeforeLadder);
    EXPECT_EQ(c.ladderEntity->climbDirection, (Vec3{0, kLadderHeight, 0}));
    ASSERT_GT(walkOntoLadder(c), 0);
    EXPECT_EQ(c.ladderUse->currentLadder.get(), c.ladderEntity);
    // The frame's move: up the ladder and on toward its wall, 0.8 m away.
    EXPECT_NEAR(eng::distance(c.mover->velocity(), {0, 6, 6}), 0, 1e-3f);
    EXPECT_NEAR(eng::distance(c.ladderUse->ladderMovement, {0, 1, 1}), 0, 1e-5f);
    c.frames(10);
    EXPECT_NEAR(c.mover->velocity().y, 6, 1e-3f);
    EXPECT_LT(c.position().z + 0.5f, kLadderWallFront);
}

TEST(Ladder, LookingDownSteeplyTurnsForwardInputIntoClimbingDown) {
    struct Case {
        float pitch;  // degrees up
        float climb;  // vertical speed
    } cases[] = {{0, 6}, {20, 6}, {-20, 6}, {-30, -6}, {-60, -6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pitch);
        Course c(kBeforeLadder);
        ASSERT_GT(walkOntoLadder(c), 0);
        c.seconds(0.3f);
        c.pitchLook->rotationY = k.pitch;
        c.frames(2);
        EXPECT_NEAR(c.pitchLook->transform().forward().y, std::sin(k.pitch * eng::kDeg2Rad), 1e-5f);
        EXPECT_NEAR(c.mover->velocity().y, k.climb, 1e-3f);
    }
}

TEST(Ladder, JumpingOffNeedsTheBodyTurnedWithinNinetyDegreesOfTheLadder) {
    struct Case {
        float yaw;
        bool jumps;
    } cases[] = {{0, true}, {90, true}, {-90, true}, {-100, false}, {135, false}, {180, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.yaw);
        Course c(kBeforeLadder);
        ASSERT_GT(walkOntoLadder(c), 0);
        c.seconds(0.2f);
        c.axes(0, 0);
        c.yawLook->rotationX = k.yaw;
        c.frames(2);
        c.hold(kJump);
        c.frames(1);
        EXPECT_EQ(c.motor->onLadder, !k.jumps);
        EXPECT_EQ(c.oneShots("LadderJump").size(), k.jumps ? 1u : 0u);
        if (!k.jumps) {
            // Still climbing.
            c.hold(kJump, false);
            c.axes(0, 1);
            c.frames(2);
            EXPECT_NEAR(c.mover->velocity().y, 6, 1e-3f);
            continue;
        }
        EXPECT_EQ(c.ladderUse->currentLadder.get(), nullptr);
        // Along the view at the ladder jump speed, less the frame of gravity of the motor's extra step.
        const Vec3 along = eng::Quat::euler(0, k.yaw, 0) * Vec3::forward() * c.motor->ladderJumpSpeed;
        EXPECT_NEAR(c.motor->moveDirection.x, along.x, 1e-3f);
        EXPECT_NEAR(c.motor->moveDirection.z, along.z, 1e-3f);
        EXPECT_NEAR(c.motor->moveDirection.y, 0.4f * 5 - c.motor->gravity * kFrame, 1e-3f);
    }
}

// The weapon goes away on the ladder and comes back on the ground above it.
TEST(Ladder, LeavingTheTopWhilePushingForwardStepsOffOntoTheWallWithTheWeaponDrawnAgain) {
    Course c(kBeforeLadder);
    ASSERT_GT(walkOntoLadder(c), 0);
    c.frames(2);
    EXPECT_EQ(c.motor->ladderState, 3);
    const ScriptWeapon& rifle = *c.heldEntry().weapon;
    EXPECT_TRUE(rifle.knifeOrGrenade);
    ASSERT_GT(c.framesUntil([&] { return !c.motor->onLadder; }), 0);
    EXPECT_EQ(c.motor->moveDirection.x, 0);
    EXPECT_NEAR(c.motor->moveDirection.z, 5, 1e-5f);
    ASSERT_GT(c.framesUntil([&] { return c.motor->grounded; }), 0);
    ASSERT_GT(c.framesUntil([&] { return c.motor->ladderState == 0; }, 10), 0);
    c.seconds(0.3f);
    EXPECT_NEAR(c.feet().y, kLadderHeight, 0.1f);
    EXPECT_GT(c.position().z, kLadderWallFront + 0.5f);
    EXPECT_GT(c.framesUntil([&] { return !rifle.knifeOrGrenade; }), 0);
}

TEST(Ladder, LettingGoSidewaysHalfWayUpFallsFromRest) {
    Course c(kBeforeLadder);
    ASSERT_GT(walkOntoLadder(c), 0);
    c.seconds(0.3f);
    c.axes(1, 0);
    ASSERT_GT(c.framesUntil([&] { return !c.motor->onLadder; }), 0);
    c.frames(1);
    // One frame of gravity, not the gravity of every frame spent on the ladder.
    EXPECT_NEAR(c.mover->velocity().y, -2 * c.motor->gravity * kFrame, 1e-3f);
    EXPECT_NEAR(c.mover->velocity().x, 0, 1e-3f);
}

TEST(Ladder, HoldingJumpWhileEnteringDoesNotLatch) {
    Course c(kBeforeLadder);
    c.hold(kJump);
    c.axes(0, 1);
    c.seconds(0.5f);
    EXPECT_FALSE(c.motor->onLadder);
    EXPECT_EQ(c.motor->ladderState, 0);
}

// --- The camera bob ------------------------------------------------------------------------------

TEST(CameraBob, OnFlatGroundTheCameraPivotStaysAtRest) {
    Course c(kOpenGround);
    c.axes(1, 1);
    for (int i = 0; i < 50; ++i) {
        c.frames(1);
        ASSERT_EQ(c.cameraPivot->localPosition(), Vec3::zero());
    }
    EXPECT_EQ(c.bob->bobbingAmount, 0);
    EXPECT_EQ(c.bob->bobbingAmountY, 0);
}

TEST(CameraBob, OnALadderTheCameraTracesAFigureOfEight) {
    Course c(kBeforeLadder);
    ASSERT_GT(walkOntoLadder(c), 0);
    c.axes(0, 0.2f);
    int xTurns = 0, yTurns = 0;
    float lastX = 0, lastY = 0, highest = 0;
    for (int i = 0; i < 150 && c.motor->onLadder; ++i) {
        c.frames(1);
        const Vec3 t = c.bob->targetPos;
        ASSERT_LE(std::fabs(t.x), 0.07f * 0.2f + 1e-6f);
        ASSERT_LE(std::fabs(t.y), 0.15f * 0.2f + 1e-6f);
        ASSERT_FLOAT_EQ(t.z, t.y * 0.25f);
        xTurns += (t.x > 0) != (lastX > 0) && lastX != 0;
        yTurns += (t.y > 0) != (lastY > 0) && lastY != 0;
        lastX = t.x;
        lastY = t.y;
        highest = std::max(highest, c.cameraPivot->localPosition().y);
    }
    EXPECT_EQ(c.bob->bobbingSpeedY, 2 * c.bob->bobbingSpeed);
    EXPECT_GE(xTurns, 2);
    EXPECT_NEAR(yTurns, 2 * xTurns, 1);
    EXPECT_GT(highest, 0.01f);
}

TEST(CameraBob, CrawlingSidewaysKeepsTheCameraDepth) {
    Course c(kOpenGround);
    c.press(kGoProne);
    c.seconds(1);
    c.axes(0, 1);
    c.seconds(1);
    const float depth = c.cameraPivot->localPosition().z;
    EXPECT_NE(depth, 0);
    c.axes(1, 0);
    for (int i = 0; i < 50; ++i) {
        c.frames(1);
        ASSERT_EQ(c.cameraPivot->localPosition().z, depth);
    }
    EXPECT_NE(c.cameraPivot->localPosition().x, 0);
    // Crawling at 1 m/s plays a crawl step each full vertical cycle (0.63 s at 10 rad/s).
    EXPECT_EQ(c.oneShots("Crawl1").size() + c.oneShots("Crawl2").size(), 3u);
}

TEST(CameraBob, ClimbingStepsSoundOnlyOnceTheWeaponIsAway) {
    struct Case {
        bool armed;
        int ladderState;
        std::size_t steps;
    } cases[] = {{true, 3, 3}, {false, 1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.armed ? "armed" : "bare");
        Course c(kBeforeLadder, 0, k.armed);
        ASSERT_GT(walkOntoLadder(c), 0);
        // A quarter of full input: 1.5 m/s, 2.7 s to the top, one step each 0.7 s.
        c.axes(0, 0.25f);
        c.seconds(2.2f);
        ASSERT_TRUE(c.motor->onLadder);
        EXPECT_EQ(c.motor->ladderState, k.ladderState);
        EXPECT_EQ(c.oneShots("LadderStep1").size() + c.oneShots("LadderStep2").size(), k.steps);
    }
}

}  // namespace
}  // namespace course
