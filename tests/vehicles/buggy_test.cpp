// The buggy on the vehicle scene: seating, driving, crashes, damage and
// destruction, and what the driver sees and hears.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/camera.h"
#include "vehicle_scene.h"

namespace vehicle_scene {
namespace {

class BuggyTest : public VehicleScene {
protected:
    // The player 1 m to the buggy's left, facing it.
    void standBeside(const Buggy& b) { spawnPlayer(b.root->transform().position() + eng::Vec3{-2.2f, 0, 0}, 90); }
    // The half second outlasts the 0.4 s entry wait. A failed ASSERT in here returns from this
    // helper only, and the calling test carries on.
    void enter(Buggy& b) {
        standBeside(b);
        press(eng::Key::E);
        seconds(0.5f);
        ASSERT_TRUE(b.car->controlsEnabled);
    }
    // Moves the parked (kinematic) buggy by `step` in one physics step.
    void shove(Buggy& b, eng::Vec3 step) {
        b.body->transform().setPosition(b.body->transform().position() + step);
        frames(1);
    }
};

TEST_F(BuggyTest, EnteringSwapsTheControlsSeatsThePlayerAndHandsOverAfterTheWait) {
    Buggy b = spawnBuggy({0, 0, 0});
    standBeside(b);
    EXPECT_TRUE(b.rb->isKinematic());
    press(eng::Key::E);
    EXPECT_TRUE(b.car->activate);
    // Parked, the buggy is kinematic and physics does not move it; getting in must release it
    // before it can drive.
    EXPECT_FALSE(b.rb->isKinematic());
    EXPECT_TRUE(steering->activeSelf());
    EXPECT_FALSE(jump->activeSelf());
    EXPECT_EQ(b.body->getComponent<eng::SoundEmitter>()->history().back().clip->name, "StartEngine");
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(b.interior->activeSelf());
    EXPECT_TRUE(b.hands->activeSelf());
    EXPECT_EQ(player->transform().parent(), &b.interior->transform());
    EXPECT_TRUE(level().GetinCar);
    EXPECT_TRUE(engine.log().contains("进车了"));
    // The two waits bracket the 0.4 s hand-over: still locked after 0.3 s, unlocked 0.2 s later.
    seconds(0.3f);
    EXPECT_FALSE(b.car->controlsEnabled);
    seconds(0.2f);
    EXPECT_TRUE(b.car->controlsEnabled);
    // Two seconds after entering the player sits at the interior's origin.
    seconds(1.6f);
    EXPECT_NEAR(player->transform().localPosition().length(), 0, 1e-4f);
}

TEST_F(BuggyTest, DrivingMovesForwardBurnsFuelAndSteersTheWheelAndTheSound) {
    Buggy b = spawnBuggy({0, 0, 0});
    enter(b);
    const float fuel = b.car->fuel;
    axes(0, 1);
    seconds(2);
    const eng::Vec3 p = b.body->transform().position();
    EXPECT_GT(p.z, 3);
    EXPECT_NEAR(p.x, 0, 0.2f);
    EXPECT_GT(b.car->vSpeed, 3);
    EXPECT_LT(b.car->fuel, fuel);
    EXPECT_EQ(b.drivetrain->throttle, 1);
    EXPECT_GT(b.drivetrain->rpm, b.drivetrain->minRPM);
    EXPECT_TRUE(b.sound->playerIn);
    // Pitch rises linearly with engine speed from 0.5: at maxRPM it would be 1.3 + 0.5 = 1.8, at
    // half of it 1.15.
    EXPECT_NEAR(b.sound->engineSource->pitch, b.drivetrain->rpm * 1.3f / b.drivetrain->maxRPM + 0.5f, 1e-4f);
    EXPECT_NEAR(b.sound->engineSource->volume, 1, 1e-4f);

    axes(1, 1);
    seconds(1);
    EXPECT_NEAR(b.car->steering, 1, 1e-4f);
    EXPECT_GT(b.body->transform().eulerAngles().y, 10);
    // Full steering turns the wheel model to -90 degrees, which is read back as 270 because the
    // angle comes in the 0 to 360 range.
    EXPECT_NEAR(b.steeringWheel->transform().localEulerAngles().x, 360 - 90, 0.01f);
    // The wheel models follow their wheels.
    EXPECT_LT(
        eng::distance(b.wheels[0]->transform().position(), b.body->getComponent<eng::WheeledBody>()->wheel(0).position),
        1e-4f);
}

TEST_F(BuggyTest, LeavingSlowerThanHalfAMetreASecondPullsTheHandBrakeFirst) {
    struct Case {
        float speed;
        bool handbrake;
    } cases[] = {{0.3f, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Buggy b = spawnBuggy({0, 0, 0});
        enter(b);
        // Set directly instead of driving up to speed, so that each case leaves at a known speed
        // on its own side of the 0.5 m/s limit.
        b.rb->setVelocity({0, 0, c.speed});
        frames(1);
        press(eng::Key::E);
        EXPECT_TRUE(b.rb->isKinematic());
        EXPECT_FALSE(b.car->activate);
        EXPECT_TRUE(jump->activeSelf());
        const auto& sounds = b.body->getComponent<eng::SoundEmitter>()->history();
        EXPECT_EQ(sounds.back().clip->name == "Handbrake", c.handbrake);
        if (c.handbrake) {
            // Brackets the hand-brake pause of 0.7 s: the player is still hidden after 0.68 s and
            // out two frames later. Without the hand brake the player is out as soon as the key
            // press is done.
            EXPECT_FALSE(player->activeSelf());
            seconds(0.68f);
            EXPECT_FALSE(player->activeSelf());
            frames(2);
        }
        EXPECT_TRUE(player->activeSelf());
        EXPECT_FALSE(b.car->controlsEnabled);
        EXPECT_LT(eng::distance(player->transform().position(), b.getOut->transform().position()), 1e-3f);
        // Both cases use the same spot, so this buggy and player have to go before the next pair
        // is spawned.
        engine.destroy(*b.root);
        engine.destroy(*player);
        frames(1);
    }
}

TEST_F(BuggyTest, HoldingTheUseKeyThroughTheEntryWaitLeavesAgainAtOnce) {
    Buggy b = spawnBuggy({0, 0, 0});
    standBeside(b);
    // The key is set down and never released, unlike with press(), so it still counts as a use
    // request when the entry wait ends.
    engine.input().setKey(eng::Key::E, true);
    // 0.4 s of entry, then the 0.7 s hand-brake pause of a standing buggy.
    const int out = framesUntil([&] { return player->activeSelf(); }, 200);
    // Entry and pause add up to 1.1 s; one more frame is expected on top, with two frames of
    // tolerance either way.
    EXPECT_NEAR(out * kFrame, 0.4f + 0.7f + kFrame, 2 * kFrame);
    EXPECT_FALSE(b.seating->inCar);
}

// The limit is exclusive: a 5 m step costs nothing, a 6 m step costs 12 of the 100 hit points. The
// run-over damage reaches only the target named DamageReceiver, and the jolt needs somebody
// seated, but the buggy's own loss and the crash sound depend on neither.
TEST_F(BuggyTest, ACrashAboveFiveMetresAStepRunsOverDamagesTheBuggyAndJoltsADriver) {
    struct Case {
        const char* name;
        float step;
        bool seated;
        const char* target;
        std::vector<float> runOver;
        int hitPointsLeft;
        bool crashSound, jolt;
    } cases[] = {
        {"5 m a step", 5, true, "DamageReceiver", {}, 100, false, false},
        {"6 m a step, seated", 6, true, "DamageReceiver", {18000}, 88, true, true},
        {"6 m a step, parked", 6, false, "DamageReceiver", {18000}, 88, true, false},
        {"6 m a step into something else", 6, false, "Rock", {}, 88, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buggy b = spawnBuggy({0, 0, 0});
        frames(2);
        if (c.seated) {
            // Entering properly would end the kinematic state, and physics could then alter the
            // exact step that shove() makes.
            b.seating->inCar = true;  // as far as the crash is concerned
        }
        // Placed 1.5 m beyond the end of the step, at z 7.5 for a 6 m step, so that the buggy
        // reaches it by the same margin in every case.
        MessageLog& target = damageReceiver({0, 1, c.step + 1.5f}, c.target);
        frames(1);
        shove(b, {0, 0, c.step});
        EXPECT_NEAR(b.crash->speed, c.step, 1e-3f);
        EXPECT_EQ(target.damage, c.runOver);
        // Expected once in each case, even at 5 m a step, so this message does not depend on the
        // crash limit.
        EXPECT_EQ(target.crash, std::vector<int>{500});
        EXPECT_EQ(b.damage->hitPoints, c.hitPointsLeft);
        EXPECT_EQ(b.car->hitPoints, c.hitPointsLeft);
        auto* voice = b.crash->getComponent<eng::SoundEmitter>();
        EXPECT_EQ(voice->clip->name, "Crash");
        EXPECT_EQ(voice->isPlaying(), c.crashSound);
        EXPECT_EQ(b.jolt->alpha > 0, c.jolt);
        engine.destroy(*b.root);
        engine.destroy(target.object());
        frames(1);
    }
}

// Fractions are dropped, not rounded: 7.9 takes 7 of the 10 points and leaves 3, then 3.5 takes 3
// and leaves 0. Rounding the first hit would leave 2. A further hit of 50 must not push the count
// below zero.
TEST_F(BuggyTest, DamageIsTakenInWholePointsAndTheLastOneBlowsTheBuggyApart) {
    Buggy b = spawnBuggy({0, 0, 0}, 10);
    frames(1);
    // The handle turns false once the object is destroyed, so it can still be tested after the
    // buggy is gone.
    eng::Handle<eng::SceneObject> root = b.root;
    b.body->send(msg::ApplyDamage, 7.9f);
    EXPECT_EQ(b.damage->hitPoints, 3);
    b.body->send(msg::ApplyDamage, 3.5f);
    EXPECT_EQ(b.damage->hitPoints, 0);
    b.body->send(msg::ApplyDamage, 50.f);
    EXPECT_EQ(b.damage->hitPoints, 0);
    EXPECT_TRUE(root);
    // The buggy outlives the fatal hit for a moment: its root still exists right after the
    // messages and is gone within 0.12 s.
    seconds(0.12f);
    EXPECT_FALSE(root);
    EXPECT_TRUE(b.wreck->activeSelf());
    // Wreck and wheels must have left the hierarchy, or they would be destroyed along with the
    // root.
    EXPECT_EQ(b.wreck->transform().parent(), nullptr);
    EXPECT_EQ(engine.findObject("Explosion") != nullptr, true);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        eng::SceneObject& wheel = *b.wheels[static_cast<std::size_t>(i)];
        EXPECT_EQ(wheel.transform().parent(), nullptr);
        ASSERT_NE(wheel.getComponent<eng::RigidBody>(), nullptr);
        EXPECT_EQ(wheel.getComponent<eng::RigidBody>()->mass(), 40);
        EXPECT_TRUE(wheel.getComponent<eng::MeshCollider>()->convex());
    }
    frames(5);
    EXPECT_GT(b.wheels[0]->getComponent<eng::RigidBody>()->velocity().y, 5);
}

TEST_F(BuggyTest, DestroyedUnderTheDriverThePlayerIsThrownOutAtTheSeatAndKilled) {
    Buggy b = spawnBuggy({0, 0, 0}, 10);
    enter(b);
    // Read before the damage, because the seat belongs to the buggy that is about to be destroyed.
    const eng::Vec3 seat = b.seat->transform().position();
    b.body->send(msg::ApplyDamage, 20.f);
    EXPECT_FALSE(b.seating->inCar);
    EXPECT_LE(health->hitPoints, 0);
    EXPECT_LT(eng::distance(player->transform().position(), seat), 1e-3f);
    EXPECT_EQ(player->transform().parent(), nullptr);
    // The seating stays busy for good: E starts nothing more.
    EXPECT_TRUE(b.seating->waitTime);
}

TEST_F(BuggyTest, WindAndFieldOfViewGrowWithSpeedAndTheJoltEasesBack) {
    Buggy b = spawnBuggy({0, 0, 0});
    eng::SceneObject& view = child("Buggy Camera", *b.camHolder);
    auto& camera = view.addComponent<eng::Camera>();
    b.body->addComponent<AudioController>();
    auto* wind = b.body->getComponent<AudioController>();
    wind->cam = &camera;
    wind->windVolume = 0.8f;
    frames(1);
    b.rb->setKinematic(false);
    b.rb->setUseGravity(false);
    b.rb->setVelocity({0, 0, 30});
    frames(1);
    // The expected values use the speed the component measured, not the 30 set above. At exactly
    // 30 the field of view would be 30 / 2.5 + 60 = 72 and the wind volume 0.8 * 30 / 60 = 0.4.
    EXPECT_NEAR(camera.fieldOfView, wind->carSpeed / 2.5f + 60, 1e-3f);
    EXPECT_NEAR(wind->windAudio->volume, 0.8f * wind->carSpeed / 60, 1e-3f);

    b.jolt->Crash();
    frames(3);
    // The overlay starts at 1 and fades by 0.25 a second, so after three frames it has barely
    // dropped.
    EXPECT_NEAR(b.jolt->alpha, 1 - 0.25f * 3 * kFrame, 0.02f);
    EXPECT_GT(eng::angle(b.camHolder->transform().localRotation(), eng::Quat::identity()), 15);
    seconds(3);
    EXPECT_LT(eng::angle(b.camHolder->transform().localRotation(), eng::Quat::identity()), 1);
    engine.gui().beginPass();
}

}  // namespace
}  // namespace vehicle_scene
