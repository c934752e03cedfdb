// Rigid bodies: pushes, explosions, drag, hierarchies of bodies, scene loads
// and repeatability.
#include <cstring>

#include "engine/physics_scene.h"

using namespace physics_scene;

namespace {

// The fixture turns gravity off for its boxes, so the velocities read back come from the push,
// blast or drag under test alone.
class BodyTest : public PhysicsScene {
protected:
    // A unit box of mass 2 that floats.
    RigidBody& floatingBox(const std::string& name, Vec3 at) {
        RigidBody& b = body(box(name, at), 2);
        b.setUseGravity(false);
        return b;
    }
};

TEST_F(BodyTest, APushAtAPointMovesAndTurnsTheBody) {
    RigidBody& b = floatingBox("Crate", {});
    RigidBody& frozen = floatingBox("Frozen", {5, 0, 0});
    frozen.setFreezeRotation(true);
    // Both boxes get the same impulse half a unit right of centre, so they differ in nothing but
    // the rotation freeze.
    for (RigidBody* r : {&b, &frozen})
        r->addForceAtPosition({0, 0, 10}, r->transform().position() + Vec3{0.5f, 0, 0}, ForceMode::Impulse);

    // An impulse divides by mass once, whatever the step length: 10 / 2 = 5 m/s. Being off centre
    // takes nothing from the linear part.
    EXPECT_NEAR(distance(b.velocity(), {0, 0, 5}), 0, 1e-4f);
    // Box inertia m (1 + 1) / 12 = 1/3: yaw of -15 rad/s, the pushed right side going forward turns it left.
    EXPECT_NEAR(b.angularVelocity().y, -15 * kRad2Deg, 1.f);
    EXPECT_NEAR(b.angularVelocity().x, 0, 1e-3f);
    EXPECT_EQ(frozen.angularVelocity(), Vec3{});

    // One frame at 5 m/s covers 0.1, and 15 rad/s turns the box about 0.3 rad, which gives
    // forward.x near -sin(0.3) = -0.30.
    frames(1);
    EXPECT_LT(b.transform().forward().x, -0.2f);
    EXPECT_NEAR(b.transform().position().z, 0.1f, 1e-3f);
    EXPECT_EQ(frozen.transform().rotation(), Quat::identity());
    EXPECT_NEAR(b.velocity().y, 0, 1e-6f) << "gravity is off for it";

    // A force acts over one step.
    b.setVelocity({});
    // Without a mode the force is spread over the step, so the gain is force / mass * step, 0.1
    // m/s for a step of 0.02 s.
    b.addForce({10, 0, 0});
    frames(1);
    EXPECT_NEAR(b.velocity().x, 10 / 2.f * kStep, 1e-4f);
}

// The strength is force * (1 - distance / radius), measured to the body's centre: 10 * (1 - 1/4) =
// 7.5 at distance 1, and nothing at 5, beyond the radius. The upwards value tilts the direction as
// if the blast sat that much lower, but the falloff still uses the true distance, so the last row
// keeps 10 * (1 - 2/4) = 5.
TEST_F(BodyTest, ExplosionsPushAwayWithLinearFalloff) {
    struct Case {
        Vec3 at;
        float upwards;
        Vec3 expected;
    };
    // Force 10 over radius 4 from the origin.
    const Case cases[] = {
        {{1, 0, 0}, 0, {7.5f, 0, 0}},
        {{0, 0, -3}, 0, {0, 0, -2.5f}},
        {{5, 0, 0}, 0, {}},
        {{2, 0, 0}, 1, Vec3{2, 1, 0}.normalized() * 5},
    };
    float y = 0;
    for (const Case& c : cases) {
        y += 10;  // apart from each other
        RigidBody& b = floatingBox("Crate", c.at + Vec3{0, y, 0});
        // VelocityChange leaves the mass of 2 out; as an impulse the same blast would give half
        // these speeds.
        b.addExplosionForce(10, {0, y, 0}, 4, c.upwards, ForceMode::VelocityChange);
        EXPECT_NEAR(distance(b.velocity(), c.expected), 0, 1e-4f) << c.at.x << " " << c.at.z;
    }
}

TEST_F(BodyTest, DragDecaysVelocityExponentially) {
    RigidBody& b = floatingBox("Crate", {});
    b.setDrag(1);
    b.setVelocity({10, 0, 0});
    frames(50);
    // Fifty steps of 0.02 s make one second, so 10 / e = 3.68 remains. The tolerance tells this
    // from a plain factor of 1 - drag * step, which would leave 10 * 0.98^50 = 3.64.
    EXPECT_NEAR(b.velocity().x, 10 * std::exp(-1.f), 0.01f);
}

TEST_F(BodyTest, RagdollBonesFallAsBodiesOfTheirOwn) {
    ground();
    // Bones lie along Z, each the child of the one before; neighbours overlap at the joints.
    const Template ragdoll("Ragdoll", [](Engine& e) -> SceneObject& {
        SceneObject& root = e.createObject("Ragdoll");
        Transform* parent = &root.transform();
        const char* names[] = {"Pelvis", "Spine", "Head"};
        for (int i = 0; i < 3; ++i) {
            SceneObject& bone = e.createObject(names[i], parent);
            // A capsule 0.9 long reaches 0.45 each way, so centres 0.6 apart overlap by 0.3. The
            // bones must not push each other apart because of it.
            bone.transform().setLocalPosition({0, 0, i == 0 ? 0.f : 0.6f});
            auto& capsule = bone.addComponent<CapsuleCollider>();
            capsule.setAxis(CapsuleCollider::Axis::Z);
            capsule.setRadius(0.15f);
            capsule.setHeight(0.9f);
            bone.addComponent<RigidBody>().setMass(10);
            parent = &bone.transform();
        }
        return root;
    });
    SceneObject& doll = engine.spawn(ragdoll, {0, 2, 0}, {});
    frames(150);

    Transform* pelvis = doll.transform().find("Pelvis");
    Transform* spine = doll.transform().find("Pelvis/Spine");
    Transform* head = doll.transform().find("Pelvis/Spine/Head");
    // A capsule lying on the ground has its centre one radius up. A bone that also inherited its
    // parent's fall would end up lower.
    for (Transform* t : {pelvis, spine, head}) EXPECT_NEAR(t->position().y, 0.15f, 0.05f) << t->object().name();
    EXPECT_NEAR(distance(spine->position(), pelvis->position()), 0.6f, 0.05f) << "no bone pushed its parent away";
    EXPECT_NEAR(distance(head->position(), spine->position()), 0.6f, 0.05f);

    RayHit hit;
    // The spine's centre is at 0.6 along the doll, past the pelvis's end at 0.45 and before the
    // head's start at 0.75, so a ray from above meets the spine alone.
    ASSERT_TRUE(physics().raycast(spine->position() + Vec3{0, 2, 0}, Vec3::down(), 5, hit));
    EXPECT_EQ(hit.collider, spine->object().getComponent<Collider>());
    EXPECT_EQ(hit.rigidBody(), spine->object().getComponent<RigidBody>());
}

TEST_F(BodyTest, KeptBodiesJoinTheNextScenesWorld) {
    engine.registerScene(0, "Yard", [](Engine& e) {
        SceneObject& floor = e.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
    });
    engine.registerScene(1, "Void", [](Engine&) {});
    engine.loadSceneNow(0);
    SceneObject& crate = box("Crate", {0, 1, 0});
    body(crate);
    engine.keepAcrossLoads(crate);
    frames(50);
    ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.03f);

    // The second scene builds nothing, so whatever the ray finds was carried over. No frame runs
    // in between: the crate must be in the world as soon as the load returns.
    engine.loadSceneNow(1);
    RayHit hit;
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vec3::down(), 10, hit));
    EXPECT_EQ(hit.object().name(), "Crate");
    // Half a second of free fall is about 1.2 m, taking the crate from 0.5 to below -0.5 unless
    // something still holds it.
    frames(25);
    EXPECT_LT(crate.transform().position().y, -0.5f) << "the floor went with its scene";
}

// Runs a small pile-up and returns every pose, as bytes.
std::vector<float> pileUp() {
    // Each call builds its own engine, so no contacts or body order carry over from an earlier
    // run.
    Engine e;
    SceneObject& floor = e.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({40, 1, 40});
    std::vector<SceneObject*> crates;
    for (int i = 0; i < 6; ++i) {
        SceneObject& c = e.createObject("Crate");
        // Gaps of 0.1 between the crates, with shifts and turns that differ by index, make them
        // land off centre and tumble against each other.
        c.transform().setPosition({0.3f * float(i % 2), 0.6f + 1.1f * float(i), 0.2f * float(i % 3)});
        c.transform().setEulerAngles({0, 17.f * float(i), 0});
        c.addComponent<BoxCollider>();
        c.addComponent<RigidBody>();
        crates.push_back(&c);
    }
    for (int i = 0; i < 120; ++i) e.frame(0.02f);
    std::vector<float> poses;
    for (SceneObject* c : crates) {
        Vec3 p = c->transform().position();
        Quat q = c->transform().rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
}

TEST_F(BodyTest, TheSameRunGivesTheSamePosesToTheBit) {
    const std::vector<float> first = pileUp(), second = pileUp();
    // The sizes must agree first, since memcmp reads the first run's length from both buffers.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
