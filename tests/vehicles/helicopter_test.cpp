// The helicopter on the vehicle scene: the use ray, boarding and leaving,
// the flight model driven through the look and move axes, fuel, damage and
// destruction.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle_scene.h"

namespace vehicle_scene {
namespace {

class HelicopterTest : public VehicleScene {
protected:
    // The player 1 m (plus `gap`) in front of the helicopter's left side, looking at it.
    void standBeside(const Helicopter& h, float gap) {
        // The body is 3 m wide: its left face is 1.5 m from the middle; the capsule is 0.5 m thick.
        spawnPlayer(h.root->transform().position() + eng::Vec3{-1.5f - gap, 0, 0}, 90);
    }
    // Aboard with the controls on, after the boarding wait.
    void board(Helicopter& h) {
        standBeside(h, 1);
        press(eng::Key::E);
        seconds(0.5f);
        ASSERT_TRUE(h.flight->controlsEnabled);
    }
};

TEST_F(HelicopterTest, TheUseKeyBoardsOnlyWithinReachAndOnTheVehicleLayer) {
    struct Case {
        const char* name;
        float gap;  // from the player's eye to the helicopter's side
        int layer;
        bool boards;
    } cases[] = {
        {"within 2 m", 1.4f, kVehicleLayer, true},
        {"beyond 2 m", 2.5f, kVehicleLayer, false},
        {"within reach on another layer", 1.4f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Helicopter h = spawnHelicopter({0, 0, 0});
        h.body->setLayer(c.layer);
        standBeside(h, c.gap);
        EXPECT_EQ(hud->ShowInfo, c.layer == kVehicleLayer && c.boards);
        press(eng::Key::E);
        EXPECT_EQ(h.boarding->inCar, c.boards);
        EXPECT_EQ(player->activeSelf(), !c.boards);
        EXPECT_EQ(hud->RootCross->object().activeSelf(), !c.boards);
        EXPECT_EQ(level().GetHeli, c.boards);
        engine.destroy(*h.root);
        if (!c.boards) engine.destroy(*player);
        frames(1);
        level().GetHeli = false;
        hud->RootCross->object().setActive(true);
    }
}

TEST_F(HelicopterTest, BoardingSeatsThePlayerAndLeavingPutsItAtTheGetOutPoint) {
    Helicopter h = spawnHelicopter({0, 0, 0});
    standBeside(h, 1);
    press(eng::Key::E);
    EXPECT_EQ(player->transform().parent(), &h.cabin->transform());
    EXPECT_TRUE(h.camera->activeSelf());
    EXPECT_FALSE(h.rb->isKinematic());
    EXPECT_NEAR(player->transform().position().x, h.body->transform().position().x + 2, 1e-3f);
    // The controls wait 0.4 s.
    seconds(0.3f);
    EXPECT_FALSE(h.flight->controlsEnabled);
    seconds(0.2f);
    EXPECT_TRUE(h.flight->controlsEnabled);
    EXPECT_TRUE(h.flight->playerInside);
    // The display hides the use hint and the crosshair while flying.
    EXPECT_FALSE(hud->RootCross->object().activeSelf());

    press(eng::Key::E);
    EXPECT_FALSE(h.flight->controlsEnabled);
    EXPECT_FALSE(h.camera->activeSelf());
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_NEAR(eng::distance(player->transform().position(), h.getOut->transform().position()), 0, 1e-3f);
}

TEST_F(HelicopterTest, HoldingTheUseKeyThroughTheBoardingWaitLeavesAgainAtOnce) {
    Helicopter h = spawnHelicopter({0, 0, 0});
    standBeside(h, 1);
    engine.input().setKey(eng::Key::E, true);
    const int out = framesUntil([&] { return player->activeSelf(); }, 100);
    EXPECT_NEAR(out * kFrame, 0.4f + kFrame, 2 * kFrame);
    EXPECT_FALSE(h.boarding->inCar);
}

TEST_F(HelicopterTest, LookAxesCommandPitchAndRollOnlyAboveRotorSpeedPointThree) {
    struct Case {
        float rotor;
        bool commands;
    } cases[] = {{0.3f, false}, {0.31f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotor);
        Helicopter h = spawnHelicopter({0, 0, 0}, 1000, 0);  // no fuel: the rotor speed stays put
        frames(1);
        h.flight->rotor_Velocity = c.rotor;
        h.flight->forwardAccel = 0.5f;
        look(1, 1);
        frames(1);
        if (c.commands) {
            EXPECT_NEAR(h.flight->forwardAccel, 0.5f + kFrame * 2, 1e-5f);
            EXPECT_NEAR(h.flight->sidewaysAccel, kFrame * 2, 1e-5f);
        } else {
            EXPECT_EQ(h.flight->forwardAccel, 0);
            EXPECT_EQ(h.flight->sidewaysAccel, 0);
        }
        look(0, 0);
        engine.destroy(*h.root);
        frames(1);
    }
}

TEST_F(HelicopterTest, TheRotorSpinsUpByAHundredthAFrameToFullAndPullingDownEasesTowardHover) {
    Helicopter h = spawnHelicopter({0, 0, 0});
    board(h);
    const float start = h.flight->rotor_Velocity;
    frames(10);
    EXPECT_NEAR(h.flight->rotor_Velocity - start, 0.1f, 1e-4f);
    frames(120);
    EXPECT_EQ(h.flight->rotor_Velocity, 1);
    // Full lift is a third of 40000 N against 9810 N of weight: it climbs.
    EXPECT_GT(h.body->transform().position().y, 2);
    EXPECT_TRUE(h.dust->isPlaying());

    // Hover speed: 1000 kg × 9.81 / 40000. Each frame adds 0.01, then eases by Δt/3
    // toward it; at full speed the spin-up outweighs the ease and the clamp holds 1.
    const float hover = 1000 * 9.81f / 40000;
    axes(0, -1);
    frames(1);
    EXPECT_EQ(h.flight->rotor_Velocity, 1);
    h.flight->rotor_Velocity = 0.6f;
    frames(1);
    EXPECT_NEAR(h.flight->rotor_Velocity, eng::lerp(0.6f + 0.01f, hover, kFrame / 3), 1e-5f);
}

TEST_F(HelicopterTest, TheTailRotorCancelsTheMainRotorTorqueAndHorizontalYawsByTheTailForce) {
    struct Case {
        float h;
    } cases[] = {{0}, {0.5f}, {1}};
    std::vector<float> yawRates;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        Helicopter h = spawnHelicopter({0, 0, 0});
        board(h);
        frames(120);  // full rotor speed, in the air
        ASSERT_EQ(h.flight->rotor_Velocity, 1);
        const float before = h.rb->angularVelocity().y;
        axes(c.h, 0);
        frames(25);
        yawRates.push_back((h.rb->angularVelocity().y - before) * eng::kDeg2Rad / (25 * kFrame));
        axes(0, 0);
        engine.destroy(*h.root);
        engine.destroy(*player);
        frames(1);
    }
    // A 1000 kg box of 3 × 2 × 8 m turns about its up axis with I = m (3² + 8²) / 12.
    const float inertia = 1000.f * (9 + 64) / 12;
    EXPECT_NEAR(yawRates[0], 0, 0.01f);
    EXPECT_NEAR(yawRates[1] * inertia, 6000 * 0.5f, 6000 * 0.1f);
    EXPECT_NEAR(yawRates[2] * inertia, 6000 * 1.f, 6000 * 0.1f);
}

TEST_F(HelicopterTest, LevellingWorksBelowSeventyDegreesOfTilt) {
    struct Case {
        float tilt;
        bool levels;
    } cases[] = {{30, true}, {69.5f, true}, {70.5f, false}, {80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        Helicopter h = spawnHelicopter({0, 30, 0});
        h.rb->setUseGravity(false);
        h.flight->controlsEnabled = true;
        h.flight->rotor_Velocity = 1;
        h.flight->tail_Rotor_Active = false;
        h.flight->max_Rotor_Force = 0;  // no lift or torque: only the levelling turns it
        frames(1);
        h.body->transform().setRotation(eng::Quat::euler(0, 0, c.tilt));
        h.rb->setAngularVelocity({});
        frames(1);
        const float tilt = eng::angle(eng::Vec3::up(), h.body->transform().up());
        if (c.levels) EXPECT_LT(tilt, c.tilt - 0.5f);
        else EXPECT_NEAR(tilt, c.tilt, 0.01f);
        engine.destroy(*h.root);
        frames(1);
    }
}

TEST_F(HelicopterTest, FuelCrossingPointThreeStopsTheSpinUpEasesTheRotorDownAndSoundsTheWarning) {
    Helicopter h = spawnHelicopter({0, 0, 0}, 1000, 0.32f);
    board(h);
    h.flight->rotor_Velocity = 0.9f;
    h.flight->fuel = 0.31f;
    frames(1);
    EXPECT_FALSE(h.warning->enabled()) << h.flight->fuel;
    // Burning 0.9 / 3 per second, 0.006 a frame: under 0.3 within two more frames.
    frames(2);
    ASSERT_LT(h.flight->fuel, 0.3f);
    EXPECT_TRUE(h.warning->enabled());
    EXPECT_TRUE(h.warning->isPlaying());
    const float r = h.flight->rotor_Velocity;
    frames(1);
    EXPECT_NEAR(h.flight->rotor_Velocity, eng::lerp(r, 0.f, kFrame / 15), 1e-5f);
}

TEST_F(HelicopterTest, RotorContactsCostAHundredAboveAHundredAndTwoHundredStartsTheBurnDown) {
    Helicopter h = spawnHelicopter({0, 0, 0}, 350);
    frames(1);
    std::vector<float> left;
    for (int i = 0; i < 4; ++i) {
        // A pole swung into the rotor disc and out again.
        eng::SceneObject& pole = box("Pole", {3, 2.5f, 0}, {0.3f, 1, 0.3f});
        frames(1);
        left.push_back(h.health->hitPoints);
        engine.destroy(pole);
        frames(1);
    }
    // From 150 on the burn-down takes 20 a second (0.4 a frame), from the frame of the hit on.
    const float burn = 20 * kFrame;
    EXPECT_NEAR(left[0], 250, 1e-3f);
    EXPECT_NEAR(left[1], 150 - burn, 1e-3f);
    EXPECT_NEAR(left[2], 50 - 3 * burn, 1e-3f);
    EXPECT_NEAR(left[3], left[2] - 2 * burn, 1e-3f);
    EXPECT_TRUE(h.flight->damaged);
    EXPECT_FALSE(h.flight->controlsEnabled);

    // Burning down to 0: one detonation, the wreck loose with "Enable", the helicopter gone, the level failed.
    eng::Handle<eng::SceneObject> root = h.root;
    seconds(3);
    EXPECT_FALSE(root);
    EXPECT_TRUE(h.wreck->activeSelf());
    EXPECT_EQ(h.wreck->transform().parent(), nullptr);
    EXPECT_EQ(h.wreck->getComponent<MessageLog>()->enabled, 1);
    EXPECT_TRUE(flow->m_Failed);
    EXPECT_EQ(engine.log().countStartingWith("失败"), 1);
}

TEST_F(HelicopterTest, DestroyedWithThePlayerAboardThePlayerIsPutOutBeforeTheLevelFails) {
    Helicopter h = spawnHelicopter({0, 0, 0}, 500);
    board(h);
    eng::Handle<eng::SceneObject> root = h.root;
    const eng::Vec3 out = h.getOut->transform().position();
    h.health->ApplyDamage(600);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_NEAR(eng::distance(player->transform().position(), out), 0, 1e-3f);
    EXPECT_TRUE(flow->m_Failed);
    frames(1);
    EXPECT_FALSE(root);
    EXPECT_TRUE(player->activeInHierarchy());
    // Later damage finds nothing to do.
    EXPECT_EQ(engine.log().countStartingWith("失败"), 1);
}

}  // namespace
}  // namespace vehicle_scene
