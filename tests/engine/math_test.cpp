// The world conventions and the interpolation helpers' exact meanings.
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/random.h"

using namespace eng;

namespace {

// Checks the vector, rotation and number helpers against results worked out by hand, within a
// small tolerance where rounding is expected. This helper compares two vectors one component at a
// time, so a failure shows which axis is off. The other tests cover scalar helpers, smoothing,
// number formatting and the seeded random source.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, RotationsFollowTheLeftHandedConvention) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());  // yaw turns forward to the right
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());   // pitch tilts forward down
    expectNear(Quat::euler(0, 0, 90) * Vec3::up(), Vec3::left());        // roll tilts up to the left
    // Roll first, then pitch, then yaw.
    Quat q = Quat::euler(30, 40, 50);
    // A product applies its rightmost factor first, so roll stands last.
    Quat composed = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
    expectNear(q * Vec3(1, 2, 3), composed * Vec3(1, 2, 3));
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    for (const Case& c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-10, -20, -30}, {350, 340, 330}},
                          Case{{0, 370, 0}, {0, 10, 0}}, Case{{0, -90, 0}, {0, 270, 0}}}) {
        // The angles pass through a quaternion and back, which costs precision, hence the wider
        // tolerance.
        expectNear(Quat::euler(c.in).eulerAngles(), c.out, 1e-2f);
    }
}

TEST(MathTest, LookAndFromToRotations) {
    Vec3 dir = Vec3(1, 1, 1).normalized();
    expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
    EXPECT_NEAR((Quat::lookRotation(Vec3::right()) * Vec3::up()).y, 1.f, 1e-5f);
    expectNear(Quat::fromToRotation(Vec3::up(), dir) * Vec3::up(), dir);
    // Opposite vectors have a zero cross product and so give no rotation axis; a valid half turn
    // must still come out.
    expectNear(Quat::fromToRotation(Vec3::up(), Vec3::down()) * Vec3::up(), Vec3::down());
}

TEST(MathTest, ScalarHelpersClampWhereTheyShould) {
    EXPECT_FLOAT_EQ(lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(lerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(inverseLerp(10, 20, 25), 1);
    // Equal ends would divide by zero; the answer is 0.
    EXPECT_FLOAT_EQ(inverseLerp(10, 10, 25), 0);
    EXPECT_FLOAT_EQ(moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(moveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(angleDifference(350, 10), 20);
    EXPECT_FLOAT_EQ(angleDifference(10, 350), -20);
    // Goes the short way, 20 degrees up from 350, and the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
    EXPECT_NEAR(angle(Vec3::forward(), Vec3::right()), 90, 1e-4);
}

TEST(MathTest, SmoothDampUsesTheCriticallyDampedFactor) {
    float v = 0;
    const float smoothTime = 0.5f, dt = 0.1f;
    float x = smoothDamp(0, 10, v, smoothTime, dt);
    // Here omega is 4 and k is 0.4, so the factor is about 0.670 and the first step lands near
    // 0.616.
    float omega = 2 / smoothTime, k = omega * dt;
    float factor = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    float temp = (0 + omega * -10) * dt;
    EXPECT_FLOAT_EQ(x, 10 + (-10 + temp) * factor);
    // The velocity in v carries over from call to call, so the same variable must be passed each
    // time.
    for (int i = 0; i < 200; ++i) x = smoothDamp(x, 10, v, smoothTime, dt);
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_LE(x, 10.f) << "never overshoots";
}

TEST(MathTest, NumbersPrintAsPlayersReadThem) {
    EXPECT_EQ(formatFloat(1000), "1000");
    EXPECT_EQ(formatFloat(0.6f), "0.6");
    EXPECT_EQ(formatFloat(1.f / 3.f), "0.3333333");
    EXPECT_EQ(formatFloat(-2.5f), "-2.5");
    // Negative zero prints without its sign.
    EXPECT_EQ(formatFloat(-0.f), "0");
    EXPECT_EQ(formatFixed(59.6f, 0), "60");
}

TEST(MathTest, RandomRangesAndRepeatability) {
    Random a(7), b(7);
    bool sawLow = false;
    for (int i = 0; i < 10000; ++i) {
        int n = a.range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3) << "integer ranges exclude the top";
        sawLow |= n == 0;
        float f = a.range(2.f, 4.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 4.f);
        ASSERT_LE(a.pointInUnitSphere().sqrLength(), 1.f);
    }
    EXPECT_TRUE(sawLow);
    Random c(7);
    // The loop has advanced a but not b, so b is the one to compare with a fresh generator of the
    // same seed.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(b.nextU32(), c.nextU32());
    // An empty range gives its lower end.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
