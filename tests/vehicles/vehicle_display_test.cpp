// What the vehicles show and sound like: the display's vehicle rules, the
// helicopter's blades, rotors, sound and dust, the buggy's tyre smoke and
// engine fade. On the vehicle scene.
#include <gtest/gtest.h>

#include "vehicle_scene.h"

namespace vehicle_scene {
namespace {

// Tests here set the vehicles' state directly, run a frame or more and read what is shown or
// heard: canvases, renderers, sounds and particles.
class VehicleDisplayTest : public VehicleScene {
protected:
    bool shown(const eng::Handle<eng::Canvas>& c) const { return c->object().activeSelf(); }
    // Looks the part up by name on every call, so a test should have only one helicopter in the
    // scene when it uses this. A missing name is not caught.
    eng::Renderer& renderer(const char* name) { return *engine.findObject(name)->getComponent<eng::Renderer>(); }
};

TEST_F(VehicleDisplayTest, TheDisplayFindsTheVehiclesAndKeepsTheFootDisplayUnlessBothAreFlown) {
    spawnPlayer({20, 0, 0}, 0, 0);
    Helicopter h = spawnHelicopter({0, 0, 0});
    Buggy b = spawnBuggy({-10, 0, 0});
    frames(1);
    EXPECT_EQ(hud->Car.get(), b.car);
    EXPECT_EQ(hud->Helicopter.get(), h.flight);
    EXPECT_FALSE(engine.log().contains("Car not found"));
    EXPECT_FALSE(engine.log().contains("Helicopter not found"));

    struct Case {
        bool car, heli;
        bool footDisplay;  // after SwitchHUD(Vehicle) and one frame
        bool hintAndCrosshair;
    } cases[] = {
        {false, false, true, true}, {true, false, true, false}, {false, true, true, false}, {true, true, false, false}};
    // All four combinations run on the same scene, so each case sets both vehicles' controls and
    // not just the one that differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << ", helicopter " << c.heli);
        b.car->controlsEnabled = c.car;
        h.flight->controlsEnabled = c.heli;
        // The hint and crosshair are asked for in every case, so where they are hidden it is the
        // display that hid them.
        hud->RootCross->object().setActive(true);
        hud->ShowInfo = true;
        // The vehicle display is requested each time, yet after a frame the foot display is back
        // unless both vehicles have their controls on.
        hud->SwitchHUD(StateHUD::Vehicle);
        frames(1);
        EXPECT_EQ(shown(hud->HUD_Main), c.footDisplay);
        EXPECT_EQ(shown(hud->HUD_Vehicle), !c.footDisplay);
        EXPECT_EQ(hud->UseKey->object().activeSelf(), c.hintAndCrosshair);
        EXPECT_EQ(hud->RootCross->object().activeSelf(), c.hintAndCrosshair);
    }
}

TEST_F(VehicleDisplayTest, TheDisplayFollowsTheVehicleDrivenAndAHelicopterShownLater) {
    Buggy first = spawnBuggy({-10, 0, 0});
    Buggy second = spawnBuggy({10, 0, 0});
    Helicopter h = spawnHelicopter({0, 0, 20});
    // Hidden before the player is spawned, so the display's first search misses it and logs that.
    h.root->setActive(false);
    // To the left of the second buggy and facing it, so the use key boards that one although the
    // display has picked the first.
    spawnPlayer(second.root->transform().position() + eng::Vec3{-2.2f, 0, 0}, 90);
    EXPECT_EQ(hud->Car.get(), first.car);
    EXPECT_EQ(hud->Helicopter.get(), nullptr);
    EXPECT_TRUE(engine.log().contains("Helicopter not found"));

    // Driving the second buggy: the display follows it, so the hint stays hidden under the wheel.
    press(eng::Key::E);
    seconds(0.5f);
    ASSERT_TRUE(second.car->controlsEnabled);
    // Forced on at the wheel, so a hidden hint shows the display knows which buggy is being
    // driven.
    hud->ShowInfo = true;
    frames(1);
    EXPECT_EQ(hud->Car.get(), second.car);
    EXPECT_FALSE(hud->UseKey->object().activeSelf());
    EXPECT_FALSE(hud->RootCross->object().activeSelf());

    // Out again, it keeps the last car driven; the helicopter is found once shown.
    press(eng::Key::E);
    seconds(1.5f);
    ASSERT_FALSE(second.car->controlsEnabled);
    h.root->setActive(true);
    frames(1);
    EXPECT_EQ(hud->Car.get(), second.car);
    EXPECT_EQ(hud->Helicopter.get(), h.flight);
}

TEST_F(VehicleDisplayTest, WithoutVehiclesTheDisplaySaysSo) {
    spawnPlayer({20, 0, 0}, 0, 1);
    EXPECT_TRUE(engine.log().contains("Car not found"));
    EXPECT_TRUE(engine.log().contains("Helicopter not found"));
}

// The discs switch on between 0.19 and 0.21. The pitch is the rotor speed plus 0.3, at most 1:
// 0.21 gives 0.51, and 0.9 gives 1 instead of 1.2.
TEST_F(VehicleDisplayTest, BladesFadeAndDiscsShowAsTheRotorSpeedsUpAndTheSoundFollows) {
    // No fuel, so the rotor does not spin up by itself and each case sees the speed it sets.
    Helicopter h = spawnHelicopter({0, 0, 0}, 1000, 0);
    frames(1);
    EXPECT_FALSE(renderer("Disc 1").enabled());
    struct Case {
        float rotor;
        bool discs;
    } cases[] = {{0.1f, false}, {0.19f, false}, {0.21f, true}, {0.9f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotor);
        h.flight->rotor_Velocity = c.rotor;
        frames(1);
        EXPECT_NEAR(h.flight->alpha, 1 - c.rotor, 1e-5f);
        EXPECT_NEAR(renderer("Blades").material().color.a, 1 - c.rotor, 1e-5f);
        EXPECT_EQ(renderer("Disc 1").enabled(), c.discs);
        EXPECT_EQ(renderer("Disc 2").enabled(), c.discs);
        EXPECT_NEAR(h.body->getComponent<eng::SoundEmitter>()->pitch, std::min(c.rotor + 0.3f, 1.f), 1e-5f);
    }
    // The main rotor model turns by half the accumulated angle, in the body's frame.
    const float angle = h.flight->rotor_Rotation;
    // The angle was read before this frame, so the model must show it without what the frame
    // itself adds.
    frames(1);
    const eng::Quat expected = h.body->transform().rotation() * eng::Quat::euler(0, angle * 0.5f, 0);
    EXPECT_LT(eng::angle(engine.findObject("Main Rotor")->transform().rotation(), expected), 0.01f);

    // Parked and nearly stopped, the rotor sound fades by a third a second.
    h.flight->rotor_Velocity = 0;
    eng::SoundEmitter& sound = *h.body->getComponent<eng::SoundEmitter>();
    // Starts at full volume so the fade has room: 15 frames are 0.3 s, and a third a second leaves
    // 0.9.
    sound.volume = 1;
    frames(15);
    EXPECT_NEAR(sound.volume, 1 - 15 * kFrame / 3, 1e-4f);
    EXPECT_TRUE(sound.loop);
    EXPECT_EQ(sound.clip->name, "Rotor");
}

// The first case meets both conditions; the second fails on rotor speed alone and the third on
// height alone.
TEST_F(VehicleDisplayTest, DustPlaysOnTheGroundUnderAFastRotorWithinFifteenMetres) {
    struct Case {
        float height, rotor;
        bool dust;
    } cases[] = {{5, 0.5f, true}, {5, 0.2f, false}, {20, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " m, rotor " << c.rotor);
        Helicopter h = spawnHelicopter({0, c.height, 0}, 1000, 0);
        // Without gravity the helicopter keeps the height of its case while the frames run.
        h.rb->setUseGravity(false);
        frames(1);
        // For 0.5 this sets about 0.501, which the frame's loss of 0.2 % brings back to 0.5.
        h.flight->rotor_Velocity = c.rotor / (1 - kFrame / 10);  // what the parked wind-down leaves in a frame
        frames(1);
        EXPECT_EQ(h.dust->isPlaying(), c.dust);
        if (c.dust) {
            // The dust lies on the ground at height 0, upright, and not at the helicopter 5 m
            // above.
            EXPECT_NEAR(h.dust->transform().position().y, 0, 1e-3f);
            EXPECT_LT(eng::angle(h.dust->transform().up(), eng::Vec3::up()), 0.01f);
        }
        engine.destroy(*h.root);
        frames(1);
    }
}

TEST_F(VehicleDisplayTest, ASlidingBuggySmokesItsTyresAndAnIdleEngineFadesOut) {
    Buggy b = spawnBuggy({0, 0, 0});
    std::vector<eng::ParticleEmitter*> smoke;
    for (const char* side : {"Smoke L", "Smoke R"}) {
        eng::SceneObject& o = child(side, *b.body);
        smoke.push_back(&o.addComponent<eng::ParticleEmitter>());
        // Neither playing nor active at the start, so what the smoke does later is the tyre
        // component's doing.
        smoke.back()->playOnCreate = false;
        o.setActive(false);
    }
    auto& tyres = b.body->addComponent<SkitEmiterNew>();
    // The tyre component is given the buggy's own sound component; the smoke is expected to run
    // while that one's emit is set.
    tyres.skid = b.sound;
    for (auto* e : smoke) tyres.emiter.emplace_back(e);
    frames(2);
    EXPECT_TRUE(smoke[0]->object().activeSelf());
    EXPECT_FALSE(b.sound->emit);

    // Sideways at 10 m/s: a slip of 10 gives the skid a volume of 1.
    b.rb->setKinematic(false);
    // The buggy faces along z, so a speed along x is pure side slip. The body must stop being
    // kinematic first for this speed to carry it.
    b.rb->setVelocity({10, 0, 0});
    frames(1);
    EXPECT_GT(std::abs(b.car->slipVelo), 5);
    // Volume is 0.2 × slip - 0.5, kept within 0 and 1: silent up to a slip of 2.5, 0.5 at 5, and
    // full from 7.5 on.
    EXPECT_NEAR(b.sound->skidSource->volume, eng::clamp01(std::abs(b.car->slipVelo) * 0.2f - 0.5f), 1e-5f);
    EXPECT_TRUE(b.sound->emit);
    EXPECT_TRUE(smoke[0]->isPlaying());
    EXPECT_GT(smoke[1]->emittedCount(), 0);
    // Two seconds are enough for the slide to die down, and the skid and smoke must then stop by
    // themselves.
    frames(100);
    EXPECT_FALSE(b.sound->emit);
    EXPECT_FALSE(smoke[0]->isPlaying());

    // Not driven: the engine sound, volume and pitch, drops by a quarter a second.
    b.sound->engineSource->volume = 0.5f;
    b.sound->engineSource->pitch = 1;
    // Ten frames are 0.2 s, so both values drop by 0.05: the volume to 0.45 and the pitch to 0.95.
    frames(10);
    EXPECT_NEAR(b.sound->engineSource->volume, 0.5f - 10 * kFrame * 0.25f, 1e-4f);
    EXPECT_NEAR(b.sound->engineSource->pitch, 1 - 10 * kFrame * 0.25f, 1e-4f);
}

}  // namespace
}  // namespace vehicle_scene
