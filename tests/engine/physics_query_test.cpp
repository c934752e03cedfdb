// Ray casts, sphere casts and overlaps against small scenes of colliders.
#include <algorithm>
#include <random>

#include "engine/physics/physics_world.h"
#include "engine/physics_scene.h"

using namespace physics_scene;

namespace {

// Builds small scenes and asks the physics world about them directly, mostly without running a
// frame, so the answers must reflect transforms, sizes, layers and enabled states as they are at
// the call. Many checks go through rayName, which reduces a ray cast to the name of the object
// hit. Others read distance, point and normal from the hit, compare the engine with Bullet's own
// ray test, or compare two overlap queries with each other.
class QueryTest : public PhysicsScene {
protected:
    // An empty string stands for a miss, so objects in these scenes need names. The hit is read
    // after a successful cast and not otherwise.
    std::string rayName(Vec3 origin, Vec3 dir, LayerMask mask = kDefaultQueryLayers, float reach = 100) {
        RayHit hit;
        return physics().raycast(origin, dir, reach, hit, mask) ? hit.object().name() : "";
    }
};

// A closed unit cube whose triangles face outward.
std::vector<Vec3> cubeVertices() {
    const float h = 0.5f;
    return {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}};
}
// Two triangles per face, wound so that the right-hand normal points out: for 0, 3, 2 the edges
// run along +Y and then +X, which gives -Z, the side where that face lies.
const std::vector<int> kCubeTriangles = {0, 3, 2, 0, 2, 1, 4, 5, 6, 4, 6, 7, 0, 4, 7, 0, 7, 3,
                                         1, 2, 6, 1, 6, 5, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2};

TEST_F(QueryTest, RayHitsTheNearestColliderItsMaskAllows) {
    box("Hidden", {0, 0, 3}, Vec3::one(), kIgnoreRaysLayer);
    box("Near", {0, 0, 5}, Vec3::one(), 8);
    box("Far", {0, 0, 10});
    struct Case {
        LayerMask mask;
        std::string expected;
    };
    // Each mask takes away the nearest remaining box: all layers reach Hidden, the default mask
    // skips its layer, dropping layer 8 as well leaves Far, and layer 9 alone holds nothing.
    for (const Case& c : {Case{kAllLayers, "Hidden"}, Case{kDefaultQueryLayers, "Near"},
                          Case{~(layerBit(kIgnoreRaysLayer) | layerBit(8)), "Far"}, Case{layerBit(9), ""}})
        EXPECT_EQ(rayName({}, Vec3::forward(), c.mask), c.expected) << std::hex << c.mask;

    RayHit hit;
    ASSERT_TRUE(physics().raycast({}, Vec3::forward(), 100, hit));
    // The box at z = 5 is 1 deep, so its front face is at 4.5. The 4.4 cast further down stops
    // just short of it.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(distance(hit.point, {0, 0, 4.5f}), 0, 1e-3f);
    EXPECT_NEAR(distance(hit.normal, Vec3::back()), 0, 1e-3f);
    EXPECT_EQ(hit.rigidBody(), nullptr);
    EXPECT_FALSE(physics().raycast({}, Vec3::forward(), 4.4f, hit)) << "out of reach";

    std::vector<RayHit> all;
    physics().raycastAll({}, Vec3::forward(), 100, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object().name(), "Near");
    EXPECT_EQ(all[1].object().name(), "Far");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

// The nearest-first search answers as Bullet's whole-world ray test does:
// rays through a crowd of boxes, spheres and capsules (some touching, some
// twins in one place) and bodies that fall and tumble between the queries.
TEST_F(QueryTest, TheNearestHitIsTheOneAWholeWorldRayTestFinds) {
    // The fixed seed lets a failing round and ray be found again on the same build. Draw order
    // matters too: one extra draw changes everything placed after it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-8, 8), size(0.3f, 2.f);
    for (int i = 0; i < 60; ++i) {
        const Vec3 at{spot(random), spot(random) * 0.3f, spot(random)};
        SceneObject& o = object("Thing " + std::to_string(i), at);
        o.transform().setEulerAngles({spot(random) * 10, spot(random) * 20, 0});
        if (i % 3 == 0) o.addComponent<BoxCollider>().setSize({size(random), size(random), size(random)});
        if (i % 3 == 1) o.addComponent<SphereCollider>().setRadius(size(random) * 0.5f);
        if (i % 3 == 2) o.addComponent<CapsuleCollider>().setRadius(size(random) * 0.3f);
        // Two identical boxes in one pose give equal hit distances, so the search must also settle
        // ties as Bullet does. The check below compares objects, not just distances.
        if (i % 10 == 0) box("Twin " + std::to_string(i), at);
        if (i % 10 == 0) box("Twin again " + std::to_string(i), at);
        if (i % 7 == 0) body(o, 2);
    }
    auto& world = static_cast<eng::World&>(physics()).dynamicsWorld();
    for (int round = 0; round < 5; ++round) {
        frames(7);
        for (int r = 0; r < 200; ++r) {
            const Vec3 from{spot(random) * 2, spot(random), spot(random) * 2},
                to{spot(random), spot(random), spot(random)};
            RayHit hit;
            const bool ours = physics().raycast(from, to - from, distance(from, to), hit, kAllLayers);
            btCollisionWorld::ClosestRayResultCallback theirs(eng::toBt(from), eng::toBt(to));
            // Bullet's flags select the algorithm used against convex shapes, so the reference ray
            // has to run with the engine's flags for distances to agree within 1e-4.
            theirs.m_flags = eng::kRayTestFlags;
            world.rayTest(eng::toBt(from), eng::toBt(to), theirs);
            // A ray starting inside a shape meets it at once; the engine does not count that.
            if (theirs.hasHit() && theirs.m_closestHitFraction * distance(from, to) < 1e-3f) continue;
            ASSERT_EQ(ours, theirs.hasHit()) << "round " << round << " ray " << r;
            if (!ours) continue;
            EXPECT_EQ(&hit.object(), &eng::World::ownerObject(theirs.m_collisionObject))
                << "round " << round << " ray " << r;
            // Bullet reports the hit as a fraction of the segment from 0 to 1: a fraction of 0.25
            // on a ray 20 long is a distance of 5.
            EXPECT_NEAR(hit.distance, theirs.m_closestHitFraction * distance(from, to), 1e-4f)
                << "round " << round << " ray " << r;
        }
    }
}

TEST_F(QueryTest, LongShallowRaysHitABoxOnItsSurface) {
    SceneObject& crate = box("Crate", {}, {1.1f, 3.4f, 1.6f});
    crate.transform().setEulerAngles({0, 37, 0});
    const Vec3 half{0.55f, 1.7f, 0.8f};
    // Rays from up to 140 m away aimed at points around the box; Bullet's
    // default convex cast puts some hits metres away from it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    int hits = 0;
    for (int k = 0; k < 4000; ++k) {
        const Vec3 origin{200 * unit(rng) - 100, 1 + 4 * unit(rng), 200 * unit(rng) - 100};
        // Aim points reach 1 in x and z, beyond the box's half sizes of 0.55 and 0.8, so some rays
        // graze it or miss. Misses are skipped.
        const Vec3 aim{2 * unit(rng) - 1, 3.4f * unit(rng) - 1.7f, 2 * unit(rng) - 1};
        RayHit hit;
        if (!physics().raycast(origin, aim - origin, 300, hit)) continue;
        ++hits;
        const Vec3 local = crate.transform().toLocalPoint(hit.point);
        // Zero on the surface, negative inside, positive outside. In box space (0.55, 0.2, 0.1)
        // gives max(0, -1.5, -0.7) = 0, a point on the +X face.
        const float outside =
            std::max({std::fabs(local.x) - half.x, std::fabs(local.y) - half.y, std::fabs(local.z) - half.z});
        ASSERT_NEAR(outside, 0, 0.05f) << "ray " << k << " hit at " << hit.distance;
    }
    // Without this the test would pass if every ray missed, since the loop checks hits alone.
    EXPECT_GT(hits, 1000);
}

TEST_F(QueryTest, TriggersAreHitButDisabledCollidersAreNot) {
    box("Wall", {0, 0, 10});
    SceneObject& zone = box("Zone", {0, 0, 3});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    EXPECT_EQ(rayName({}, Vec3::forward()), "Zone");

    zone.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(rayName({}, Vec3::forward()), "Wall");
    zone.getComponent<BoxCollider>()->setEnabled(true);
    // Deactivating the object must hide its collider just as disabling the collider itself does,
    // again with no frame in between.
    zone.setActive(false);
    EXPECT_EQ(rayName({}, Vec3::forward()), "Wall");
    zone.setActive(true);
    EXPECT_EQ(rayName({}, Vec3::forward()), "Zone");
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    struct Case {
        std::string shape;
        void (*add)(SceneObject&);
    };
    const Case cases[] = {
        {"box",
         [](SceneObject& o) {
             o.addComponent<BoxCollider>().setSize({2, 2, 2});
         }},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(1); }},
        {"capsule", [](SceneObject& o) { o.addComponent<CapsuleCollider>().setAxis(CapsuleCollider::Axis::Z); }},
        {"convex mesh",
         [](SceneObject& o) {
             auto& m = o.addComponent<MeshCollider>();
             m.setConvex(true);
             m.setMesh(cubeVertices(), kCubeTriangles);
         }},
        {"triangle mesh",
         [](SceneObject& o) { o.addComponent<MeshCollider>().setMesh(cubeVertices(), kCubeTriangles); }},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 10;
        SceneObject& shape = object(c.shape, {x, 0, 0});
        c.add(shape);
        box("wall behind the " + c.shape, {x, 0, 10});
        // The ray starts at the shape's centre and must leave it unreported, whether the shape is
        // solid or a triangle surface met from behind, and go on to the wall at z = 10.
        EXPECT_EQ(rayName({x, 0, 0}, Vec3::forward()), "wall behind the " + c.shape);
        RayHit entry;
        ASSERT_TRUE(physics().raycast({x, 0, -5}, Vec3::forward(), 100, entry)) << "from outside";
        EXPECT_EQ(entry.object().name(), c.shape);
        // Restarting at the entry point must not report the same surface again, so a caller can
        // continue a ray from its last hit.
        EXPECT_EQ(rayName(entry.point, Vec3::forward()), "wall behind the " + c.shape) << "from its surface";
    }
}

TEST_F(QueryTest, QueriesSeeMovesResizesAndLayerChangesWithoutAFrame) {
    SceneObject& parent = object("Parent", {});
    SceneObject& crate = box("Crate", {0, 0, 5});
    crate.transform().setParent(&parent.transform());
    EXPECT_EQ(rayName({}, Vec3::forward()), "Crate");

    parent.transform().setPosition({10, 0, 0});
    EXPECT_EQ(rayName({}, Vec3::forward()), "");
    EXPECT_EQ(rayName({10, 0, 0}, Vec3::forward()), "Crate");

    // The crate is still centred on x = 10, but 30 wide it spans -5 to 25 and covers the ray at x
    // = 0 again.
    crate.getComponent<BoxCollider>()->setSize({30, 1, 1});
    EXPECT_EQ(rayName({}, Vec3::forward()), "Crate");
    crate.transform().setLocalScale({1, 1, 3});
    RayHit hit;
    ASSERT_TRUE(physics().raycast({}, Vec3::forward(), 100, hit));
    // Scaled by 3 the crate is 1.5 deep on each side of z = 5, so its front is at 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    crate.setLayer(kIgnoreRaysLayer);
    EXPECT_EQ(rayName({}, Vec3::forward()), "");
}

TEST_F(QueryTest, SphereCastSweepsTheSphereAndSkipsWhatItStartsIn) {
    box("Start", {});
    box("Beside", {0.9f, 0, 5});
    box("Wall", {0, 0, 20}, {10, 10, 1});
    EXPECT_EQ(rayName({0, 0, 1}, Vec3::forward()), "Wall");

    RayHit hit;
    // Beside begins at x = 0.4: the thin ray above passes it, a sphere of radius 0.5 clips it.
    // Start, which the sphere overlaps from the outset, is skipped.
    ASSERT_TRUE(physics().sphereCast({}, 0.5f, Vec3::forward(), 100, hit));
    EXPECT_EQ(hit.object().name(), "Beside");
    EXPECT_NEAR(hit.point.x, 0.4f, 0.02f);
    EXPECT_FALSE(physics().sphereCast({}, 0.5f, Vec3::forward(), 0, hit)) << "a zero-length sweep";
    ASSERT_TRUE(physics().sphereCast({}, 0.3f, Vec3::forward(), 100, hit));
    EXPECT_EQ(hit.object().name(), "Wall");
    // A radius of 0.3 clears Beside. The distance is how far the centre travels: the wall's face
    // at 19.5 less the radius.
    EXPECT_NEAR(hit.distance, 19.2f, 0.02f);
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnceWithinTheMask) {
    SceneObject& cart = box("Cart", {0, 0, 0});
    body(cart).setKinematic(true);
    object("Wheel", {0.6f, 0, 0}).transform().setParent(&cart.transform());
    cart.transform().child(0).object().addComponent<SphereCollider>().setRadius(0.3f);
    SceneObject& zone = box("Zone", {0, 0, 1.2f}, Vec3::one(), 5);
    zone.getComponent<BoxCollider>()->setTrigger(true);
    box("Away", {0, 0, 4});

    std::vector<Collider*> found;
    // The sphere spans z -0.5 to 1.5, so it meets the zone, which begins at 0.7, but not Away at
    // 3.5. Cart and Wheel share one body and are still listed separately.
    physics().overlapSphere({0, 0, 0.5f}, 1, found);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Cart", "Wheel", "Zone"}));
    EXPECT_EQ(found[1]->attachedRigidBody(), cart.getComponent<RigidBody>());

    // The same vector is passed again. A size of 2, not 5, shows that the query replaces old
    // contents instead of appending.
    physics().overlapSphere({0, 0, 0.5f}, 1, found, ~layerBit(5));
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(QueryTest, OneColliderOverlapsTheSphereExactlyWhenOverlapSphereWouldListIt) {
    SceneObject& cart = box("Cart", {0, 0, 0});
    body(cart).setKinematic(true);
    object("Wheel", {0.6f, 0, 0}).transform().setParent(&cart.transform());
    auto& wheel = cart.transform().child(0).object().addComponent<SphereCollider>();
    wheel.setRadius(0.3f);
    Collider& zone = *box("Zone", {0, 0, 1.2f}).getComponent<BoxCollider>();
    Collider& away = *box("Away", {0, 0, 4}).getComponent<BoxCollider>();
    Collider& cartBox = *cart.getComponent<BoxCollider>();
    // These centres put each collider inside the sphere at least once and outside at least once.
    // At x = 1.3 the zone's nearest edge is sqrt(0.8² + 0.7²) = 1.06 away, just out of reach.
    for (Vec3 centre : {Vec3{0, 0, 0.5f}, Vec3{1.3f, 0, 0}, Vec3{0, 0, 3}}) {
        std::vector<Collider*> listed;
        physics().overlapSphere(centre, 1, listed);
        // Requiring a count of exactly 1 also fails if overlapSphere lists a collider twice.
        for (Collider* c : std::initializer_list<Collider*>{&cartBox, &wheel, &zone, &away})
            EXPECT_EQ(physics().overlapsSphere(*c, centre, 1), std::count(listed.begin(), listed.end(), c) == 1)
                << c->name() << " at " << centre.x << " " << centre.z;
    }
    away.setEnabled(false);
    EXPECT_FALSE(physics().overlapsSphere(away, {0, 0, 4}, 1)) << "not in the world";
}

TEST_F(QueryTest, HitsOnABodysPartsNameThePartAndTheBody) {
    SceneObject& zombie = object("Zombie", {0, 0, 5});
    RigidBody& rb = body(zombie, 60);
    rb.setKinematic(true);
    SceneObject& head = object("Head", {0, 1.7f, 5});
    head.transform().setParent(&zombie.transform());
    head.addComponent<SphereCollider>().setRadius(0.2f);
    SceneObject& torso = object("Torso", {0, 1, 5});
    torso.transform().setParent(&zombie.transform());
    auto& capsule = torso.addComponent<CapsuleCollider>();
    capsule.setRadius(0.3f);
    capsule.setHeight(1.2f);
    torso.setLayer(9);

    RayHit hit;
    ASSERT_TRUE(physics().raycast({0, 1.7f, 0}, Vec3::forward(), 100, hit));
    EXPECT_EQ(hit.collider, head.getComponent<Collider>());
    EXPECT_EQ(hit.rigidBody(), &rb);
    EXPECT_EQ(rayName({0, 1, 0}, Vec3::forward()), "Torso");
    // With layer 9 masked out nothing is left at this height: the head starts at y = 1.5, and the
    // body's object has no collider itself.
    EXPECT_EQ(rayName({0, 1, 0}, Vec3::forward(), ~layerBit(9)), "") << "the part's own layer decides";
    torso.setLayer(0);
    EXPECT_EQ(rayName({0, 1, 0}, Vec3::forward(), ~layerBit(9)), "Torso") << "and a new layer is seen at once";

    zombie.transform().setPosition({0, 0, 50});
    ASSERT_TRUE(physics().raycast({0, 1.7f, 0}, Vec3::forward(), 100, hit));
    EXPECT_NEAR(hit.distance, 49.8f, 1e-2f);
}

TEST_F(QueryTest, WorldBoundsFollowTheShapeAsItStands) {
    struct Case {
        const char* name;
        Vec3 position, euler, scale, centre;
        // Expected corners are the position plus or minus half of 1 x 4 x 0.5. Turned 90 degrees
        // about Z, x and y swap: x runs from 1 - 2 = -1 to 3, y from 1.5 to 2.5.
        Vec3 min, max;
    } cases[] = {
        {"a box as built", {1, 2, 3}, {}, Vec3::one(), {}, {0.5f, 0, 2.75f}, {1.5f, 4, 3.25f}},
        {"scaled", {1, 2, 3}, {}, {2, 2, 2}, {}, {0, -2, 2.5f}, {2, 6, 3.5f}},
        {"turned onto its side", {1, 2, 3}, {0, 0, 90}, Vec3::one(), {}, {-1, 1.5f, 2.75f}, {3, 2.5f, 3.25f}},
        {"with its centre raised", {1, 2, 3}, {}, Vec3::one(), {0, 1, 0}, {0.5f, 1, 2.75f}, {1.5f, 5, 3.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = box(c.name, c.position, {1, 4, 0.5f});
        o.transform().setEulerAngles(c.euler);
        o.transform().setLocalScale(c.scale);
        o.getComponent<BoxCollider>()->setCenter(c.centre);
        const Bounds b = o.getComponent<BoxCollider>()->worldBounds();
        EXPECT_NEAR(distance(b.min, c.min), 0, 1e-4f);
        EXPECT_NEAR(distance(b.max, c.max), 0, 1e-4f);
        engine.destroy(o);
        frames(1);
    }
    // A mover stands upright whatever its object's rotation.
    SceneObject& player = object("Player", {0, 1, 0});
    player.transform().setEulerAngles({0, 0, 90});
    auto& mover = player.addComponent<CharacterMover>();
    mover.setCenter({0, -0.5f, 0});
    // Had the mover turned with its object, the height would lie along X and the centre offset
    // would point sideways, leaving the centre at y = 1 instead of 1 - 0.5 = 0.5.
    EXPECT_NEAR(mover.worldBounds().size().y, 2, 1e-4f);
    EXPECT_NEAR(mover.worldBounds().center().y, 0.5f, 1e-4f);
}

}  // namespace
