// Timed routines: first step at once, the waits, stopping and hosting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/scheduler.h"

using namespace eng;

namespace {

// Each routine and the frame hook append to one list, so a test can read from it both what ran and
// in which order.
class Worker : public Component {
public:
    std::vector<std::string> steps;

    Routine waitSeconds(float s) {
        steps.push_back("begin");
        co_await seconds(s);
        steps.push_back("end");
    }
    Routine everyFrame() {
        // The loop has no end of its own; the routine lasts until whoever runs it drops it.
        for (int i = 0;; ++i) {
            steps.push_back("tick" + std::to_string(i));
            co_await nextFrame();
        }
    }
    Routine physics() {
        co_await physicsStep();
        // The frame count is read after the wait, so it tells in which frame the physics step took
        // place.
        steps.push_back("physics@" + std::to_string(engine().time().frameCount));
    }
    Routine endOfFrameWait() {
        co_await endOfFrame();
        steps.push_back("eof");
    }
    Routine child() {
        co_await seconds(0.1f);
        steps.push_back("child done");
    }
    Routine parent() {
        steps.push_back("parent start");
        // Awaiting starts the child and suspends the parent until the child has finished.
        co_await child();
        steps.push_back("parent resumed");
    }
    Routine Reload() {
        steps.push_back("reload");
        co_await seconds(1);
        steps.push_back("reloaded");
    }
    Routine faulty() {
        // Waiting one frame first moves the throw out of the starting call and into a later frame,
        // where the engine is the one resuming the routine.
        co_await nextFrame();
        throw std::runtime_error("bad step");
    }
    // The mark shows on which side of the frame hook a wait ended.
    void onFrame() override { steps.push_back("frame"); }

    // This entry is what lets a test start the routine by the text "Reload"; the other routines
    // are started from their member functions.
    static void answers(AnswerTable& t) { t.on<&Worker::Reload>("Reload"); }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the engine has to stand before the worker
    // it creates.
    Engine engine;
    Worker& worker = engine.createObject("worker").addComponent<Worker>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndScaledWaitEndsOnTime) {
    worker.startRoutine(worker.waitSeconds(0.1f));
    // No frame has run yet, so "begin" can only come from the start call itself.
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"begin"}));
    worker.steps.clear();
    for (int i = 0; i < 4; ++i) engine.frame(0.02f);
    // Four frames of 0.02 s leave four "frame" marks and nothing else; the fifth reaches 0.10 s
    // and adds "end" behind its own mark.
    EXPECT_TRUE(worker.steps.size() == 4 && worker.steps.back() == "frame") << "not yet due at 0.08 s";
    engine.frame(0.02f);  // 0.10 s
    EXPECT_EQ(worker.steps.back(), "end");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesSecondsButNotFrames) {
    worker.startRoutine(worker.waitSeconds(0.05f));
    engine.time().timeScale = 0;
    // A hundred frames are 2 s of real time, far beyond the 0.05 s wait, yet at scale 0 no game
    // time passes.
    for (int i = 0; i < 100; ++i) engine.frame(0.02f);
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "end"), 0);
    engine.time().timeScale = 1;
    engine.frame(0.06f);
    EXPECT_EQ(worker.steps.back(), "end");

    worker.steps.clear();
    engine.time().timeScale = 0;
    worker.startRoutine(worker.everyFrame());
    engine.frame(0.02f);
    // The first tick comes from the start call; the second follows the frame hook, even though
    // game time stands still.
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"tick0", "frame", "tick1"}));
}

TEST_F(RoutineTest, SecondsZeroWaitsOneFrame) {
    worker.startRoutine(worker.waitSeconds(0));
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"begin"}));
    engine.frame(0.02f);
    // A wait of zero still suspends: the end comes in the next frame, after its hook, and not
    // inside the start call.
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"begin", "frame", "end"}));
}

TEST_F(RoutineTest, OneFrameWaitBegunDuringAFrameEndsInTheNextFrame) {
    // Starts the worker's routine from inside a frame hook, once only, so that the count of "end"
    // belongs to a single routine.
    struct Starter : Component {
        Worker* worker = nullptr;
        bool started = false;
        void onFrame() override {
            if (started) return;
            started = true;
            worker->startRoutine(worker->waitSeconds(0));
        }
    };
    engine.frame(0.02f);
    worker.steps.clear();
    engine.createObject("starter").addComponent<Starter>().worker = &worker;
    engine.frame(0.02f);  // the starter's first frame: it starts the routine from its frame hook
    // The wait began while this frame was under way and, being one frame long, must not be used up
    // by the rest of the same frame.
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "end"), 0);
    engine.frame(0.02f);
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "end"), 1);
}

TEST_F(RoutineTest, PhysicsAndEndOfFrameWaits) {
    // One frame of 0.01 s is half a physics step, so the next one completes the 0.02 s.
    engine.frame(0.01f);  // first-frame hook out of the way; no physics step this frame
    worker.steps.clear();
    worker.startRoutine(worker.physics());
    worker.startRoutine(worker.endOfFrameWait());
    engine.frame(0.01f);  // the 0.02 s step happens in this frame
    // Both frames are counted by the time the step runs, hence 2. The order shows physics before
    // the frame hook and the end-of-frame wait after it.
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"physics@2", "frame", "eof"}));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
    worker.startRoutine("Reload");
    // The second argument is the name the routine is stopped by, here different from the one being
    // stopped.
    worker.startRoutine(worker.waitSeconds(0.5f), "other");
    worker.stopRoutine("Reload");
    // Two seconds outlast both waits, 1 s and 0.5 s, so a missing "reloaded" means stopped and not
    // merely late.
    engine.run(2.f, 0.1f);
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "reloaded"), 0);
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "end"), 1);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesDisablingDoesNot) {
    worker.startRoutine(worker.waitSeconds(0.1f), "a");
    worker.setEnabled(false);
    engine.run(0.2f, 0.02f);
    // The run goes on for about 0.1 s after the wait ends, and "end" stays last because a disabled
    // worker gets no frame hook.
    EXPECT_EQ(worker.steps.back(), "end") << "a disabled component keeps its routines";

    worker.setEnabled(true);
    worker.startRoutine(worker.waitSeconds(0.1f));
    // Switching off and on again within the same frame is enough: the routine is dropped at once
    // and does not come back with the object.
    worker.object().setActive(false);
    worker.object().setActive(true);
    worker.steps.clear();
    engine.run(0.3f, 0.02f);
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "end"), 0);
}

TEST_F(RoutineTest, RoutineHostedOnAnotherComponentFollowsBothLifetimes) {
    auto& hostObject = engine.createObject("host");
    auto& host = hostObject.addComponent<Worker>();
    // Worker's member, hosted on `host`: deactivating the worker's object does not stop it...
    host.startRoutine(worker.waitSeconds(0.1f));
    // With its object inactive the worker adds no "frame" marks, so "end" stays the last step.
    worker.object().setActive(false);
    engine.run(0.2f, 0.02f);
    EXPECT_EQ(worker.steps.back(), "end");
    // ...deactivating the host does, and so does destroying the member's component.
    worker.object().setActive(true);
    worker.steps.clear();
    host.startRoutine(worker.waitSeconds(0.1f));
    hostObject.setActive(false);
    engine.run(0.2f, 0.02f);
    EXPECT_EQ(std::count(worker.steps.begin(), worker.steps.end(), "end"), 0);

    hostObject.setActive(true);
    host.startRoutine(worker.waitSeconds(0.1f));
    // The routine writes to the destroyed worker's list, so it must be dropped with that worker
    // although its host lives on. An empty log shows that no fault was reported.
    engine.destroy(worker);
    engine.run(0.3f, 0.02f);
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    worker.startRoutine(worker.parent());
    EXPECT_EQ(worker.steps, (std::vector<std::string>{"parent start"}));
    engine.run(0.2f, 0.02f);
    auto child = std::find(worker.steps.begin(), worker.steps.end(), "child done");
    // Must be fatal, since the next line reads the entry after the one found.
    ASSERT_NE(child, worker.steps.end());
    // No "frame" mark may stand between the two, so the parent resumes in the same frame in which
    // the child ends.
    EXPECT_EQ(*(child + 1), "parent resumed") << "the parent goes on right after the child";
}

TEST_F(RoutineTest, FaultInRoutineIsLoggedAndEndsIt) {
    worker.startRoutine(worker.faulty(), "faulty");
    engine.frame(0.02f);
    engine.frame(0.02f);
    // The logged name joins the component's type with the name given at the start.
    EXPECT_TRUE(engine.log().contains("Fault in Worker.faulty: bad step"));
}

TEST_F(RoutineTest, DelayedAndRepeatingCalls) {
    struct Caller : Component {
        int calls = 0;
        void Tick() { ++calls; }
        static void answers(AnswerTable& t) { t.on<&Caller::Tick>("Tick"); }
    };
    auto& c = engine.createObject("c").addComponent<Caller>();
    c.callRepeating("Tick", 0.1f, 0.1f);
    c.object().setActive(false);  // delayed calls run on inactive objects
    engine.run(0.35f, 0.05f);
    // The first call is due at 0.1 s and the others 0.1 s apart, so 0.35 s holds those at 0.1, 0.2
    // and 0.3.
    EXPECT_EQ(c.calls, 3);
    c.cancelCall("Tick");
    // Half a second would bring about five more calls if the repeat were still alive.
    engine.run(0.5f, 0.05f);
    EXPECT_EQ(c.calls, 3);
    EXPECT_FALSE(c.hasPendingCall("Tick"));
}

// Routines on game seconds and delayed calls share one queue: what is due
// runs in due order, whichever kind it is, and cancelled calls never run.
TEST_F(RoutineTest, DueRoutinesAndCallsRunInDueOrderAndCancelledCallsDoNot) {
    struct Mixed : Component {
        std::vector<std::string> order;
        // The tag is taken by value because a coroutine keeps its own copy of such a parameter; a
        // reference to the caller's temporary would dangle after the first wait.
        Routine wait(float s, std::string tag) {
            co_await seconds(s);
            order.push_back(tag);
        }
        void Early() { order.push_back("call 0.1"); }
        void Late() { order.push_back("call 0.3"); }
        void Never() { order.push_back("cancelled"); }
        static void answers(AnswerTable& t) {
            t.on<&Mixed::Early>("Early");
            t.on<&Mixed::Late>("Late");
            t.on<&Mixed::Never>("Never");
        }
    };
    auto& m = engine.createObject("m").addComponent<Mixed>();
    // Waits are queued as 0.3, 0.2, 0.15, 0.1, 0.4, so running them in the order of queuing would
    // fail the check below.
    m.callLater("Late", 0.3f);
    m.startRoutine(m.wait(0.2f, "routine 0.2"));
    m.callLater("Never", 0.15f);
    m.callLater("Early", 0.1f);
    m.startRoutine(m.wait(0.4f, "routine 0.4"));
    m.cancelCall("Never");
    EXPECT_TRUE(m.hasPendingCall("Late"));
    EXPECT_FALSE(m.hasPendingCall("Never"));
    // One frame of half a second: all are due in it.
    engine.frame(0.5f);
    EXPECT_EQ(m.order, (std::vector<std::string>{"call 0.1", "routine 0.2", "call 0.3", "routine 0.4"}));
    // A call that has run no longer counts as pending.
    EXPECT_FALSE(m.hasPendingCall("Late"));
}

// A call that calls itself again at once cannot hang a frame: the frame
// stops at its share, logs once, and the chain goes on in the next.
TEST_F(RoutineTest, ARunawayChainOfZeroDelayCallsIsCutAtTheFramesShare) {
    struct Runaway : Component {
        int calls = 0;
        // Each call queues the next with no delay, so it is due again in the same frame and the
        // chain would never run dry.
        void Again() {
            ++calls;
            callLater("Again", 0);
        }
        static void answers(AnswerTable& t) { t.on<&Runaway::Again>("Again"); }
    };
    auto& r = engine.createObject("r").addComponent<Runaway>();
    r.callLater("Again", 0);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(r.calls, Scheduler::kMaxDuePerFrame);
    const std::vector<std::string> line{
        "More than 100000 routines and delayed calls due in one frame: the rest wait for the next"};
    EXPECT_EQ(engine.log().lines(), line);
    engine.frame(1.f / 60.f);
    // The call left over from the first frame starts the second one, which again spends its full
    // share.
    EXPECT_EQ(r.calls, 2 * Scheduler::kMaxDuePerFrame);
    EXPECT_EQ(engine.log().lines().size(), 2u) << "one line per frame cut short";
    // Without a name this drops the pending call, which ends the chain; the count then stays where
    // it was.
    r.cancelCall();
    engine.frame(1.f / 60.f);
    EXPECT_EQ(r.calls, 2 * Scheduler::kMaxDuePerFrame);
}

}  // namespace
