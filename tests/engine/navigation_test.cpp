// Navigation agents walking a mesh built from a small scene, through frames.
#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine_scene.h"

namespace eng {
namespace {

// Builds navigation meshes from boxes and small meshes, sets agents walking on them and checks
// where they stand as simulated time passes. The usual order is ground, build, agent, destination
// and then run(), which advances the engine one frame at a time; some tests change that order on
// purpose. Arrival is checked on the floor plane with a small tolerance, while an agent that must
// not move is often compared exactly. The last two tests set up engines of their own, because they
// load scenes by number and compare the whole log.
constexpr float kDt = 1.f / 60.f;

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct NavigationScene : engine_test::EngineScene {
    NavigationScene() : EngineScene(kDt) {}
    Navigation& navigation = engine.part<eng::Navigation>();

    // A 30 x 30 floor whose top is at y = 0.
    void groundBox() { box("Ground", {0, -0.5f, 0}, {30, 1, 30}).addComponent<NavigationSurface>(); }
    // The same floor as a two-triangle mesh, its front up or down.
    void groundMesh(bool frontUp) {
        SceneObject& o = engine.createObject("Ground");
        // The order of the corners decides the front. For 0, 2, 1 the edges from corner 0 are (30,
        // 0, 30) and (30, 0, 0), and their cross product is (0, 900, 0), which points up; 0, 1, 2
        // gives (0, -900, 0).
        std::vector<int> tris = frontUp ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
        o.addComponent<MeshCollider>().setMesh({{-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}}, tris);
        o.addComponent<NavigationSurface>();
    }
    NavigationAgent& agent(Vec3 at) {
        SceneObject& o = engine.createObject("Agent");
        o.transform().setPosition(at);
        return o.addComponent<NavigationAgent>();
    }
    Vec3 at(const NavigationAgent& a) { return a.transform().position(); }

    // Frames as the engine runs them (its own navigation steps in each);
    // returns the agent's position after each.
    std::vector<Vec3> run(float seconds, const NavigationAgent* traced = nullptr) {
        std::vector<Vec3> trace;
        // Rounds because the quotient can land just under a whole number, where a plain cast would
        // lose a frame. run(0.5f) is 30 frames and run(kDt) is one.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kDt)); i < n; ++i) {
            frames(1);
            if (traced) trace.push_back(at(*traced));
        }
        return trace;
    }
};

// --- Reaching a destination on open ground -------------------------------------------

enum class Ground { Box, MeshFrontUp };
struct ArrivalCase {
    const char* name;
    Ground ground;
    float stoppingDistance;
    friend void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }
};

struct Arrival : NavigationScene, ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, ReachesTheDestinationAndStopsWithinTheStoppingDistance) {
    const ArrivalCase& c = GetParam();
    if (c.ground == Ground::Box) groundBox();
    else groundMesh(true);
    // Added before the build: it joins the crowd when the mesh is made.
    NavigationAgent& a = agent({-5, 0, -5});
    a.setStoppingDistance(c.stoppingDistance);
    ASSERT_TRUE(navigation.build());
    const Vec3 goal{6, 0, 4};
    ASSERT_TRUE(a.setDestination(goal));
    EXPECT_TRUE(a.hasPath());
    // The way is open, so the path is the straight line: 11 by 9 gives about 14.2.
    EXPECT_NEAR(a.remainingDistance(), flatDistance({-5, 0, -5}, goal), 0.3f);

    run(1.f);
    EXPECT_LE(flatDistance(at(a), {-5, 0, -5}), a.speed() * 1.f + 0.01f) << "faster than its speed";
    EXPECT_GT(a.velocity().length(), 1.f);

    run(7.f);
    const float d = flatDistance(at(a), goal);
    // With a stopping distance of 1.5 the agent must end between 1.4 and 1.56 from the goal. With
    // 0 the upper bound alone is checked, since a distance cannot be below zero.
    EXPECT_LE(d, c.stoppingDistance + 0.06f);
    if (c.stoppingDistance > 0) {
        EXPECT_GT(d, c.stoppingDistance - 0.1f) << "it should stop at the distance, not walk on";
    }
    EXPECT_NEAR(at(a).y, 0.f, 0.02f) << "its feet stand on the floor";
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.f);
    EXPECT_EQ(a.velocity(), Vec3{});
    const Vec3 rest = at(a);
    run(1.f);
    EXPECT_EQ(at(a), rest);
}

// GoogleTest accepts only letters, digits and underscores in these names, so a new case needs a
// name without spaces.
INSTANTIATE_TEST_SUITE_P(Navigation, Arrival,
                         ::testing::Values(ArrivalCase{"BoxFloorToThePoint", Ground::Box, 0.f},
                                           ArrivalCase{"BoxFloorStoppingShort", Ground::Box, 1.5f},
                                           ArrivalCase{"MeshFloor", Ground::MeshFrontUp, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationScene, AFloorMeshFacingDownIsNotGround) {
    groundMesh(false);
    EXPECT_FALSE(navigation.build());
    NavigationAgent& a = agent({0, 0, 0});
    EXPECT_FALSE(a.setDestination({5, 0, 5}));
    run(1.f);
    EXPECT_EQ(at(a), (Vec3{0, 0, 0}));
}

TEST_F(NavigationScene, ADestinationOffTheMeshIsRefusedAndTheAgentStays) {
    groundBox();
    ASSERT_TRUE(navigation.build());
    NavigationAgent& a = agent({0, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    run(0.5f);
    // The refusal also drops the path the agent was already walking, so it stops where it is
    // instead of going on to the earlier destination.
    EXPECT_FALSE(a.setDestination({100, 0, 100}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.f);
    const Vec3 held = at(a);
    run(1.f);
    EXPECT_EQ(at(a), held);
}

// --- Obstacles ------------------------------------------------------------------------

TEST_F(NavigationScene, GoesAroundAWallAndNeverThroughIt) {
    groundBox();
    box("Wall", {0, 1, 0}, {12, 2, 0.5f});  // from x = -6 to 6, z = -0.25 to 0.25
    ASSERT_TRUE(navigation.build());
    const Vec3 start{0, 0, -5}, goal{0, 0, 5};
    NavigationAgent& a = agent(start);
    a.setStoppingDistance(0.1f);
    ASSERT_TRUE(a.setDestination(goal));
    run(kDt);
    // Round the end at x = 6 the way is at least twice the length of (6, 5), about 15.6, against
    // 10 straight through.
    EXPECT_GT(a.remainingDistance(), 14.f) << "the planned path goes round the wall";

    const std::vector<Vec3> trace = run(12.f, &a);
    EXPECT_LE(flatDistance(at(a), goal), 0.16f);
    float walked = 0;
    Vec3 previous = start;
    for (const Vec3& p : trace) {
        walked += flatDistance(previous, p);
        // The wall's half sizes, 6 and 0.25, are each widened by 0.25 here, so the agent's centre
        // must keep clear of the wall and not just outside it.
        EXPECT_FALSE(std::fabs(p.x) < 6.25f && std::fabs(p.z) < 0.5f) << "inside the wall at " << p.x << ", " << p.z;
        // A change of sign in z means the step crossed the wall's line. This also catches a step
        // long enough to jump over the band tested above.
        if ((previous.z < 0) != (p.z < 0)) {
            EXPECT_GT(std::fabs(p.x), 6.25f) << "crossed the wall's line through it";
        }
        previous = p;
    }
    EXPECT_GT(walked, 14.f) << "longer than the straight line of 10";
}

TEST_F(NavigationScene, ObstaclesAreSolidAndTheirTopsAreNotGround) {
    groundBox();
    box("Block", {0, 2.5f, 0}, {6, 5, 6});  // tall enough to stand inside, were it hollow
    ASSERT_TRUE(navigation.build());
    // Inside and on top, the nearest ground is the floor round the block.
    for (Vec3 probe : {Vec3{0, 0, 0}, Vec3{0, 5, 0}}) {
        Vec3 p;
        // Finding no ground near the probe is accepted too; a point that is found has to lie
        // outside the block.
        if (!navigation.nearestPoint(probe, p)) continue;
        // The larger of the two offsets tells how far out from the centre of the square block the
        // point lies. The block ends at 3, and the further 0.4 is margin the mesh has to leave
        // round it.
        EXPECT_GE(std::max(std::fabs(p.x), std::fabs(p.z)), 3.4f) << "found " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(p.y, 0.f, 0.07f);
    }
}

TEST_F(NavigationScene, ThingsThatMoveAreNotObstacles) {
    groundBox();
    // The kinematic body marks the door as something that moves. Its box covers the first probe,
    // so treating it as an obstacle would leave no ground there.
    box("Door", {0, 1, 0}, {4, 2, 4}).addComponent<RigidBody>().setKinematic(true);
    agent({6, 0, 0}).object().addComponent<CapsuleCollider>();
    ASSERT_TRUE(navigation.build());
    for (Vec3 probe : {Vec3{0, 0, 0}, Vec3{6, 0, 0}}) {
        Vec3 p;
        ASSERT_TRUE(navigation.nearestPoint(probe, p));
        EXPECT_LE(distance(p, probe), 0.01f) << "ground under " << probe.x;
    }
}

// --- Stopping, warping, time ------------------------------------------------------------

TEST_F(NavigationScene, StopHoldsTheAgentOnItsPathAndResumeWalksOn) {
    groundBox();
    ASSERT_TRUE(navigation.build());
    NavigationAgent& a = agent({-8, 0, 0});
    const Vec3 goal{8, 0, 0};
    ASSERT_TRUE(a.setDestination(goal));
    run(1.f);
    a.stop();
    EXPECT_TRUE(a.isStopped());
    const Vec3 held = at(a);
    run(2.f);
    EXPECT_NEAR(flatDistance(at(a), held), 0.f, 1e-4f);
    EXPECT_EQ(a.velocity(), Vec3{});
    // Stopping is a pause: the path and the distance left survive it, so resume() needs no new
    // destination.
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.remainingDistance(), flatDistance(held, goal), 0.1f);

    a.resume();
    EXPECT_FALSE(a.isStopped());
    run(6.f);
    EXPECT_LE(flatDistance(at(a), goal), 0.06f);
    EXPECT_FALSE(a.hasPath());
}

// Both ways of putting an agent elsewhere: warp(), or moving its object.
struct WarpCase {
    const char* name;
    bool byWarp;
    friend void PrintTo(const WarpCase& c, std::ostream* os) { *os << c.name; }
};
struct Warping : NavigationScene, ::testing::WithParamInterface<WarpCase> {};

TEST_P(Warping, TheAgentGoesOnFromWhereItWasPutAndOthersKeepTheirWay) {
    groundBox();
    ASSERT_TRUE(navigation.build());
    NavigationAgent& gone = agent({0, 0, -10});
    NavigationAgent& a = agent({-5, 0, -5});
    NavigationAgent& b = agent({5, 0, -5});
    const Vec3 goalA{-5, 0, 8}, goalB{5, 0, 8};
    ASSERT_TRUE(a.setDestination(goalA));
    ASSERT_TRUE(b.setDestination(goalB));
    run(0.5f);
    // Its crowd slot frees, so the warped agent may come back in another one.
    gone.setEnabled(false);
    const Vec3 there{-5, 0, 5};
    if (GetParam().byWarp) {
        EXPECT_TRUE(a.warp(there));
        EXPECT_LE(flatDistance(at(a), there), 1e-3f);
    } else {
        a.transform().setPosition(there);
    }
    run(kDt);
    // One frame after the move the agent may be at most one frame's walk from the new place. Being
    // pulled back to its old position would put it several units away.
    EXPECT_LE(flatDistance(at(a), there), a.speed() * kDt + 1e-3f);
    EXPECT_TRUE(a.hasPath());
    run(3.f);
    EXPECT_LE(flatDistance(at(a), goalA), 0.06f);
    run(3.f);
    EXPECT_LE(flatDistance(at(b), goalB), 0.06f);
    EXPECT_EQ(at(gone), (Vec3{0, 0, -10}));
}

INSTANTIATE_TEST_SUITE_P(Navigation, Warping, ::testing::Values(WarpCase{"Warp", true}, WarpCase{"ObjectMoved", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationScene, AWarpOffTheMeshLeavesTheAgentStanding) {
    groundBox();
    ASSERT_TRUE(navigation.build());
    NavigationAgent& a = agent({0, 0, 0});
    ASSERT_TRUE(a.setDestination({5, 0, 0}));
    // A warp off the mesh reports failure but still moves the agent, which then stands there. Its
    // destination is kept, so the warp back sets it walking without a new setDestination().
    EXPECT_FALSE(a.warp({100, 0, 100}));
    EXPECT_FALSE(a.isOnNavMesh());
    run(1.f);
    EXPECT_EQ(at(a), (Vec3{100, 0, 100}));
    EXPECT_TRUE(a.warp({0, 0, 0}));
    run(3.f);
    EXPECT_LE(flatDistance(at(a), {5, 0, 0}), 0.06f) << "heading for its destination again";
}

TEST_F(NavigationScene, TimeScaleZeroFreezesAgents) {
    groundBox();
    ASSERT_TRUE(navigation.build());
    NavigationAgent& a = agent({-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    run(0.5f);
    const Vec3 frozen = at(a);
    engine.time().timeScale = 0;
    run(1.f);
    EXPECT_EQ(at(a), frozen);
    engine.time().timeScale = 1;
    run(0.5f);
    EXPECT_GT(flatDistance(at(a), frozen), 1.f);
}

TEST_F(NavigationScene, AnAgentToldBeforeTheBuildHeadsThereOnceTheMeshExists) {
    groundBox();
    NavigationAgent& a = agent({0, 0, 0});
    // The call returns false because no mesh exists yet, but the destination is remembered and
    // taken up after the build.
    EXPECT_FALSE(a.setDestination({4, 0, 4}));
    run(0.5f);
    EXPECT_EQ(at(a), (Vec3{0, 0, 0}));
    ASSERT_TRUE(navigation.build());
    run(3.f);
    EXPECT_LE(flatDistance(at(a), {4, 0, 4}), 0.06f);
}

// --- A place of its own ----------------------------------------------------------------

// Builds the mesh of its object's place when the object is shown.
struct BuildOnShow : Component {
    bool built = false;
    void onEnable() override { built = engine().part<eng::Navigation>().build(&object()); }
};

TEST_F(NavigationScene, APlaceBuildsFromItsOwnCollidersAsItIsShownWhereverTheRestLies) {
    groundBox();  // the scene's own ground, a kilometre off
    SceneObject& place = engine.createObject("Place");
    place.transform().setPosition({1000, 0, 1000});
    // Hidden while it is put together, so that onEnable() and the build in it wait until the
    // colliders are in place.
    place.setActive(false);
    // Children are placed in world coordinates before they are parented, and the probes below look
    // for them there, so setParent() has to keep the world position.
    SceneObject& ground = box("Place Ground", {1000, -0.5f, 1000}, {20, 1, 20});
    ground.addComponent<NavigationSurface>();
    ground.transform().setParent(&place.transform());
    box("Wall", {1000, 1, 1000}, {2, 2, 2}).transform().setParent(&place.transform());
    SceneObject& hidden = box("Hidden Block", {1005, 1, 1005}, {2, 2, 2});
    hidden.transform().setParent(&place.transform());
    // Switched off on its own, so it stays hidden when the place is shown and the build must leave
    // it out.
    hidden.setActive(false);
    BuildOnShow& shower = place.addComponent<BuildOnShow>();
    EXPECT_FALSE(shower.built);

    place.setActive(true);
    ASSERT_TRUE(shower.built);
    Vec3 p;
    // The place's ground, round its wall; the hidden block stands in no way.
    ASSERT_TRUE(navigation.nearestPoint({1008, 0, 1008}, p));
    EXPECT_LE(flatDistance(p, {1008, 0, 1008}), 0.01f);
    ASSERT_TRUE(navigation.nearestPoint({1005, 0, 1005}, p));
    EXPECT_LE(flatDistance(p, {1005, 0, 1005}), 0.01f);
    ASSERT_TRUE(navigation.nearestPoint({1000, 0, 1000}, p));
    // The wall reaches 1 from its centre and the mesh keeps a margin round it, so the nearest
    // ground must be at least 1.4 away.
    EXPECT_GE(flatDistance(p, {1000, 0, 1000}), 1.4f);
    // Not the scene's ground outside it.
    EXPECT_FALSE(navigation.nearestPoint({0, 0, 0}, p));
}

// --- A scene with nothing walkable ---------------------------------------------------

TEST(NavigationSceneLoad, ABuildThatFindsNothingWalkableIsLoggedOnceWithTheSceneNameWhenAnAgentStands) {
    const std::string line = "No navigation mesh for scene \"Arena\": nothing walkable, agents stand still";
    struct Case {
        const char* what;
        bool walkable;
        int agentsAtLoad, agentsLater;
        std::vector<std::string> log;
    } cases[] = {
        {"agents in the scene", false, 2, 1, {line}},
        {"agents spawned later", false, 0, 2, {line}},
        {"no agent at all", false, 0, 0, {}},
        {"walkable ground", true, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        const auto addAgent = [&engine] { engine.createObject("Agent").addComponent<NavigationAgent>(); };
        engine.registerScene(1, "Arena", [&](Engine& e) {
            SceneObject& floor = e.createObject("Floor");
            floor.transform().setPosition({0, -0.5f, 0});
            floor.addComponent<BoxCollider>().setSize({30, 1, 30});
            if (c.walkable) floor.addComponent<NavigationSurface>();
            for (int i = 0; i < c.agentsAtLoad; ++i) addAgent();
        });
        engine.loadSceneNow(1);
        engine.frame(kDt);
        for (int i = 0; i < c.agentsLater; ++i) {
            addAgent();
            // A frame after each late agent gives the line a chance to repeat; the table expects
            // it once even for two agents.
            engine.frame(kDt);
        }
        EXPECT_EQ(engine.log().lines(), c.log);
        // Each load builds again, and the next agent left standing tells it again.
        engine.loadSceneNow(1);
        addAgent();
        engine.frame(kDt);
        // A load does not clear the log, so the earlier lines stay and one more is added. In the
        // case without agents, the agent added here brings out the first line.
        std::vector<std::string> afterReload = c.log;
        if (!c.walkable) afterReload.push_back(line);
        EXPECT_EQ(engine.log().lines(), afterReload);
    }
}

// --- A full crowd ----------------------------------------------------------------------

TEST(NavigationCrowd, TheSceneSetsTheCapacityAndAgentsPastItWaitThenJoinWhenASlotFrees) {
    Engine engine;
    // Filled while the scene is built. The pointers are not owned here, and agents[0] must not be
    // used once its object is destroyed below.
    std::vector<NavigationAgent*> agents;
    engine.registerScene(1, "Arena", [&](Engine& e) {
        SceneObject& floor = e.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({30, 1, 30});
        floor.addComponent<NavigationSurface>().crowdCapacity = 3;
        for (int i = 0; i < 5; ++i) {
            SceneObject& o = e.createObject("Agent");
            // Puts the agents at x = -6, -3, 0, 3 and 6. Each gets a goal 8 units straight ahead,
            // so their paths do not cross.
            o.transform().setPosition({-6.f + 3.f * static_cast<float>(i), 0, -5});
            agents.push_back(&o.addComponent<NavigationAgent>());
        }
    });
    engine.loadSceneNow(1);
    for (NavigationAgent* a : agents) a->setDestination(a->transform().position() + Vec3{0, 0, 8});
    for (int i = 0; i < 30; ++i) engine.frame(kDt);
    // Detour's getAgentCount() returns the size of the crowd's pool, not the number of agents
    // walking, so this checks the capacity taken from the surface.
    EXPECT_EQ(engine.part<eng::Navigation>().crowd()->getAgentCount(), 3);
    // In the order they were enabled: the last two wait where they stand, and one line says so.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(agents[static_cast<std::size_t>(i)]->isOnNavMesh(), i < 3) << i;
    EXPECT_EQ(agents[4]->transform().position(), (Vec3{6, 0, -5}));
    const std::vector<std::string> full{
        "Navigation crowd of scene \"Arena\" is full at 3 agents: the rest wait for a slot"};
    EXPECT_EQ(engine.log().lines(), full);
    // One leaves: the first waiting takes its slot and walks to its destination (its neighbours
    // stand at theirs); the other still waits.
    engine.destroy(agents[0]->object());
    for (int i = 0; i < 240; ++i) engine.frame(kDt);
    EXPECT_TRUE(agents[3]->isOnNavMesh());
    EXPECT_LE(flatDistance(agents[3]->transform().position(), {3, 0, 3}), 0.5f);
    EXPECT_FALSE(agents[4]->isOnNavMesh());
    // Deactivating an object frees the slot just as destroying it does, and one frame is enough
    // for the last agent to take it.
    agents[1]->object().setActive(false);
    engine.frame(kDt);
    EXPECT_TRUE(agents[4]->isOnNavMesh());
    EXPECT_EQ(engine.log().lines(), full);
}

}  // namespace
}  // namespace eng
