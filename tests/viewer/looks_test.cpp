// What a thing without a model or texture looks like: its material when it
// says something, else what it is (the enemy it is part of, its name, its tag).
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "viewer/looks.h"

namespace {

using namespace eng;

// Asks for the looks of a small cast of objects and mostly compares colour channels rather than
// exact values, so shades can be tuned freely. White is passed as the colour of a material that
// says nothing, and red as one that does.
TEST(Looks, AThingIsColouredByWhatItIsUnlessItsMaterialSays) {
    Engine engine;
    SceneObject& zombie = engine.createObject("Runner Zombie");
    zombie.setTag("Enemy");
    SceneObject& zombieHead = engine.createObject("Head", &zombie.transform());
    zombieHead.setTag("HitBox");
    // Without a tag of its own, the leg has just its name and its parent to go by.
    SceneObject& zombieLeg = engine.createObject("Left Leg", &zombie.transform());
    SceneObject& boss = engine.createObject("Boss");
    boss.setTag("Enemy");
    // Named like the zombie's head, so the parent must make the difference.
    SceneObject& bossHead = engine.createObject("Head", &boss.transform());
    SceneObject& ground = engine.createObject("Ground");
    ground.setTag("Concrete");
    SceneObject& wall = engine.createObject("Wall");
    // Shares the ground's tag, so a look taken from the tag alone would give both the same colour.
    wall.setTag("Concrete");
    SceneObject& shed = engine.createObject("Shed");
    SceneObject& plain = engine.createObject("Thing");

    const Color white = Color::white();
    const Color zh = viewer::lookOf(zombieHead, white), zl = viewer::lookOf(zombieLeg, white);
    const Color bh = viewer::lookOf(bossHead, white);
    EXPECT_GT(zh.g, zh.r) << "a zombie's skin is green";
    EXPECT_GT(zl.b, zl.r) << "its trousers blue";
    EXPECT_GT(bh.r, 2 * bh.g) << "the boss is red";
    EXPECT_NE(viewer::lookOf(ground, white), viewer::lookOf(wall, white)) << "the ground by its name, not its tag";
    EXPECT_GT(viewer::lookOf(shed, white).r, viewer::lookOf(shed, white).b) << "wood is brown";
    // Nothing is known about this one, so the colour passed in comes back unchanged.
    EXPECT_EQ(viewer::lookOf(plain, white), white);
    const Color red{1, 0, 0, 1};
    EXPECT_EQ(viewer::lookOf(zombieHead, red), red) << "a material's own colour is kept";
}

TEST(Looks, EffectsAreColouredByTheirName) {
    Engine engine;
    const Color blood = viewer::particleLookOf(engine.createObject("Blood"));
    const Color smoke = viewer::particleLookOf(engine.createObject("Smoke L"));
    EXPECT_GT(blood.r, 5 * blood.g);
    // Near equal red and blue keep the smoke from a strong tint; green is not checked.
    EXPECT_NEAR(smoke.r, smoke.b, 0.05f);
}

}  // namespace
