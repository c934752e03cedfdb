// Doors opened with the use key from their trigger volume, and glass panes
// that shatter on the sixth hit.
#include <gtest/gtest.h>

#include "engine/media/render.h"
#include "engine/media/state_controller.h"
#include "world/door_controller.h"
#include "world/glass_breaker.h"
#include "world_scene.h"

namespace {

using namespace world_test;

// A door whose swings take one second each way (states tagged "0" closed,
// "1" swinging, "2" open), its trigger volume two levels below it, and a
// crate with a body of its own standing by, out of the volume.
class DoorScene : public WorldScene {
public:
    // This is the controller on the door itself, not the one on the trigger volume; the tests read
    // their flags from it.
    DoorController* door = nullptr;
    eng::AnimationStateController* animator = nullptr;
    eng::SceneObject* trigger = nullptr;
    eng::SceneObject* crate = nullptr;

    DoorScene() {
        eng::SceneObject& d = engine.createObject("Door");
        d.transform().setPosition({0, 0, 5});
        animator = &d.addComponent<eng::AnimationStateController>();
        // The two resting states leave on a flag. The two swings have no condition and end by
        // themselves after their one second, so the cycle runs Closed, Opening, Open, Closing.
        // Both swings share the tag "1", so the tag alone can't tell which way the door is moving.
        animator->addState("Closed", 1, true, "0");
        animator->addState("Opening", 1, false, "1");
        animator->addState("Open", 1, true, "2");
        animator->addState("Closing", 1, false, "1");
        using T = eng::AnimationStateController::Test;
        animator->addTransition({"Closed", "Opening", {{"breakDoorForward", T::IsTrue}}});
        animator->addTransition({"Opening", "Open", {}, 1});
        animator->addTransition({"Open", "Closing", {{"closedDoor", T::IsTrue}}});
        animator->addTransition({"Closing", "Closed", {}, 1});
        door = &d.addComponent<DoorController>();
        door->doorBreak = eng::makeSound("DoorCreak", 0.5f);
        d.addComponent<eng::SoundEmitter>();
        eng::SceneObject& frame = engine.createObject("Frame", &d.transform());
        trigger = &box("Trigger", {0, 1, 4}, {4, 2, 2}, true, &frame.transform());
        // The volume carries a DoorController of its own, while the tests look at the door's, so
        // what happens in the volume has to reach the flags two levels up.
        trigger->addComponent<DoorController>();
        crate = &box("Crate", {10, 0.5f, 0});
        // Kinematic, so gravity doesn't pull it away and it stays where a test puts it, even in
        // the air at y 1.
        crate->addComponent<eng::RigidBody>().setKinematic(true);
    }

    void stepIn() { player->transform().setPosition({0, 1, 4}); }
    void stepOut() { player->transform().setPosition({0, 1, -30}); }
    // The key keeps this state from frame to frame until the next call, so holdE(true) lasts
    // through a whole swing.
    void holdE(bool held) { engine.input().setKey(eng::Key::E, held); }
    // Both flags are checked because they must be opposite: if they were ever equal, opening() and
    // closing() would both be false and the expectations would fail.
    bool opening() const { return door->breakDoorForward && !door->closedDoor; }
    bool closing() const { return door->closedDoor && !door->breakDoorForward; }
};

// E goes down once and is never released, so the one press first opens the door and later closes
// it. What the key does thus depends on the door's state, not on a fresh press.
TEST(DoorControllerTest, EHeldOpensAClosedDoorAtRestAndClosesItOnlyOnceOpenAtRest) {
    DoorScene s;
    s.frames(1, kStepFrame);
    EXPECT_TRUE(s.closing()) << "a door starts closed";
    s.stepIn();
    s.frames(10, kStepFrame);
    EXPECT_TRUE(s.closing()) << "standing in the trigger without E does nothing";

    s.holdE(true);
    s.frames(3, kStepFrame);
    // An assertion, since the loop below expects the door to be opening from its first round.
    ASSERT_TRUE(s.opening());
    // Held on through the swing: nothing changes until the open rest state.
    int frames = 0;
    // The cap of 200 frames ends the loop if the door never reaches the open rest state.
    while (!s.animator->hasTag("2") && frames < 200) {
        EXPECT_TRUE(s.opening()) << "at frame " << frames << " in " << s.animator->currentState().str();
        s.frames(1, kStepFrame);
        ++frames;
    }
    // The count starts after the three frames already run with E held, so the tolerance has to
    // cover the part of the swing they used up.
    EXPECT_NEAR(frames * kStepFrame, 1, 0.1f) << "the door swings open for a second";
    // The loop stops on the first frame seen in "2", with the flags still set to opening; the held
    // key takes effect one frame later.
    s.frames(1, kStepFrame);
    EXPECT_TRUE(s.closing()) << "open at rest, E closes it";
    s.frames(5, kStepFrame);
    EXPECT_TRUE(s.closing()) << "swinging shut, E changes nothing";
    // The state is compared by name because the tag "1" would also fit a door swinging open.
    EXPECT_EQ(s.animator->currentState(), eng::Name("Closing"));
}

TEST(DoorControllerTest, OnlyThePlayerOpensAndShowsTheHintLeavingKeepsItAnotherColliderClearsIt) {
    DoorScene s;
    // E is held while the crate is inside, so the closed door shows that the collider was refused,
    // not that the key was missing.
    s.holdE(true);
    s.frames(1, kStepFrame);
    s.crate->transform().setPosition({0, 1, 4});
    s.frames(5, kStepFrame);
    EXPECT_TRUE(s.closing()) << "a crate in the trigger opens nothing";
    EXPECT_FALSE(s.hud->ShowInfo);
    // The crate has to leave before the player enters, because a crate staying in the volume would
    // clear the hint expected next.
    s.crate->transform().setPosition({10, 0.5f, 0});

    // With E released, stepping in can show the hint without also opening the door.
    s.holdE(false);
    s.stepIn();
    s.frames(3, kStepFrame);
    EXPECT_TRUE(s.hud->ShowInfo) << "the player in the trigger shows the use hint";
    s.stepOut();
    s.frames(5, kStepFrame);
    EXPECT_TRUE(s.hud->ShowInfo) << "leaving the trigger keeps the hint";
    s.crate->transform().setPosition({0, 1, 4});
    s.frames(3, kStepFrame);
    EXPECT_FALSE(s.hud->ShowInfo) << "another collider staying in the trigger clears it";
}

TEST(DoorControllerTest, DoorSoundPlaysTheClipOnceAtATimeAndStopsAfterItsLength) {
    DoorScene s;
    s.frames(1);
    auto* emitter = s.door->object().getComponent<eng::SoundEmitter>();
    // The first call goes by message name and the second directly. Both reach the same method, and
    // the second finds the clip still playing, so the count stays at 1.
    s.door->object().send("DoorSound");
    s.door->DoorSound();
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_EQ(emitter->playCount(), 1) << "not again while it plays";
    EXPECT_EQ(emitter->clip, s.door->doorBreak);
    s.frames(2);  // 0.5 s
    EXPECT_FALSE(emitter->isPlaying());
    // Once the clip has ended, the same call plays it again, so the guard depends on the emitter
    // playing and is not a one-time latch.
    s.door->DoorSound();
    EXPECT_EQ(emitter->playCount(), 2);
}

// A pane of glass 2 x 3 at (0, 1.5, 5), scaled, turned, with one break sound.
class GlassScene : public WorldScene {
public:
    eng::SceneObject* pane = nullptr;
    glassBreaker* glass = nullptr;

    GlassScene() {
        // The box is made with unit size and gets its real size from the scale below, so the
        // shards can be checked for taking over an uneven scale and a turn.
        pane = &box("Pane", {0, 1.5f, 5}, {1, 1, 1});
        pane->setTag(tag::Glass);
        pane->transform().setLocalScale({2, 3, 0.1f});
        pane->transform().setEulerAngles({0, 30, 0});
        pane->addComponent<eng::Renderer>();
        glass = &pane->addComponent<glassBreaker>();
        glass->brokenGlass = marker("Shards");
        glass->breakSounds = {eng::makeSound("GlassBreak", 1)};
        // One frame runs here so that the components have started before a test hits the pane.
        frames(1);
    }
    void shoot() { pane->send(msg::ApplyDamage, 35.f, eng::Reach::Upward); }
    // A ball thrown at the pane from the front.
    void throwAt() {
        // The ball starts 2 units in front of the pane at 10 units a second, so it arrives after
        // about 0.2 s, within the frames run below.
        ball("Stone", {0, 1.5f, 3}, {0, 0, 10});
        frames(15, kStepFrame);
    }
};

TEST(GlassBreakerTest, TheSixthHitShattersThePaneAndLaterHitsDoNothing) {
    GlassScene s;
    for (int i = 0; i < 5; ++i) s.shoot();
    // Health 0 is not yet broken: the pane gives way on the hit after it, here the thrown ball.
    EXPECT_EQ(s.glass->health, 0);
    EXPECT_EQ(s.count("Shards"), 0u) << "at 0 the pane still holds";
    s.throwAt();  // a collision counts as a hit
    ASSERT_EQ(s.count("Shards"), 1u);

    EXPECT_FALSE(s.pane->getComponent<eng::Renderer>()->enabled());
    EXPECT_FALSE(s.pane->getComponent<eng::BoxCollider>()->enabled());
    eng::SceneObject& shards = *s.find("Shards");
    // As a child of the pane, the copy must still match it in world space, which is why the checks
    // below use world position, rotation and scale.
    EXPECT_EQ(shards.transform().parent(), &s.pane->transform()) << "the copy goes with the pane";
    const eng::Vec3 at = shards.transform().position();
    EXPECT_NEAR(eng::distance(at, s.pane->transform().position()), 0, 1e-5f);
    EXPECT_NEAR(eng::angle(shards.transform().rotation(), s.pane->transform().rotation()), 0, 0.01f);
    const eng::Vec3 scale = shards.transform().worldScale();
    EXPECT_NEAR(scale.x, 2, 1e-5f);
    EXPECT_NEAR(scale.y, 3, 1e-5f);
    EXPECT_NEAR(scale.z, 0.1f, 1e-5f);
    // The scene put no emitter on the pane, so finding one shows that the glass breaker supplied
    // it.
    auto* sound = s.pane->getComponent<eng::SoundEmitter>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->spatialBlend, 0.9f);
    EXPECT_EQ(sound->clip->name, "GlassBreak");

    // The pane's collider is off by now, but a damage message still arrives, so the glass breaker
    // itself has to ignore it.
    s.shoot();
    s.throwAt();
    EXPECT_EQ(s.count("Shards"), 1u) << "a broken pane ignores hits";
    // A second break would show up as another emitter or a higher play count.
    EXPECT_EQ(s.pane->getComponents<eng::SoundEmitter>().size(), 1u);
    EXPECT_EQ(sound->playCount(), 1);

    // The frames of the throws since the break already count towards the five seconds. The pane
    // must outlast these 4.5 s on top of them, and the next half second carries it past the limit.
    s.seconds(4.5f);
    EXPECT_NE(s.find("Pane"), nullptr);
    s.seconds(0.5f);
    EXPECT_EQ(s.find("Pane"), nullptr) << "removed 5 s after breaking";
    EXPECT_EQ(s.find("Shards"), nullptr);
}

TEST(GlassBreakerTest, BreakitShattersThePaneOnTheNextFrame) {
    GlassScene s;
    // The flag breaks the pane at full health, without any hit, and is cleared again once it has
    // been acted on.
    s.glass->Breakit = true;
    s.frames(1);
    EXPECT_FALSE(s.glass->Breakit);
    EXPECT_EQ(s.count("Shards"), 1u);
}

}  // namespace
