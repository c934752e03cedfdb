// The world's props as the game's files give them, each driven the way the
// game drives it: the player at the door with E, shots at a pane, a body
// through the teleporter, the player over a skull and a car into a hedge.
#include <gtest/gtest.h>

#include "engine/media/render.h"
#include "engine/media/state_controller.h"
#include "engine/physics/physics.h"
#include "game_content.h"
#include "world/door_controller.h"
#include "world_scene.h"

namespace {

using namespace world_test;

eng::SceneObject& place(WorldScene& s, const char* name, eng::Vec3 at) {
    // The zero-argument rotation leaves the prop unturned, so the positions used in the tests can
    // be given along the world axes.
    return s.engine.spawn(game_content::named(name), at, eng::Quat{});
}

TEST(PropFilesTest, TheDoorOpensForThePlayerHoldingEInItsVolume) {
    WorldScene s;
    eng::SceneObject& door = place(s, "world/door", {0, 0, 5});
    s.frames(1, kStepFrame);
    s.player->transform().setPosition({0.6f, 1.1f, 5});
    s.engine.input().setKey(eng::Key::E, true);
    // E is held for three frames and then let go, so the door has to finish opening by itself
    // during the 1.5 s that follow.
    s.frames(3, kStepFrame);
    s.engine.input().setKey(eng::Key::E, false);
    s.seconds(1.5f, kStepFrame);
    EXPECT_TRUE(door.getComponent<DoorController>()->breakDoorForward);
    EXPECT_TRUE(door.getComponent<eng::AnimationStateController>()->hasTag("2"));
}

TEST(PropFilesTest, AShotThroughTheDoorsVolumeMeetsTheDoorItself) {
    WorldScene s;
    eng::SceneObject& door = place(s, "world/door", {0, 0, 5});
    s.frames(1, kStepFrame);
    // From 3 m in front, the ray crosses the 3 m deep use volume before the door's leaf.
    eng::RayHit hit;
    ASSERT_TRUE(s.engine.part<eng::Physics>().raycast({0.6f, 1.1f, 2}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(&hit.transform().object(), &door);
}

TEST(PropFilesTest, ThePaneShattersOnTheSixthShotIntoItsBrokenCopy) {
    WorldScene s;
    eng::SceneObject& pane = place(s, "world/glass-pane", {0, 1, 5});
    s.frames(1);
    for (int shot = 1; shot <= 6; ++shot) {
        EXPECT_TRUE(pane.getComponent<eng::Renderer>()->enabled()) << shot;
        pane.send(msg::ApplyDamage, 30.f);
        s.frames(1);
    }
    EXPECT_FALSE(pane.getComponent<eng::Renderer>()->enabled());
    EXPECT_EQ(s.count("Broken glass"), 1u);
    s.seconds(5.5f);
    EXPECT_EQ(s.count("Glass pane"), 0u);
    EXPECT_EQ(s.count("Broken glass"), 0u);
}

TEST(PropFilesTest, TheTeleporterSendsABodyToItsExit) {
    WorldScene s;
    place(s, "world/teleporter", {10, 0, 0});
    // At 4 units a second the crate would need 4.5 s to get from z -3 to z 15 by itself, so the z
    // check below looks for the jump to the exit.
    eng::SceneObject& crate = s.ball("Crate", {10, 1, -3}, {0, 0, 4});
    s.frames(60, kStepFrame);
    EXPECT_NEAR(crate.transform().position().x, 10, 0.5f);
    EXPECT_GT(crate.transform().position().z, 15);
}

TEST(PropFilesTest, TheSkullIsGoneOnceThePlayerWalksIntoIt) {
    WorldScene s;
    place(s, "world/skull", {0, 1, 5});
    s.frames(1, kStepFrame);
    EXPECT_EQ(s.count("Skull"), 1u);
    s.player->transform().setPosition({0, 1.02f, 5});
    s.frames(1, kStepFrame);
    EXPECT_EQ(s.count("Skull"), 0u);
    EXPECT_EQ(s.oneShots().size(), 1u);
}

TEST(PropFilesTest, AHardHitBreaksTheHighHedgeAndHandsTheLowOneToPhysics) {
    WorldScene s;
    place(s, "world/hedge-high", {-5, 0, 5});
    eng::SceneObject& low = place(s, "world/hedge-low", {5, 0, 5});
    s.frames(1, kStepFrame);
    s.ball("Car", {-5, 1, 3}, {0, 0, 3});
    s.ball("Car", {5, 0.4f, 3}, {0, 0, 3});
    s.seconds(2, kStepFrame);
    EXPECT_EQ(s.count("Hedge high"), 0u);
    EXPECT_EQ(s.count("Hedge high broken"), 1u);
    EXPECT_NE(low.getComponent<eng::RigidBody>(), nullptr);
}

}  // namespace
