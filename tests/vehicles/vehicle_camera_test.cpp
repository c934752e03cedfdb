// The vehicle chase camera following a marker, driven through the mouse buttons and axes.
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "game_scene.h"
#include "vehicles/vehicle_camera_new.h"

namespace {

const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kScroll{"Mouse ScrollWheel"};
// The orbit test writes this step out as 0.02 in its expected yaw, so the two must change
// together.
constexpr float kFrame = 0.02f;

// The target stands away from the origin and the camera's settings are round numbers, so each
// expected place, distance and angle can be worked out by hand. Tests change the input or the
// target, run frames and read the camera's x (yaw), y (pitch) and distance.
class VehicleCameraTest : public testing::Test, public GameScene {
protected:
    VehicleCameraTest() : GameScene(kFrame) {
        target = &engine.createObject("Target");
        target->transform().setPosition({10, 0, 5});
        eng::SceneObject& o = engine.createObject("Chase Camera");
        // The camera takes its starting pitch from here: y reads 20 after the first frame.
        o.transform().setEulerAngles({20, 0, 0});
        camera = &o.addComponent<VehicleCameraNew>();
        camera->target = target;
        camera->targetHeight = 2;
        camera->targetRight = 1;
        camera->distance = 10;
        camera->minDistance = 3;
        camera->maxDistance = 12;
        camera->xSpeed = 250;
        camera->ySpeed = 120;
        camera->yMinLimit = -20;
        camera->yMaxLimit = 80;
        camera->zoomRate = 0.5f;
        camera->rotationDampening = 3;
        camera->distmod = 1;
    }
    // The button is down for one whole frame and up for the next, so the camera gets to see the
    // release.
    void release(eng::Key button) {
        engine.input().setKey(button, true);
        frames(1);
        engine.input().setKey(button, false);
        frames(1);
    }
    eng::SceneObject* target = nullptr;
    VehicleCameraNew* camera = nullptr;
};

TEST_F(VehicleCameraTest, ThePlacementSitsAboveBesideAndBehindTheLookPoint) {
    frames(1);
    EXPECT_NEAR(camera->x, 0, 1e-4f);
    EXPECT_NEAR(camera->y, 20, 1e-4f);
    const eng::Quat view = eng::Quat::euler(20, 0, 0);
    // The look point is (11, 2, 5). Nine metres back along a view pitched 20 degrees down adds
    // about 3.08 m of height and takes 8.46 m off z, giving about (11, 5.08, -3.46).
    const eng::Vec3 expected =
        eng::Vec3{10, 0, 5} + eng::Vec3{0, 2, 0} + eng::Vec3{1, 0, 0} - view * eng::Vec3::forward() * 9;
    EXPECT_LT(eng::distance(camera->transform().position(), expected), 1e-4f);
    EXPECT_LT(eng::angle(camera->transform().rotation(), view), 1e-2f);
}

// The new distance is 10 - scroll × 0.5 × 10. A scroll of 0.2 gives 9; -1 would give 15 and stops
// at 12; 1.9 would give 0.5 and stops at 3.
TEST_F(VehicleCameraTest, ScrollZoomsByTheRateTimesTheDistanceWithinTheLimits) {
    struct Case {
        float scroll;
        float expected;
    } cases[] = {{0.2f, 9}, {-0.2f, 11}, {1, 5}, {-1, 12}, {1.9f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        // The step grows with the current distance, so each case has to start from 10 again.
        camera->distance = 10;
        engine.input().setAxis(kScroll, c.scroll);
        frames(1);
        EXPECT_NEAR(camera->distance, c.expected, 1e-4f);
    }
}

TEST_F(VehicleCameraTest, OrbitingStopsAtThePitchLimitsAndAStoredPitchOf370BecomesTen) {
    frames(1);
    engine.input().setKey(eng::Key::Mouse2, true);
    engine.input().setAxis(kMouseX, 1);
    frames(1);
    EXPECT_NEAR(camera->x, 250 * 0.02f, 1e-3f);
    engine.input().setAxis(kMouseX, 0);
    engine.input().setAxis(kMouseY, -10);  // pitching down: y grows
    frames(10);
    EXPECT_EQ(camera->y, 80);
    engine.input().setAxis(kMouseY, 10);
    frames(10);
    EXPECT_EQ(camera->y, -20);
    engine.input().setAxis(kMouseY, 0);
    // The full turn must come off before the limits apply: 370 - 360 = 10 lies within them, while
    // limiting 370 first would give 80.
    camera->y = 370;
    frames(1);
    EXPECT_NEAR(camera->y, 10, 1e-4f);
}

TEST_F(VehicleCameraTest, AfterReleasingButtonOneItSwingsBehindTheTargetAndAfterButtonZeroItStays) {
    target->transform().setEulerAngles({0, 90, 0});
    release(eng::Key::Mouse1);
    EXPECT_TRUE(camera->prevButtonRight);
    const float first = camera->x;
    frames(20);
    EXPECT_GT(camera->x, first);
    // Still short of 90 after 20 frames: the camera eases round and does not snap.
    EXPECT_LT(camera->x, 90);
    frames(200);
    EXPECT_NEAR(camera->x, 90, 0.5f);

    release(eng::Key::Mouse0);
    EXPECT_FALSE(camera->prevButtonRight);
    // Turned only after button zero is released, so a camera that still followed would leave its
    // held yaw of about 90.
    target->transform().setEulerAngles({0, 180, 0});
    const float held = camera->x;
    frames(20);
    EXPECT_EQ(camera->x, held);
}

}  // namespace
