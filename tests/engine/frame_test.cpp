// The frame order, activation, spawning and destruction, seen through the
// hooks a few recording components write.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/scene/engine.h"

using namespace eng;

namespace {

// Small recording components append their tag and hook name to one shared trace, and the tests
// compare that trace with the order they expect after building objects and running frames. A test
// usually sets up objects, clears the trace, runs a frame of known length and reads what was
// added, so each comparison covers one phase. Handles are held beside the trace to show when an
// object is really gone, as destruction is put off to the end of a frame. Other tests use
// components defined on the spot to check look-ups, spawning, physics step counts and faults
// thrown from hooks.
std::vector<std::string> trace;

class Recorder : public Component {
public:
    std::string tag;
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    void onCreate() override { trace.push_back(tag + ".create"); }
    void onEnable() override { trace.push_back(tag + ".enable"); }
    void onDisable() override { trace.push_back(tag + ".disable"); }
    void onFirstFrame() override { trace.push_back(tag + ".first"); }
    void onPhysicsStep() override { trace.push_back(tag + ".physics"); }
    // The entry is written before the action runs, so whatever the action causes shows up after
    // "A.frame" in the trace. The check is needed because calling an empty std::function throws.
    void onFrame() override {
        trace.push_back(tag + ".frame");
        if (onFrameAction) onFrameAction(*this);
    }
    void onAfterFrame() override { trace.push_back(tag + ".after"); }
    void onDestroy() override { trace.push_back(tag + ".destroy"); }
    std::function<void(Recorder&)> onFrameAction;
};

class FrameTest : public ::testing::Test {
protected:
    // The trace outlives each test, so entries left by an earlier one would break the comparisons
    // of the whole vector.
    void SetUp() override { trace.clear(); }
    Engine engine;
};

TEST_F(FrameTest, HooksRunInFrameOrderAndCreationOrder) {
    // With a step of 0.02 s, a frame of 0.02 s holds one step and a frame of 0.01 s holds half of
    // one.
    engine.time().fixedDeltaTime = 0.02f;
    auto& a = engine.createObject("a").addComponent<Recorder>("A");
    engine.createObject("b").addComponent<Recorder>("B");
    // Creation and enabling happen inside addComponent, object by object, before any frame has
    // run.
    EXPECT_EQ(trace, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
    trace.clear();

    // Within a frame the order goes by hook first and by object second: every "first", then every
    // "physics", and so on, not all of A and then all of B.
    engine.frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A.first", "B.first", "A.physics", "B.physics", "A.frame", "B.frame",
                                               "A.after", "B.after"}));
    trace.clear();
    // Half a physics step: no physics hooks this frame, one next frame.
    engine.frame(0.01f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.physics"), 0);
    // The trace is not cleared between the two short frames, so the count of 1 covers both: 0.01 s
    // is carried over and 0.01 s more completes the step.
    engine.frame(0.01f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.physics"), 1);
    (void)a;
}

// C is created and enabled at once, in the middle of A's frame hook, but gets no after-frame hook
// in that frame. Its first-frame hook opens the next one.
TEST_F(FrameTest, SpawnDuringFrameHookStartsNextFrameAndDelayedDestroyLandsAtFrameEnd) {
    auto& a = engine.createObject("a").addComponent<Recorder>("A");
    bool spawned = false;
    a.onFrameAction = [&](Recorder& self) {
        // The action runs again on every later frame, and without this guard each of them would
        // add another "c".
        if (spawned) return;
        spawned = true;
        self.engine().createObject("c").addComponent<Recorder>("C");
    };
    engine.frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"A.create", "A.enable", "A.first", "A.physics", "A.frame", "C.create",
                                               "C.enable", "A.after"}));
    trace.clear();
    engine.frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"C.first", "A.physics", "C.physics", "A.frame", "C.frame", "A.after",
                                               "C.after"}));

    // Destroyed after 0.05 s: keeps working until the frame in which the delay runs out.
    SceneObject* c = engine.findObject("c");
    // An assertion that stops the test, because the pointer is dereferenced right below.
    ASSERT_NE(c, nullptr);
    Handle<SceneObject> handle(c);
    // Frames of 0.02 s add up to 0.02, 0.04 and 0.06 s, so the delay of 0.05 s runs out in the
    // third frame. That frame still runs all of C's hooks before it disables and destroys it. The
    // raw pointer dangles from then on; only the handle may be asked.
    engine.destroy(*c, 0.05f);
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_TRUE(handle);
    trace.clear();
    engine.frame(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(trace, (std::vector<std::string>{"A.physics", "C.physics", "A.frame", "C.frame", "A.after", "C.after",
                                               "C.disable", "C.destroy"}));
}

TEST_F(FrameTest, ActivationDrivesEnableHooksAndLateCreation) {
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent.transform());
    // The parent is switched off before the component is added, so the child is inactive only
    // through its parent and its creation hook has to wait.
    parent.setActive(false);
    child.addComponent<Recorder>("C");
    EXPECT_TRUE(trace.empty()) << "no creation hook on an inactive object";
    engine.frame(0.02f);
    EXPECT_TRUE(trace.empty());

    // Switching the parent on runs the postponed creation and enable hooks inside this call; the
    // first-frame hook still waits for a frame.
    parent.setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"C.create", "C.enable"}));
    trace.clear();
    engine.frame(0.02f);
    EXPECT_EQ(trace.front(), "C.first");

    trace.clear();
    auto* rec = child.getComponent<Recorder>();
    rec->setEnabled(false);
    EXPECT_EQ(trace, (std::vector<std::string>{"C.disable"}));
    // The trace keeps its one entry on purpose: if the frame ran any hook of the disabled
    // component, the comparison below would fail.
    engine.frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"C.disable"})) << "no hooks while disabled";
}

TEST_F(FrameTest, ChildrenGoWithTheirParentAndHandlesEmpty) {
    auto& parent = engine.createObject("parent");
    auto& child = engine.createObject("child", &parent.transform());
    Handle<Recorder> rec(&child.addComponent<Recorder>("C"));
    Handle<SceneObject> childHandle(&child);
    // This only marks the parent. The child and its component are freed with it when the next
    // frame ends, which empties the handles to both.
    engine.destroy(parent);
    EXPECT_TRUE(childHandle) << "destruction waits for the end of the frame";
    engine.frame(0.02f);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(rec);
    // The arrow of an empty handle throws before the member is reached, so freed memory is never
    // read.
    EXPECT_THROW(rec->tag, EmptyHandle);
    EXPECT_EQ(engine.findObject("child"), nullptr);
}

TEST_F(FrameTest, ALookUpThatMustFindNamesTheObjectAndTheMissingClass) {
    struct Absent : Component {};
    auto& player = engine.createObject("Player");
    auto& rec = player.addComponent<Recorder>("P");
    EXPECT_EQ(&player.requireComponent<Recorder>(), &rec);
    EXPECT_EQ(player.getComponent<Absent>(), nullptr) << "the look-up that may miss";
    // The message matters as well as the type, so the exception is caught by hand. The class name
    // in it is bare, though Absent is local to this test.
    try {
        player.requireComponent<Absent>();
        ADD_FAILURE() << "a missing component was found";
    } catch (const MissingComponent& e) {
        EXPECT_STREQ(e.what(), "\"Player\" has no Absent");
    }
}

// Look-ups by class answer through a chain of bases, a second base and an
// interface that is no component, and the registry answers as they do.
struct Weapon : Component {};
struct Gun : Weapon {};
// Not derived from Component, so a look-up can reach it only through the class of a component that
// also inherits it.
struct Aimable {
    virtual ~Aimable() = default;
};
// The Aimable part of the object lies at another address than its Component part, so a look-up by
// Aimable must adjust the pointer and not merely reinterpret it.
struct Sight : Component, Aimable {};
struct Scope : Sight {};
struct Other : Component {};

TEST_F(FrameTest, LookUpsByClassFollowTheBasesOfTheClassEachComponentWasMadeAs) {
    auto& o = engine.createObject("Rifle");
    auto& other = o.addComponent<Other>();
    auto& gun = o.addComponent<Gun>();
    auto& scope = o.addComponent<Scope>();
    EXPECT_EQ(o.getComponent<Other>(), &other);
    EXPECT_EQ(o.getComponent<Weapon>(), &gun);
    EXPECT_EQ(o.getComponent<Gun>(), &gun);
    EXPECT_EQ(o.getComponent<Sight>(), &scope);
    // The static_cast makes the same adjustment the look-up has to make, which is why the two
    // pointers can be compared.
    EXPECT_EQ(o.getComponent<Aimable>(), static_cast<Aimable*>(&scope));
    EXPECT_EQ(o.getComponents<Component>().size(), 3u);
    EXPECT_EQ(o.getComponents<Weapon>(), std::vector<Weapon*>{&gun});
    // Asked twice, once from the bases and once from the table.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(classIsA(classIdOf<Scope>(), classIdOf<Sight>()));
        // The relation runs one way, from derived class to base, and classes on separate branches
        // such as Gun and Sight are unrelated.
        EXPECT_FALSE(classIsA(classIdOf<Sight>(), classIdOf<Scope>()));
        EXPECT_FALSE(classIsA(classIdOf<Gun>(), classIdOf<Sight>()));
        EXPECT_TRUE(classIsA(classIdOf<Gun>(), classIdOf<Component>()));
    }
    ComponentRegistry registry;
    registry.add<Scope>("Scope");
    // The registry answers from the registered class alone; no Scope is created here.
    EXPECT_TRUE(registry.find("Scope")->isA<Sight>());
    EXPECT_FALSE(registry.find("Scope")->isA<Weapon>());
}

TEST_F(FrameTest, ParentAndChildDueInTheSameFrameAreFreedOnce) {
    // Both orders: the child's removal due before its parent's, and after.
    for (bool childFirst : {true, false}) {
        auto& parent = engine.createObject("parent");
        auto& child = engine.createObject("child", &parent.transform());
        engine.createObject("grandchild", &child.transform()).addComponent<Recorder>("G");
        // Whichever call comes first, both removals are due when the frame below ends, and the
        // grandchild sits under both of them.
        if (childFirst) engine.destroy(child);
        engine.destroy(parent);
        if (!childFirst) engine.destroy(child);
        trace.clear();
        engine.frame(0.02f);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "G.destroy"), 1);
        EXPECT_EQ(engine.findObject("child"), nullptr);
        // Nothing may be left over, also because the second round looks up the same name "child"
        // again.
        EXPECT_EQ(engine.allObjects().size(), 0u);
    }
}

TEST_F(FrameTest, SpawnBuildsWholeHierarchyBeforeHooksAndPlacesIt) {
    struct Linker : Component {
        Handle<SceneObject> muzzle;
        bool sawMuzzle = false;
        // Records whether the handle was already filled in when the hook ran.
        void onCreate() override { sawMuzzle = static_cast<bool>(muzzle); }
    };
    Template gun("Gun", [](Engine& e) -> SceneObject& {
        auto& root = e.createObject("Gun");
        auto& muzzle = e.createObject("Muzzle", &root.transform());
        muzzle.transform().setLocalPosition({0, 0, 1});
        // The handle is assigned after addComponent returns. Were the creation hook to run inside
        // addComponent, as it does outside a spawn, it would still find the handle empty.
        root.addComponent<Linker>().muzzle = &muzzle;
        return root;
    });
    // The muzzle's local offset (0, 0, 1) is turned by the yaw of 90 degrees to (1, 0, 0), and
    // with the spawn position (5, 0, 0) that gives the x of 6 checked below.
    auto& a = engine.spawn(gun, {5, 0, 0}, Quat::euler(0, 90, 0));
    auto& b = engine.spawn(gun, {0, 0, 0}, Quat::identity());
    auto* la = a.getComponent<Linker>();
    auto* lb = b.getComponent<Linker>();
    EXPECT_TRUE(la->sawMuzzle);
    EXPECT_NE(la->muzzle.get(), lb->muzzle.get()) << "each copy points into itself";
    Vec3 p = la->muzzle->transform().position();
    EXPECT_NEAR(p.x, 6, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
}

TEST_F(FrameTest, TimeScaleScalesDeltaAndStopsPhysics) {
    auto& a = engine.createObject("a").addComponent<Recorder>("A");
    (void)a;
    engine.time().timeScale = 0.5f;
    engine.frame(0.1f);
    EXPECT_FLOAT_EQ(engine.time().deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 0.1f);
    // At scale 0 no time passes for physics, but the frame hooks still run once per frame.
    engine.time().timeScale = 0;
    trace.clear();
    engine.frame(0.1f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.physics"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.frame"), 1);
}

// However large the scaled time of a frame, it runs at most the capped
// physics steps and drops the rest: the next frame at scale 1 steps as usual.
TEST_F(FrameTest, AHugeTimeScaleRunsTheCappedStepsAndDropsTheRest) {
    engine.createObject("a").addComponent<Recorder>("A");
    // Runs one frame of 1/60 s at the given scale and returns the physics steps it took. Time
    // carried from one call to the next counts, so the order of the calls below matters.
    auto stepsOfAFrame = [&](float scale) {
        engine.time().timeScale = scale;
        trace.clear();
        engine.frame(1.f / 60);
        return std::count(trace.begin(), trace.end(), "A.physics");
    };
    EXPECT_EQ(stepsOfAFrame(1e6f), kMaxPhysicsStepsPerFrame);
    EXPECT_EQ(stepsOfAFrame(1.f), 0) << "the carried time was dropped";
    // Infinite time has to be dropped as well; if it were carried, every later frame would run
    // into the cap.
    EXPECT_EQ(stepsOfAFrame(std::numeric_limits<float>::infinity()), kMaxPhysicsStepsPerFrame);
    EXPECT_EQ(stepsOfAFrame(1.f), 0);
    // One frame of 1/60 s is shorter than a step, so the first after the drop takes none, and the
    // second completes one with the carried time.
    EXPECT_EQ(stepsOfAFrame(1.f), 1);
    // The largest time scale the console takes still fits in one 1/60 s frame.
    EXPECT_LT(stepsOfAFrame(kMaxTimeScale), kMaxPhysicsStepsPerFrame);
}

TEST_F(FrameTest, ThrowingComponentIsLoggedAndNextOneStillRuns) {
    struct Thrower : Component {
        void onFrame() override { throw std::runtime_error("boom"); }
    };
    // The faulty object is created first, so its hook runs before G's and the exception has to be
    // stopped at the component that threw it.
    engine.createObject("bad").addComponent<Thrower>();
    engine.createObject("good").addComponent<Recorder>("G");
    engine.frame(0.02f);
    EXPECT_TRUE(engine.log().contains("Fault in Thrower.onFrame: boom"));
    EXPECT_NE(std::find(trace.begin(), trace.end(), "G.frame"), trace.end());

    struct EmptyUser : Component {
        Handle<SceneObject> target;
        // The target is never set, so the arrow throws and the fault is logged like any other
        // exception.
        void onFrame() override { target->setActive(false); }
    };
    engine.createObject("user").addComponent<EmptyUser>();
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_TRUE(engine.log().contains("Fault in EmptyUser.onFrame: empty reference to SceneObject"));
}

TEST_F(FrameTest, WorldPoseComposesThroughHierarchy) {
    auto& root = engine.createObject("root");
    auto& child = engine.createObject("child", &root.transform());
    root.transform().setPosition({1, 0, 0});
    root.transform().setRotation(Quat::euler(0, 90, 0));
    // The parent's yaw turns (0, 0, 2) into (2, 0, 0), and its position adds (1, 0, 0), which
    // gives x = 3.
    child.transform().setLocalPosition({0, 0, 2});
    Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    // Keeping the world pose means the local pose is rewritten: without a parent it has to hold x
    // = 3 itself.
    child.transform().setParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 3, 1e-5) << "reparenting keeps the world pose";
    EXPECT_EQ(root.transform().find("child"), nullptr);
}

}  // namespace
