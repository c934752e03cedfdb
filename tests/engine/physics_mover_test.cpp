// The character mover: grounding, sliding along walls, slopes, steps and
// what it passes through.
#include "engine/physics_scene.h"

using namespace physics_scene;

namespace {

// A mover goes where move() takes it, by a displacement per call rather than a speed, and the
// tests read its position and flags afterwards. Default movers are 2 tall with a radius of 0.5,
// and the wall and step distances below count on that.
class MoverTest : public PhysicsScene {
protected:
    // A player-sized mover whose feet are at `feet`.
    CharacterMover& mover(Vec3 feet) {
        SceneObject& o = object("Player", feet);
        return o.addComponent<CharacterMover>();
    }
    // Moves by `step` once per frame.
    void walk(CharacterMover& m, Vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            m.move(step);
            // The move comes before the frame, so the step and its trigger hooks see the new
            // position.
            engine.frame(kStep);
        }
    }
    // A ramp whose top surface leaves the ground at (x, 0, 2) and rises toward +z.
    void ramp(float x, float degrees) {
        const float a = degrees * kDeg2Rad, length = 10, thickness = 3;
        // The first vector runs up the slope and the second points out of its top surface; they
        // are perpendicular for any angle.
        const Vec3 along{0, std::sin(a), std::cos(a)}, normal{0, std::cos(a), -std::sin(a)};
        // The box is placed by its centre: half its length up the slope and half its thickness
        // below the surface, which puts the lower top edge at z = 2. For 20 degrees that is a
        // centre of about (x, 0.30, 7.21).
        SceneObject& r =
            box("Ramp", Vec3{x, 0, 2} + along * (length / 2) - normal * (thickness / 2), {6, thickness, length});
        // A positive pitch would dip the far end, so the angle is negated.
        r.transform().setEulerAngles({-degrees, 0, 0});
    }
};

TEST_F(MoverTest, GroundedOnTheFloorAndNotInTheAir) {
    ground();
    body(box("Crate", {5, 0.5f, 0}), 50);  // bodies are solid to it too
    CharacterMover& standing = mover({});
    CharacterMover& falling = mover({5, 3, 0});
    // The result is a set of flags, hence the mask. The move needs a downward part for the floor
    // to be met at all.
    EXPECT_TRUE(standing.move({0, -0.1f, 0}) & CharacterMover::Below);
    EXPECT_TRUE(standing.isGrounded());
    EXPECT_NEAR(standing.transform().position().y, 0, 0.1f);

    falling.move({0, -0.5f, 0});
    EXPECT_FALSE(falling.isGrounded());
    EXPECT_NEAR(falling.transform().position().y, 2.5f, 1e-4f);
    // Ten such moves would reach y = -2.5, but the crate's top at 1 stops them.
    walk(falling, {0, -0.5f, 0}, 10);
    EXPECT_TRUE(falling.isGrounded());
    EXPECT_GE(falling.transform().position().y, 1);
    EXPECT_LT(falling.transform().position().y, 1.1f) << "lands within its skin of the crate";
}

TEST_F(MoverTest, SlidesAlongAWallItWalksIntoDiagonally) {
    ground();
    box("Wall", {0, 2, 2}, {40, 4, 1});
    CharacterMover& m = mover({});
    // The small downward part keeps the mover pressed to the floor, so it stays grounded while it
    // slides.
    walk(m, {0.1f, -0.05f, 0.1f}, 40);

    const Vec3 p = m.transform().position();
    EXPECT_LE(p.z, 1.0f) << "the wall's face is at 1.5, the capsule's radius 0.5";
    EXPECT_GT(p.z, 0.85f);
    EXPECT_NEAR(p.x, 4, 0.05f) << "the along-wall part of the motion is kept";
    EXPECT_TRUE(m.collisionFlags() & CharacterMover::Sides);
    EXPECT_TRUE(m.isGrounded());
    // Velocity reports the motion achieved, not the one asked for: 0.1 / 0.02 = 5 m/s along the
    // wall and none into it.
    EXPECT_NEAR(m.velocity().x, 0.1f / kStep, 0.05f);
    EXPECT_NEAR(m.velocity().z, 0, 0.05f);
}

TEST_F(MoverTest, ClimbsWalkableSlopesButNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    ground();
    // The angles lie on both sides of the slope limit, which must fall between 40 and 50 degrees.
    const Case cases[] = {{20, true}, {40, true}, {50, false}, {60, false}};
    std::vector<CharacterMover*> movers;
    for (int i = 0; i < 4; ++i) {
        // Centres 10 apart with ramps 6 wide keep each mover on its own ramp.
        const float x = 10.f * float(i) - 15;
        ramp(x, cases[i].degrees);
        movers.push_back(&mover({x, 0, 0}));
    }
    for (int frame = 0; frame < 60; ++frame) {
        for (CharacterMover* m : movers) m->move({0, -0.1f, 0.1f});
        engine.frame(kStep);
    }
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = movers[i]->transform().position();
        if (cases[i].climbs) {
            // On the flat, 60 moves would end at z = 6, 4 past the ramp's foot, where even the 20
            // degree ramp stands 1.46 high.
            EXPECT_GT(p.y, 1.f) << cases[i].degrees;
            EXPECT_TRUE(movers[i]->isGrounded()) << cases[i].degrees;
        } else {
            EXPECT_LT(p.y, 0.35f) << cases[i].degrees << " degrees, within the step offset";
            EXPECT_LT(p.z, 2.f) << cases[i].degrees;
        }
    }
}

TEST_F(MoverTest, StepsOntoLedgesUpToTheStepOffset) {
    ground();
    // Both ledges start at z = 1 and differ in height, 0.2 against 0.5, with the step offset in
    // between.
    box("Kerb", {0, 0.1f, 3}, {6, 0.2f, 4});
    box("Wall", {10, 0.25f, 3}, {6, 0.5f, 4});
    CharacterMover& low = mover({});
    CharacterMover& high = mover({10, 0, 0});
    for (int frame = 0; frame < 40; ++frame) {
        low.move({0, -0.1f, 0.1f});
        high.move({0, -0.1f, 0.1f});
        engine.frame(kStep);
    }
    EXPECT_NEAR(low.transform().position().y, 0.2f, 0.1f);
    EXPECT_GT(low.transform().position().z, 3.5f);
    // Blocked, the capsule stops with its centre one radius before the face, near z = 0.5.
    EXPECT_LT(high.transform().position().z, 0.6f);
}

TEST_F(MoverTest, PassesThroughTriggersAndItsOwnCollidersAndFiresTriggerHooks) {
    ground();
    SceneObject& zone = box("Zone", {0, 1, 3}, {4, 2, 1});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    CharacterMover& m = mover({});
    auto& playerLog = m.object().addComponent<ContactLog>();
    // The shield hangs in the mover's path, 0.7 to 0.9 ahead of its centre, and moves along with
    // it as a child. If it were solid to its owner, the walk could not start.
    SceneObject& shield = box("Shield", {0, 1, 0.8f}, {1, 1, 0.2f});
    shield.transform().setParent(&m.transform());

    walk(m, {0, -0.05f, 0.2f}, 30);
    // Thirty moves of 0.2 give the full 6, so neither zone nor shield took any of it.
    EXPECT_NEAR(m.transform().position().z, 6, 0.01f);
    EXPECT_EQ(zoneLog.count("trigger enter Player"), 1);
    EXPECT_EQ(zoneLog.count("trigger exit Player"), 1);
    EXPECT_EQ(playerLog.count("trigger enter Zone"), 1);
}

}  // namespace
