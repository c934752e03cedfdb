// Teleporters, skull pickups, distance switches, the up-and-down mover and
// props that react to a hard hit.
#include <gtest/gtest.h>

#include <cmath>

#include "world/ai_animation.h"
#include "world/collide_physics.h"
#include "world/distance_base_activation.h"
#include "world/move_up_and_down_new.h"
#include "world/pick_up_skulls_new.h"
#include "world/teleporter_new.h"
#include "world_scene.h"

namespace {

using namespace world_test;

// Each case builds its own scene, so the sound history and the exit start fresh. The traveller is
// put or flown into the trigger box around (0, 1, 0) and must come out at the exit's position.
TEST(TeleporterNewTest, WhateverEntersIsMovedToTheTargetKeepingItsRotation) {
    enum class Kind { Player, Enemy, Thrown };
    const struct Case {
        const char* what;
        Kind kind;
    } cases[] = {{"the player", Kind::Player}, {"an enemy", Kind::Enemy}, {"a thrown grenade", Kind::Thrown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldScene s;
        eng::SceneObject& pad = s.box("Teleporter", {0, 1, 0}, {2, 2, 2}, true);
        auto& teleporter = pad.addComponent<TeleporterNew>();
        auto& emitter = pad.addComponent<eng::SoundEmitter>();
        eng::SceneObject& exit = s.engine.createObject("Exit");
        exit.transform().setPosition({20, 1, 5});
        // The exit is turned 90 degrees and the traveller 30, so a teleporter that copied the
        // exit's rotation would be 60 degrees off and fail the angle check.
        exit.transform().setEulerAngles({0, 90, 0});
        teleporter.target = &exit;
        teleporter.teleportSound = eng::makeSound("Teleport", 1);

        const eng::Quat turned = eng::Quat::euler(0, 30, 0);
        eng::SceneObject* traveller = s.player;
        switch (c.kind) {
            case Kind::Player: break;
            case Kind::Enemy:
                traveller = &s.box("Zombie", {5, 1, -30});
                traveller->setTag(tag::Enemy);
                // Kinematic, so neither gravity nor contacts shift the enemy and it can be
                // compared with the exit to 1e-4.
                traveller->addComponent<eng::RigidBody>().setKinematic(true);
                break;
            // The grenade needs no placing: it starts 3 units before the pad's centre and covers
            // 0.2 units a step, reaching the pad's front face at z = -1 after about nine steps.
            case Kind::Thrown: traveller = &s.ball("Grenade", {0, 1, -3}, {0, 0, 10}); break;
        }
        traveller->transform().setRotation(turned);
        s.frames(1, kStepFrame);
        // The frame before this runs with the traveller outside the pad, so the move counts as an
        // entry. The grenade is left to fly in by itself.
        if (c.kind != Kind::Thrown) traveller->transform().setPosition({0, 1, 0});
        // The pad is at x = 0 and the exit at x = 20, so passing 10 can only mean the jump has
        // happened. The cap of 30 frames ends the loop when it never does.
        for (int i = 0; i < 30 && traveller->transform().position().x < 10; ++i) s.frames(1, kStepFrame);

        const eng::Vec3 at = traveller->transform().position();
        EXPECT_NEAR(at.x, 20, 1e-4f);
        EXPECT_NEAR(at.y, 1, 1e-4f);
        // One step at 10 units a second carries the grenade 0.2 past the exit, hence the tolerance
        // of 0.25.
        EXPECT_NEAR(at.z, 5, c.kind == Kind::Thrown ? 0.25f : 1e-4f) << "a thrown object flies on from there";
        EXPECT_NEAR(eng::angle(traveller->transform().rotation(), turned), 0, 0.01f) << "its own rotation";
        // Stops here when nothing was played, since the next lines index the first entry.
        ASSERT_EQ(emitter.history().size(), 1u);
        EXPECT_TRUE(emitter.history()[0].oneShot);
        EXPECT_FLOAT_EQ(emitter.history()[0].volume, 0.7f);
    }
}

TEST(PickUpSkullsNewTest, ThePlayerTakesTheSkullWithAOneShotSoundOthersDoNot) {
    WorldScene s;
    eng::SceneObject& skull = s.box("Skull", {0, 1, 0}, {1, 1, 1}, true);
    skull.addComponent<PickUpSkullsNew>().pickUpSound = eng::makeSound("Pickup", 0.8f);
    eng::SceneObject& crate = s.box("Crate", {0, 1, -10});
    // The crate gets a body so that it can take part in trigger contacts. What rules it out is
    // then that it is not the player.
    crate.addComponent<eng::RigidBody>().setKinematic(true);
    s.frames(1, kStepFrame);
    EXPECT_EQ(skull.getComponent<PickUpSkullsNew>()->HUD, s.hud);

    crate.transform().setPosition({0, 1, 0});
    s.frames(2, kStepFrame);
    EXPECT_NE(s.find("Skull"), nullptr) << "only the player picks it up";
    EXPECT_TRUE(s.oneShots().empty());

    // Half a unit off the skull's centre, so the position check below tells a sound left at the
    // skull from one left at the player.
    s.player->transform().setPosition({0, 1, 0.5f});
    s.frames(1, kStepFrame);
    EXPECT_EQ(s.find("Skull"), nullptr);
    ASSERT_EQ(s.oneShots().size(), 1u);
    const eng::SoundEmitter& sound = *s.oneShots()[0];
    EXPECT_EQ(sound.clip->name, "Pickup");
    EXPECT_FLOAT_EQ(sound.volume, 1);
    EXPECT_GE(sound.pitch, 0.95f);
    EXPECT_LE(sound.pitch, 1.05f);
    EXPECT_EQ(sound.transform().position(), eng::Vec3(0, 1, 0));
}

// Both switches: the prop's own object, and the AI soldier's animation and body.
TEST(DistanceSwitchTest, FarAtFiftyOrMoreSwitchedOffEachSecondAndBackWhenThePlayerReturns) {
    for (bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI soldier" : "prop");
        WorldScene s;
        eng::SceneObject& prop = s.engine.createObject("Prop");
        eng::SceneObject& body = s.engine.createObject("Body", &prop.transform());
        // Stays null in the prop pass; the check below reads it only when `ai` is set.
        AIAnimation* animation = nullptr;
        DistanceSwitch* sw = nullptr;
        if (ai) {
            animation = &prop.addComponent<AIAnimation>();
            animation->body = &body;
            // Both switches are driven through their shared base, so the same steps and distances
            // serve for each.
            sw = &prop.addComponent<DistanceBaseActivation1>();
        } else {
            sw = &prop.addComponent<DistanceBaseActivation>();
        }
        sw->MinDistance = 50;
        // For the soldier both the animation and the child body must be on; for the prop, its own
        // object.
        auto near = [&] { return ai ? animation->enabled() && body.activeSelf() : prop.activeSelf(); };
        s.player->transform().setPosition({0, 0, 30});

        // Frames last 0.25 s. The first one fills in the references, the next three pass without a
        // check, and the fifth, one second after the first, measures the distance.
        s.frames(1);
        EXPECT_EQ(sw->Player, s.player);
        EXPECT_EQ(sw->Thisobj, &prop);
        s.frames(3);
        EXPECT_FLOAT_EQ(sw->dis, 0) << "the first check comes a second after the first frame";
        s.frames(1);
        EXPECT_FLOAT_EQ(sw->dis, 30);
        EXPECT_TRUE(near());

        s.player->transform().setPosition({0, 0, 50});
        s.frames(3);
        EXPECT_TRUE(near()) << "not checked again before the next second";
        s.frames(1);
        EXPECT_FLOAT_EQ(sw->dis, 50);
        EXPECT_FALSE(near()) << "at exactly 50 it is off";
        EXPECT_EQ(prop.activeSelf(), ai) << "the AI switch leaves its own object on";

        s.player->transform().setPosition({0, 0, 49});
        s.frames(4);
        EXPECT_FLOAT_EQ(sw->dis, 49);
        EXPECT_TRUE(near()) << "the check runs on while the object is off";
    }
}

TEST(MoveUpAndDownNewTest, RisesTwoInThreeSecondsFallsBackInThreeAndRepeats) {
    WorldScene s;
    eng::SceneObject& lift = s.box("Lift", {3, 1, 0});
    auto& mover = lift.addComponent<MoveUpAndDownNew>();
    mover.amount = 2;
    // Used as a duration in seconds, not a rate: 2 units in 3 s is 1/3 of a unit each half second.
    mover.speed = 3;
    // Height above the start at the end of each half second.
    const float expected[] = {1.f / 3, 2.f / 3, 1,       4.f / 3, 5.f / 3, 2,       5.f / 3, 4.f / 3,
                              1,       2.f / 3, 1.f / 3, 0,       1.f / 3, 2.f / 3, 1};
    // Fifteen samples cover 7.5 s: up to 2 at 3 s, back to 0 at 6 s, and halfway up again at the
    // end, which shows the cycle repeating.
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        s.seconds(0.5f);
        const eng::Vec3 at = lift.transform().position();
        EXPECT_NEAR(at.y - 1, expected[k], 1e-4f) << "at " << 0.5f * (k + 1) << " s";
        EXPECT_EQ(at.x, 3);
    }
}

TEST(MoveUpAndDownNewTest, WithoutADurationItJumpsEachFrameAndAPausedGameHoldsIt) {
    WorldScene s;
    eng::SceneObject& lift = s.box("Lift", {0, 1, 5});
    // `speed` is left at its default here, and each frame then covers the whole amount, from 1 to
    // 3 and back.
    lift.addComponent<MoveUpAndDownNew>().amount = 2;
    for (float y : {3.f, 1.f, 3.f}) {
        s.frames(1);
        EXPECT_EQ(lift.transform().position().y, y);
    }
    s.engine.time().timeScale = 0;
    s.frames(3);
    EXPECT_EQ(lift.transform().position().y, 1);
}

// A prop with `collidePhysics` at the origin, and balls thrown at it from the front.
class HitScene : public WorldScene {
public:
    eng::SceneObject* prop = nullptr;
    collidePhysics* reaction = nullptr;

    explicit HitScene(bool hedge) {
        prop = &box("Hedge", {0, 1, 0}, {2, 2, 1});
        reaction = &prop->addComponent<collidePhysics>();
        reaction->thisIsHedgeHigh = hedge;
        reaction->HedgeHighpBrokPref = marker("Broken hedge");
        frames(1, kStepFrame);
    }
    // A ball 2 units in front of the prop, rolling at it without gravity;
    // true when it was stopped by something.
    bool hit(float speed) {
        // Looked up by name on every throw, because a swapped hedge is gone and `prop` must not be
        // read then. A prop that physics has taken over may also have moved, so the ball starts
        // relative to where it is now.
        eng::SceneObject* target = find("Hedge");
        const eng::Vec3 at = target ? target->transform().position() : eng::Vec3(0, 1, 0);
        eng::SceneObject& b = ball("Ball", at - eng::Vec3(0, 0, 2), {0, 0, speed});
        // Two seconds. The slowest ball used, at speed 1, has 1.25 units to go from its surface to
        // the prop's front face, so it arrives in time.
        frames(100, kStepFrame);
        // Read before the ball is destroyed. Losing more than 0.1 of the forward speed counts as a
        // contact.
        const bool stopped = b.getComponent<eng::RigidBody>()->velocity().z < speed - 0.1f;
        engine.destroy(b);
        frames(1, kStepFrame);
        return stopped;
    }
};

TEST(CollidePhysicsTest, OnlyAHitFasterThanOneReactsAndOnlyTheFirst) {
    {
        HitScene s(false);
        EXPECT_EQ(s.reaction->myTransf, s.prop);
        // Asserting the contact gives the next check its meaning: a ball that missed would leave
        // `collided` false as well.
        ASSERT_TRUE(s.hit(1));
        EXPECT_FALSE(s.reaction->collided) << "relative speed 1 is not a hard hit";
        EXPECT_EQ(s.prop->getComponent<eng::RigidBody>(), nullptr);
        ASSERT_TRUE(s.hit(3));
        EXPECT_TRUE(s.reaction->collided);
        ASSERT_NE(s.prop->getComponent<eng::RigidBody>(), nullptr) << "physics takes the prop over";
        ASSERT_TRUE(s.hit(5));
        EXPECT_EQ(s.prop->getComponents<eng::RigidBody>().size(), 1u) << "a second hard hit does nothing more";
    }
    {
        HitScene s(true);
        // Turned so that the replacement must take over the hedge's rotation as well as its
        // position to pass.
        s.prop->transform().setEulerAngles({0, 45, 0});
        s.hit(3);
        EXPECT_EQ(s.find("Hedge"), nullptr) << "the high hedge is swapped";
        ASSERT_EQ(s.count("Broken hedge"), 1u);
        const eng::Transform& broken = s.find("Broken hedge")->transform();
        EXPECT_EQ(broken.position(), eng::Vec3(0, 1, 0));
        EXPECT_NEAR(eng::angle(broken.rotation(), eng::Quat::euler(0, 45, 0)), 0, 0.01f);
    }
}

}  // namespace
