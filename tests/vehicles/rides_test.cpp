// The parachute of the first-person player and the horse of the
// third-person character, on the vehicle scene.
#include <gtest/gtest.h>

#include "engine/media/state_controller.h"
#include "engine/ui/camera.h"
#include "player/character_control.h"
#include "vehicle_scene.h"
#include "vehicles/horse_control.h"
#include "vehicles/parachute_script_new.h"

namespace vehicle_scene {
namespace {

// Each test drops a fresh player with drop(), lets it fall and presses Space through openAfter(),
// then reads the result from the player's motor, the level's flag, the hint and the camera. The
// scene itself outlives a player, so a test that drops more than once must put the hint, the level
// flag and the roof back itself.
class ParachuteTest : public VehicleScene {
protected:
    ParachuteTest() {
        hint = &engine.createObject("Jump Hint");
        flow->Anim = hint;
    }
    // The player falling from high up, with a parachute on a bone.
    void drop() {
        // High enough that more than a second of free fall still leaves far more than 15 m of air
        // below.
        spawnPlayer({0, 300, 0}, 0, 0);
        bone = &child("Parachute Bone", *player, {0, 1, 0});
        motor->parachuteBone = bone;
        motor->parachuteTemplate = eng::Template("Parachute", [](eng::Engine& e) -> eng::SceneObject& {
            eng::SceneObject& o = e.createObject("Parachute");
            o.addComponent<eng::SoundEmitter>();
            auto& p = o.addComponent<ParachuteScriptNew>();
            p.open = eng::makeSound("ParachuteOpen", 1);
            p.detach = eng::makeSound("ParachuteDetach", 1);
            return o;
        });
        // The level keeps this flag when a player is destroyed. Without the reset, the 10 m case
        // would still read true from the 20 m case before it.
        level().Parashot = false;
    }
    // Space after `seconds` of free fall, with a roof `below` metres under the player (none at 0).
    void openAfter(float seconds, float below) {
        // Rounds to whole frames and holds one back for the key press: 1.2 s at 0.02 s a frame is
        // 60 frames, so 59 run here.
        frames(static_cast<int>(seconds / kFrame + 0.5f) - 1);
        // The box is 1 m thick and placed by its middle, so the extra 0.5 m puts its top face
        // exactly `below` metres under the player's position. For 20 m the middle lies 20.5 m
        // down.
        if (below > 0) roof = &box("Roof", player->transform().position() - eng::Vec3{0, below + 0.5f, 0}, {20, 1, 20});
        press(eng::Key::Space);
    }
    eng::Camera& view() { return *engine.findWithTag(eng::Name("MainCamera"))->getComponent<eng::Camera>(); }
    eng::SceneObject* hint = nullptr;
    // A child of the player, so it goes when the player does; drop() sets a new one.
    eng::SceneObject* bone = nullptr;
    // Null while no roof stands. Whoever destroys the roof must also clear this, or a later
    // clean-up would destroy it twice.
    eng::SceneObject* roof = nullptr;
};

// The 0.8 s case fails on time alone and the 10 m case on air alone, so each condition is seen to
// block the opening by itself.
TEST_F(ParachuteTest, SpaceOpensItAfterASecondOfFreeFallWithFifteenMetresOfAirBelow) {
    struct Case {
        const char* name;
        float after, below;
        bool opens;
    } cases[] = {
        {"0.8 s, open air", 0.8f, 0, false},
        {"1.2 s, 20 m of air", 1.2f, 20, true},
        {"1.2 s, 10 m of air", 1.2f, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drop();
        // An opening switches the hint off, so it is switched on again before each case.
        hint->setActive(true);
        openAfter(c.after, c.below);
        EXPECT_EQ(motor->parachute, c.opens);
        EXPECT_EQ(static_cast<bool>(motor->tempParachute), c.opens);
        frames(1);
        EXPECT_EQ(level().Parashot, c.opens);
        EXPECT_EQ(hint->activeSelf(), !c.opens);
        // The view reaches 700 m under an open parachute and 150 m otherwise. The last case also
        // shows that it is back at 150 for a new player.
        EXPECT_EQ(view().farClip, c.opens ? 700 : 150);
        if (c.opens) {
            EXPECT_EQ(motor->tempParachute->transform().parent(), &bone->transform());
            EXPECT_EQ(motor->tempParachute->getComponent<eng::SoundEmitter>()->history().back().clip->name,
                      "ParachuteOpen");
        }
        if (roof) engine.destroy(*roof);
        roof = nullptr;
        engine.destroy(*player);
        frames(1);
    }
}

// Forward speed is 4 + 8 × vertical: 12 at full forward, 4 with no input, and 4 - 8 = -4, so
// backwards, at full back.
TEST_F(ParachuteTest, ItGlidesAtFourPlusEightTimesVerticalAndSinksAtTenOrFaster) {
    drop();
    openAfter(1.2f, 0);
    ASSERT_TRUE(motor->parachute);
    struct Case {
        float v;
        float forward;
    } cases[] = {{1, 12}, {0, 4}, {-1, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        axes(0, c.v);
        frames(3);
        eng::CharacterMover& mover = *player->getComponent<eng::CharacterMover>();
        EXPECT_NEAR(mover.velocity().z, c.forward, 1e-3f);
        EXPECT_NEAR(mover.velocity().y, -10, 1e-3f);
    }
    // A faster fall keeps its speed: no gravity, no slowing.
    axes(0, 0);
    frames(1);
    // Set by hand to a speed beyond the usual sink. Gravity would take it below -15 and a fixed
    // sink rate would bring it back to -10, so an unchanged -15 rules out both.
    motor->moveDirection.y = -15;
    frames(2);
    EXPECT_NEAR(player->getComponent<eng::CharacterMover>()->velocity().y, -15, 1e-3f);
}

TEST_F(ParachuteTest, LandingReleasesItAndItIsRemovedTwoAndAHalfSecondsLater) {
    drop();
    openAfter(1.2f, 0);
    // Down onto a roof a few metres below, however far the last fall was.
    roof = &box("Roof", player->transform().position() - eng::Vec3{0, 8, 0}, {40, 1, 40});
    // A handle turns false once its object is destroyed, which the last checks rely on. It is
    // taken before landing, while the motor still holds the parachute.
    eng::Handle<eng::SceneObject> canopy = motor->tempParachute;
    ASSERT_GT(framesUntil([&] { return motor->grounded; }, 1000), 0);
    frames(1);
    EXPECT_FALSE(motor->parachute);
    ASSERT_TRUE(canopy);
    EXPECT_EQ(canopy->transform().parent(), nullptr);
    EXPECT_EQ(canopy->getComponent<eng::SoundEmitter>()->history().back().clip->name, "ParachuteDetach");
    EXPECT_EQ(view().farClip, 150);
    // With the frame run after landing, the two waits check at about 2.42 s and 2.62 s, on either
    // side of the 2.5 s removal.
    seconds(2.4f);
    EXPECT_TRUE(canopy);
    seconds(0.2f);
    EXPECT_FALSE(canopy);
}

// The horse reads the same axes as everything else in the scene but obeys them only between
// MountHorse and Dismount. The tests compare its movement along z with what its animator is told.
class HorseTest : public VehicleScene {
protected:
    HorseTest() {
        eng::Engine::BuildScope scope(engine);
        eng::SceneObject& o = engine.createObject("Horse");
        o.transform().setPosition({0, 1.05f, 0});
        o.addComponent<eng::CharacterMover>();
        animator = &o.addComponent<eng::AnimationStateController>();
        animator->addState("Idle");
        horse = &o.addComponent<HorseControl>();
        horse->horseSaddle = &child("Saddle", o, {0, 1, 0});
        rider = &engine.createObject("Character").addComponent<CharacterControl>();
    }
    float z() const { return horse->transform().position().z; }
    HorseControl* horse = nullptr;
    eng::AnimationStateController* animator = nullptr;
    CharacterControl* rider = nullptr;
};

// Half and full forward both give 2 m/s, and backing up gives 1 m/s. Running is 8 m/s, so one
// frame covers 0.16 m instead of 0.04 m.
TEST_F(HorseTest, OnlyTheSignOfVerticalCountsBackingUpIsHalfSpeedAndShiftRunsFromTheNextFrame) {
    rider->MountHorse(*horse);
    EXPECT_TRUE(horse->canControll);
    EXPECT_EQ(rider->transform().parent(), &horse->horseSaddle->transform());
    frames(5);
    struct Case {
        float v;
        float speed;  // m/s along z
    } cases[] = {{0.5f, 2}, {1, 2}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        axes(0, c.v);
        const float before = z();
        frames(50);
        EXPECT_NEAR((z() - before) / (50 * kFrame), c.speed, 0.05f);
    }
    axes(0, 1);
    engine.input().setKey(eng::Key::LeftShift, true);
    float before = z();
    // The first frame with Shift down still moves at walking speed; the run shows in the second,
    // so the two are measured apart.
    frames(1);
    EXPECT_NEAR((z() - before) / kFrame, 2, 0.05f);
    before = z();
    frames(1);
    EXPECT_NEAR((z() - before) / kFrame, 8, 0.05f);
    EXPECT_TRUE(animator->getBool("Running"));
    // The animator's Speed is not in metres per second: it reads 1 while the horse covers 8.
    EXPECT_NEAR(animator->getFloat("Speed"), 1, 1e-4f);
}

TEST_F(HorseTest, WithoutControlTheAnimationReadsStillAndGravityKeepsPulling) {
    // Both axes are held from here to the end, so every zero below comes from the missing rider
    // and not from missing input.
    axes(1, 1);
    frames(3);
    const float y = horse->moveDirection.y;
    frames(10);
    // Ten frames of 0.02 s at 10 m/s² make the vertical speed 2 m/s lower. Comparing with an
    // earlier reading keeps the starting speed out of it.
    EXPECT_NEAR(horse->moveDirection.y, y - 10 * 10 * kFrame, 1e-3f);
    EXPECT_EQ(animator->getFloat("Speed"), 0);
    EXPECT_EQ(animator->getFloat("Strafe"), 0);
    EXPECT_NEAR(horse->transform().position().z, 0, 1e-4f);

    rider->MountHorse(*horse);
    frames(2);
    EXPECT_EQ(animator->getFloat("Strafe"), 1);
    rider->Dismount();
    frames(2);
    EXPECT_FALSE(horse->canControll);
    EXPECT_EQ(animator->getFloat("Speed"), 0);
}

}  // namespace
}  // namespace vehicle_scene
