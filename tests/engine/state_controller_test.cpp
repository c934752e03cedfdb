// The animation state controller: transitions on parameters, triggers that
// are consumed, exit times, events at a time of a state, speed.
#include <gtest/gtest.h>

#include "engine/media/state_controller.h"
#include "engine/scene/engine.h"

using namespace eng;
using Cond = AnimationStateController::Test;

namespace {

// Receives the controller's event by name through its answer table, so the name there must match
// the one in the "Attack" state.
struct BlowCounter : Component {
    int blows = 0;
    void ToHitPlayerCheck() { ++blows; }
    static void answers(AnswerTable& t) { t.on<&BlowCounter::ToHitPlayerCheck>("ToHitPlayerCheck"); }
};

class StateControllerTest : public ::testing::Test {
protected:
    StateControllerTest() {
        auto& o = engine.createObject("zombie");
        blows = &o.addComponent<BlowCounter>();
        ac = &o.addComponent<AnimationStateController>();
        ac->addState("Idle", 1, true, "idle");
        ac->addState("Run", 0.8f, true, "move");
        // Adding a state returns it, which lets the event be attached in place; 0.5 is halfway
        // through the 1 s state.
        ac->addState("Attack", 1, false, "attack").events.push_back({0.5f, "ToHitPlayerCheck"});
        ac->addState("Hit", 0.4f);
        ac->addTransition({"Idle", "Run", {{"run", Cond::IsTrue}}});
        ac->addTransition({"Run", "Idle", {{"run", Cond::IsFalse}}});
        // An empty source name makes the transition open from whichever state is current.
        ac->addTransition({"", "Attack", {{"Attack", Cond::IsTrue}}});
        ac->addTransition({"Attack", "Idle", {{"Attack", Cond::IsFalse}}, 1.f});
        ac->addTransition({"", "Hit", {{"hit", Cond::Trigger}}});
        ac->addTransition({"Hit", "Idle", {}, 1.f});
        engine.frame(0.02f);
    }
    Engine engine;
    // The engine owns both components; these pointers are filled in the constructor and hold as
    // long as the object lives.
    BlowCounter* blows;
    AnimationStateController* ac;
};

TEST_F(StateControllerTest, BoolParametersMoveBetweenStates) {
    EXPECT_EQ(ac->currentState(), Name("Idle"));
    ac->setBool("run", true);
    // Setting a parameter does not switch the state by itself; the next frame does.
    engine.frame(0.02f);
    EXPECT_EQ(ac->currentTag(), Name("move"));
    ac->setBool("run", false);
    engine.frame(0.02f);
    EXPECT_TRUE(ac->isInState("Idle"));
}

TEST_F(StateControllerTest, TriggerIsConsumedByTheTransitionItFires) {
    ac->setTrigger("hit");
    engine.frame(0.02f);
    EXPECT_TRUE(ac->isInState("Hit"));
    // A trigger left set would lead straight back into "Hit", since that transition is open from
    // every state.
    EXPECT_FALSE(ac->triggerSet("hit"));
    engine.run(0.5f, 0.02f);
    EXPECT_TRUE(ac->isInState("Idle")) << "leaves at its exit time with no conditions";
}

TEST_F(StateControllerTest, EventFiresOnceAtItsTimeAndExitTimeHoldsTheState) {
    ac->setBool("Attack", true);
    engine.frame(0.02f);
    ASSERT_TRUE(ac->isInState("Attack"));
    // 0.46 s stays short of the event at 0.5, and the next 0.04 s reaches it. "Attack" remains
    // true meanwhile, so the open transition must not restart the state it is already in.
    engine.run(0.46f, 0.02f);
    EXPECT_EQ(blows->blows, 0);
    engine.run(0.04f, 0.02f);
    EXPECT_EQ(blows->blows, 1);
    ac->setBool("Attack", false);
    // Progress is now about 0.8, below the exit time of 1; another 0.3 s passes it.
    engine.run(0.3f, 0.02f);
    EXPECT_TRUE(ac->isInState("Attack")) << "exit time 1 not reached";
    engine.run(0.3f, 0.02f);
    EXPECT_TRUE(ac->isInState("Idle"));
    EXPECT_EQ(blows->blows, 1);
}

TEST_F(StateControllerTest, SpeedScalesProgressAndPlayJumps) {
    ac->play("Attack");
    ac->speed = 0.2f;
    engine.run(1.f, 0.02f);
    // 1 s at speed 0.2 on a 1 s state is 0.2. The bool "Attack" was never set, yet the exit time
    // keeps the state from leaving.
    EXPECT_NEAR(ac->normalizedTime(), 0.2f, 1e-3f);
    ac->play("Nope");
    EXPECT_TRUE(engine.log().contains("AnimationStateController on \"zombie\" has no state \"Nope\""));
    EXPECT_TRUE(ac->isInState("Attack"));
}

}  // namespace
