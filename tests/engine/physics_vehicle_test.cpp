// Wheeled bodies: four wheels under a box, on the physics scene.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "physics_scene.h"

namespace physics_scene {
namespace {

class WheeledBodyTest : public PhysicsScene {
protected:
    // An 800 kg box of 2 × 0.8 × 4 m on four wheels 0.3 m below its middle,
    // 1.4 m fore and aft, let down at `at`.
    WheeledBody& car(Vec3 at) {
        SceneObject& o = box("Car", at, {2, 0.8f, 4});
        body(o, 800);
        auto& w = o.addComponent<WheeledBody>();
        w.setEnabled(false);
        for (Vec3 p : {Vec3{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}}) {
            WheeledBody::Wheel wheel;
            wheel.connection = p;
            w.wheels.push_back(wheel);
        }
        w.setEnabled(true);
        return w;
    }
    void drive(WheeledBody& w, float force, float steer) {
        for (std::size_t i = 0; i < w.wheelCount(); ++i) w.setEngineForce(i, i >= 2 ? force : 0);
        w.setSteering(0, steer);
        w.setSteering(1, steer);
    }
};

TEST_F(WheeledBodyTest, TheWheelsCarryTheBodyOnSolidGroundButNotOnATrigger) {
    struct Case {
        const char* name;
        bool trigger;
    } cases[] = {{"solid ground", false}, {"a trigger floor", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& floor = ground();
        floor.getComponent<BoxCollider>()->setTrigger(c.trigger);
        WheeledBody& w = car({0, 1.2f, 0});
        frames(100);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(w.wheel(i).grounded, !c.trigger);
        const float y = w.transform().position().y;
        if (c.trigger) {
            EXPECT_LT(y, -1);
        } else {
            // Resting on the springs, the box clear of the ground, the contacts under the wheels.
            EXPECT_GT(y, 0.5f);
            EXPECT_LT(y, 1.2f);
            EXPECT_NEAR(w.wheel(0).contactPoint.y, 0, 1e-3f);
            EXPECT_NEAR(w.wheel(0).contactNormal.y, 1, 1e-3f);
            EXPECT_NEAR(w.wheel(0).position.y, w.wheels[0].radius, 0.02f);
        }
        engine.destroy(w.object());
        engine.destroy(floor);
        frames(1);
    }
}

TEST_F(WheeledBodyTest, EngineForceDrivesAlongForwardAndSteeringTurnsTowardPositiveX) {
    struct Case {
        const char* name;
        float force, steer;
        int dz;   // sign of the travel along z
        int yaw;  // sign of the heading change
    } cases[] = {
        {"forward", 3000, 0, 1, 0},
        {"backward", -3000, 0, -1, 0},
        {"forward, steering right", 3000, 20, 1, 1},
        {"forward, steering left", 3000, -20, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& floor = box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        WheeledBody& w = car({0, 1.2f, 0});
        frames(50);
        drive(w, c.force, c.steer);
        frames(100);
        const Vec3 p = w.transform().position();
        EXPECT_GT(p.z * float(c.dz), 2);
        float heading = w.transform().eulerAngles().y;
        if (heading > 180) heading -= 360;
        if (c.yaw == 0) EXPECT_NEAR(heading, 0, 0.5f);
        else EXPECT_GT(heading * float(c.yaw), 5);
        EXPECT_LT(w.wheel(2).skid, 1.01f);
        EXPECT_NE(w.wheel(2).spin, 0);
        engine.destroy(w.object());
        engine.destroy(floor);
        frames(1);
    }
}

// A brake set again every step, as a controller does, changes nothing and lets the body sleep.
TEST_F(WheeledBodyTest, TheBrakeStopsTheBodyWhichThenSleepsAndAMissingWheelIsAnError) {
    SceneObject& floor = box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    WheeledBody& w = car({0, 1.2f, 0});
    frames(50);
    drive(w, 3000, 0);
    frames(100);
    const float before = w.getComponent<RigidBody>()->velocity().z;
    ASSERT_GT(before, 3);
    drive(w, 0, 0);
    for (std::size_t i = 0; i < 4; ++i) w.setBrake(i, 100);
    frames(150);
    const Vec3 v = w.getComponent<RigidBody>()->velocity();
    EXPECT_LT(Vec3(v.x, 0, v.z).length(), before / 10);
    for (int i = 0; i < 300 && !w.getComponent<RigidBody>()->isSleeping(); ++i) {
        for (std::size_t k = 0; k < 4; ++k) w.setBrake(k, 100);
        frames(1);
    }
    EXPECT_TRUE(w.getComponent<RigidBody>()->isSleeping());
    EXPECT_THROW(w.setEngineForce(4, 1), std::out_of_range);
    EXPECT_THROW(w.wheel(4), std::out_of_range);
    (void)floor;
}

// A parked body's wheels are probed again once it is moved or steered, so they never report a stale pose.
TEST_F(WheeledBodyTest, AParkedBodysWheelsFollowWhereItIsPutAndHowItIsSteered) {
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    WheeledBody& w = car({0, 3, 0});
    w.getComponent<RigidBody>()->setKinematic(true);
    frames(5);
    EXPECT_FALSE(w.wheel(0).grounded);
    struct Case {
        const char* name;
        float y, steer;
        bool grounded;
    } cases[] = {{"set down", 1, 0, true}, {"steered right", 1, 30, true}, {"lifted", 3, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.transform().setPosition({0, c.y, 0});
        w.setSteering(0, c.steer);
        frames(3);
        EXPECT_EQ(w.wheel(0).grounded, c.grounded);
        EXPECT_NEAR(w.wheel(0).position.y, c.y - 0.3f - w.wheel(0).suspensionLength, 1e-3f);
        const Vec3 heading = w.wheel(0).orientation * Vec3::forward();
        EXPECT_NEAR(heading.x, std::sin(c.steer * 0.0174533f), 1e-3f);
    }
}

}  // namespace
}  // namespace physics_scene
