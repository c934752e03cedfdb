// Trigger and collision hooks, seen through components that log them.
#include "engine/physics_scene.h"

using namespace physics_scene;

namespace {

// Places objects, runs frames of one physics step each and compares the hook lines they logged
// with the expected ones. A move is noticed by the next frame, so a test sets poses first, calls
// frames(), then reads a ContactLog, often one on each side. Logs keep growing through a test, so
// comparing a whole list also catches lines nobody expected. The parameterized part works the same
// way on pairs of shapes placed just apart and just overlapping.
class ContactTest : public PhysicsScene {
protected:
    // A static trigger zone 2 units wide at the origin.
    SceneObject& zone() {
        SceneObject& z = box("Zone", {});
        z.getComponent<BoxCollider>()->setSize({2, 2, 2});
        z.getComponent<BoxCollider>()->setTrigger(true);
        z.addComponent<ContactLog>();
        return z;
    }
    // A small kinematic box that logs its contacts.
    SceneObject& walker(Vec3 at) {
        SceneObject& w = box("Walker", at, {0.5f, 0.5f, 0.5f});
        body(w).setKinematic(true);
        w.addComponent<ContactLog>();
        return w;
    }
    // The first overlapping step gives the enter line, each later one a stay, and the first step
    // apart the exit. So stays is the number of overlapping steps less one.
    static std::vector<std::string> phases(const std::string& what, int stays) {
        std::vector<std::string> out{"trigger enter " + what};
        for (int i = 0; i < stays; ++i) out.push_back("trigger stay " + what);
        out.push_back("trigger exit " + what);
        return out;
    }
};

TEST_F(ContactTest, AKinematicBodyEntersStaysInAndLeavesAStaticTrigger) {
    SceneObject& z = zone();
    SceneObject& w = walker({0, 0, -3});
    SceneObject& crate = box("Crate", {0, 0.5f, -3});  // no body: passes through unnoticed
    // z runs from -2.5 to 3. The zone reaches 1 from its centre and the walker 0.25, so they
    // overlap while |z| < 1.25: five steps, giving one enter and four stays.
    for (int k = 1; k <= 12; ++k) {
        w.transform().setPosition({0, 0, -3 + 0.5f * k});
        crate.transform().setPosition({0, 0.5f, -3 + 0.5f * k});
        frames(1);
    }
    // Overlapping at z = -1, -0.5, 0, 0.5 and 1.
    EXPECT_EQ(z.getComponent<ContactLog>()->lines, phases("Walker", 4));
    // Comparing whole lists also proves the crate silent: it crosses both the zone and the walker,
    // and one line from it would break the equality.
    EXPECT_EQ(w.getComponent<ContactLog>()->lines, phases("Zone", 4));
}

// Listens to stays alone; the hooks it leaves out must not hide the ones it has.
class StayLog : public Component {
public:
    std::vector<std::string> lines;
    void onTriggerStay(Collider& other) override { lines.push_back("trigger stay " + other.name()); }
};

TEST_F(ContactTest, AComponentListeningToStaysAloneHearsEveryStay) {
    SceneObject& z = zone();
    auto& stays = z.addComponent<StayLog>();
    SceneObject& w = walker({0, 0, -3});
    for (int k = 1; k <= 12; ++k) {
        w.transform().setPosition({0, 0, -3 + 0.5f * k});
        frames(1);
    }
    // The walker overlaps for five steps. The first is an enter, which StayLog does not override,
    // so four stays remain.
    EXPECT_EQ(stays.lines, std::vector<std::string>(4, "trigger stay Walker"));
    EXPECT_EQ(z.getComponent<ContactLog>()->lines, phases("Walker", 4));
}

// An enter waits for a step, but the exit owed when a collider is disabled arrives inside the
// setEnabled call, on both sides.
TEST_F(ContactTest, AColliderLeavingTheWorldOwesItsExitsAtOnce) {
    SceneObject& z = zone();
    SceneObject& w = walker({});
    auto& zoneLog = *z.getComponent<ContactLog>();
    frames(1);
    ASSERT_EQ(zoneLog.lines, (std::vector<std::string>{"trigger enter Walker"}));

    w.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(zoneLog.lines.back(), "trigger exit Walker") << "without waiting for a step";
    EXPECT_EQ(w.getComponent<ContactLog>()->lines.back(), "trigger exit Zone");
    frames(1);
    EXPECT_EQ(zoneLog.count("trigger enter Walker"), 1);

    w.getComponent<BoxCollider>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(zoneLog.lines.back(), "trigger enter Walker");
    zoneLog.lines.clear();
    // Unlike disabling, destroying takes effect later: the walker still counts in the next step,
    // which logs a stay, and its exit follows. The log was cleared so that these two lines can be
    // compared alone.
    engine.destroy(w);
    frames(2);
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"trigger stay Walker", "trigger exit Walker"}));
}

// The crate's underside starts 1 m up and lands after about 0.45 s, some 23 of the 100 steps. The
// rest let it settle, which the resting checks at the end need.
TEST_F(ContactTest, AFallingBoxReportsTheImpactVelocityToBothSides) {
    SceneObject& floor = ground();
    auto& floorLog = floor.addComponent<ContactLog>();
    SceneObject& crate = box("Crate", {0, 1.5f, 0});
    RigidBody& rb = body(crate);
    auto& crateLog = crate.addComponent<ContactLog>();
    frames(100);

    // 1 m of fall: sqrt(2 g h) = 4.43 m/s.
    ASSERT_EQ(crateLog.collisions.size(), 1u);
    // This refers into the log's vector, so no frame may run while it is in use: another enter
    // could reallocate the storage.
    const Collision& hit = crateLog.collisions[0];
    EXPECT_EQ(hit.collider, floor.getComponent<Collider>());
    EXPECT_EQ(hit.rigidBody, nullptr);
    // Positive although the crate falls: it is the other side's velocity minus the receiver's, 0 -
    // (-4.43). Gravity adds about 0.2 m/s per step, so the tolerance covers an impact caught one
    // step early or late.
    EXPECT_NEAR(hit.relativeVelocity.y, 4.43f, 0.25f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f) << "from the floor toward the crate";
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);

    ASSERT_EQ(floorLog.collisions.size(), 1u);
    EXPECT_EQ(floorLog.collisions[0].rigidBody, &rb);
    EXPECT_NEAR(floorLog.collisions[0].relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
    EXPECT_NEAR(floorLog.collisions[0].contacts[0].normal.y, -1, 1e-3f);

    EXPECT_EQ(crateLog.count("collision exit Ground"), 0);
    EXPECT_EQ(crateLog.lines.back(), "collision stay Ground") << "resting counts as touching";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "the pose is written back";
}

TEST_F(ContactTest, IgnoredPairsNeverTouch) {
    SceneObject& floor = ground();
    auto& floorLog = floor.addComponent<ContactLog>();
    SceneObject& ghost = box("Ghost", {0, 1, 0});
    body(ghost);
    // Set before the first frame, so the pair never gets to touch. The crate beside it lands on
    // the same floor, showing that one pair is exempt and not the whole floor.
    physics().ignoreCollision(*ghost.getComponent<Collider>(), *floor.getComponent<Collider>());
    SceneObject& crate = box("Crate", {3, 1, 0});
    body(crate);
    frames(50);
    // 50 steps are 1 s, about 4.9 m of free fall from y = 1. A box held by the floor would stop at
    // 0.5.
    EXPECT_LT(ghost.transform().position().y, -2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    EXPECT_EQ(floorLog.count("collision enter Ghost"), 0);

    // Told while touching: it drops through and the contact ends.
    physics().ignoreCollision(*crate.getComponent<Collider>(), *floor.getComponent<Collider>());
    frames(50);
    EXPECT_LT(crate.transform().position().y, -2);
    EXPECT_EQ(floorLog.count("collision exit Crate"), 1);
}

// Colliders without a body meet what rests: a trigger carried over a kinematic
// body made of two parts (each part enters and leaves on its own), and a
// solid swept into a body that has gone to sleep, which wakes and is hit.
TEST_F(ContactTest, CollidersWithoutABodyMeetThingsAtRest) {
    SceneObject& w = object("Walker", {0, 0, 0});
    body(w).setKinematic(true);
    // Front covers z 0.25 to 0.75 and Back -0.75 to -0.25. Both belong to the walker's body, which
    // has no collider of its own.
    box("Front", {0, 0, 0.5f}, {0.5f, 0.5f, 0.5f}).transform().setParent(&w.transform());
    box("Back", {0, 0, -0.5f}, {0.5f, 0.5f, 0.5f}).transform().setParent(&w.transform());
    SceneObject& z = zone();
    z.getComponent<BoxCollider>()->setSize({1, 1, 0.5f});
    // zone() builds at the origin, on top of the walker. Moving it before the first frame keeps
    // that overlap out of the log.
    z.transform().setPosition({0, 0, 3});
    auto& zoneLog = *z.getComponent<ContactLog>();
    frames(5);  // everything at rest
    for (int k = 1; k <= 16; ++k) {
        // The zone is now 0.5 deep and ends at 3 - 0.25 * 16 = -1, covering z -1.25 to -0.75. It
        // has passed Front but still shares a face with Back, which counts as contact.
        z.transform().setPosition({0, 0, 3 - 0.25f * k});
        frames(1);
    }
    EXPECT_EQ(zoneLog.count("trigger enter Front"), 1);
    EXPECT_EQ(zoneLog.count("trigger exit Front"), 1);
    EXPECT_EQ(zoneLog.count("trigger enter Back"), 1);
    EXPECT_EQ(zoneLog.count("trigger exit Back"), 0) << "still inside at z = -1";

    ground();
    SceneObject& crate = box("Crate", {5, 0.5f, 0});
    body(crate);
    auto& crateLog = crate.addComponent<ContactLog>();
    frames(200);  // settles and sleeps
    SceneObject& pusher = box("Pusher", {3, 0.5f, 0});
    for (int k = 1; k <= 14; ++k) {
        // The faces meet when the centres are 1 apart, at pusher x = 4 (k = 10). The last
        // position, 4.4, would leave the boxes 0.4 deep in each other had the crate not given way.
        pusher.transform().setPosition({3 + 0.1f * k, 0.5f, 0});
        frames(1);
    }
    EXPECT_EQ(crateLog.count("collision enter Pusher"), 1);
    EXPECT_GT(crate.transform().position().x, 5.05f) << "pushed aside";
}

// A trigger meets a kinematic shape exactly when their designer sizes overlap,
// for every pair of shapes and with turned boxes: each row gives the centre
// distance along X at which they just touch.
enum class Shape { Box, TurnedBox, Sphere, UprightCapsule, LyingCapsule, Hull };

struct OverlapCase {
    const char* name;
    Shape trigger, other;
    // The two reaches along X added up: a turned box against a plain one gives 0.7071 + 0.5 =
    // 1.2071, an upright capsule against a lying one 0.5 + 1 = 1.5.
    float touchAt;
};

// Both sides of a row come from make(), which leaves sizes at the components' defaults. The
// touchAt values rest on those defaults and must change with them.
class TriggerOverlap : public PhysicsScene, public ::testing::WithParamInterface<OverlapCase> {
protected:
    SceneObject& make(const char* name, Shape shape, Vec3 at) {
        SceneObject& o = object(name, at);
        switch (shape) {
            case Shape::Box: o.addComponent<BoxCollider>(); break;
            case Shape::TurnedBox:
                o.addComponent<BoxCollider>();
                o.transform().setRotation(Quat::euler(0, 45, 0));
                break;
            case Shape::Sphere: o.addComponent<SphereCollider>(); break;
            case Shape::UprightCapsule: o.addComponent<CapsuleCollider>(); break;
            case Shape::LyingCapsule: o.addComponent<CapsuleCollider>().setAxis(CapsuleCollider::Axis::X); break;
            case Shape::Hull: {
                std::vector<Vec3> corners;
                for (float x : {-0.5f, 0.5f})
                    for (float y : {-0.5f, 0.5f})
                        for (float z : {-0.5f, 0.5f}) corners.push_back({x, y, z});
                auto& mesh = o.addComponent<MeshCollider>();
                mesh.setConvex(true);
                mesh.setMesh(corners, {});
                break;
            }
        }
        return o;
    }
};

// Crosses the touching distance and comes back: for 1.2071 the centres are 1.2371, 1.1771 and
// again 1.2371 apart. A shape more than 3 cm too large or too small fails one of the checks.
TEST_P(TriggerOverlap, TouchesExactlyWhenTheShapesOverlap) {
    const OverlapCase& c = GetParam();
    SceneObject& zone = make("Zone", c.trigger, {});
    zone.getComponent<Collider>()->setTrigger(true);
    auto& log = zone.addComponent<ContactLog>();
    SceneObject& other = make("Other", c.other, {c.touchAt + 0.03f, 0, 0});
    // One side needs a body: two colliders without any would pass through each other unreported.
    body(other).setKinematic(true);
    frames(1);
    EXPECT_EQ(log.count("trigger enter Other"), 0) << "3 cm apart";
    other.transform().setPosition({c.touchAt - 0.03f, 0, 0});
    frames(1);
    EXPECT_EQ(log.count("trigger enter Other"), 1) << "3 cm into each other";
    other.transform().setPosition({c.touchAt + 0.03f, 0, 0});
    frames(1);
    EXPECT_EQ(log.count("trigger exit Other"), 1);
}

// Unit boxes and spheres of radius 0.5 are 0.5 across from their centres; a
// box turned by 45 degrees reaches sqrt(0.5); a capsule lying along X, 1. A
// hull keeps its 1 cm collision margin around its corners.
INSTANTIATE_TEST_SUITE_P(Shapes, TriggerOverlap,
                         ::testing::Values(OverlapCase{"BoxBox", Shape::Box, Shape::Box, 1},
                                           OverlapCase{"TurnedBoxBox", Shape::TurnedBox, Shape::Box, 1.2071f},
                                           OverlapCase{"BoxTurnedBox", Shape::Box, Shape::TurnedBox, 1.2071f},
                                           OverlapCase{"BoxSphere", Shape::Box, Shape::Sphere, 1},
                                           OverlapCase{"SphereTurnedBox", Shape::Sphere, Shape::TurnedBox, 1.2071f},
                                           OverlapCase{"SphereSphere", Shape::Sphere, Shape::Sphere, 1},
                                           OverlapCase{"SphereCapsule", Shape::Sphere, Shape::UprightCapsule, 1},
                                           OverlapCase{"CapsuleCapsule", Shape::UprightCapsule, Shape::LyingCapsule,
                                                       1.5f},
                                           OverlapCase{"LyingCapsuleBox", Shape::LyingCapsule, Shape::Box, 1.5f},
                                           OverlapCase{"BoxUprightCapsule", Shape::Box, Shape::UprightCapsule, 1},
                                           OverlapCase{"HullSphere", Shape::Hull, Shape::Sphere, 1.01f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
