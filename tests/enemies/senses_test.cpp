// An enemy's eyes in the arena: the view cone, the line of sight from the
// raised eye, the flag kept while the player hides inside the sphere and
// cleared when the player leaves it, and a dead owner who sees nothing.
#include <gtest/gtest.h>

#include "enemies/campaign_soldier.h"
#include "enemies/enemy_sences.h"
#include "enemy_scene.h"
#include "game_content.h"

namespace {

using enemy_test::EnemyScene;
using eng::Vec3;

constexpr const char* kSeen = "I SEE U!!!";

// A soldier at the origin looking along +z, its eyes in its head and a sight
// sphere of radius 20 around them.
struct SensesScene : EnemyScene {
    eng::SceneObject& soldier = engine.createObject("Soldier");
    CampaignSoldier& owner = soldier.addComponent<CampaignSoldier>();
    EnemySences* senses = nullptr;

    SensesScene() {
        eng::SceneObject& eyes = engine.createObject("Senses", &soldier.transform());
        eyes.transform().setLocalPosition({0, 0.7f, 0});
        auto& sphere = eyes.addComponent<eng::SphereCollider>();
        sphere.setTrigger(true);
        sphere.setRadius(20);
        senses = &eyes.addComponent<EnemySences>();
    }
};

TEST(EnemySencesTest, SeesOnlyAPlayerInTheConeWithAClearLine) {
    struct Case {
        const char* what;
        Vec3 feet;
        bool wall;
        bool alive;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 10}, false, true, true},
        {"ahead and to the side, inside half the opening", {6, 0, 6}, false, true, true},
        {"behind", {0, 0, -10}, false, true, false},
        {"beside, outside half the opening", {10, 0, 2}, false, true, false},
        {"ahead behind a wall", {0, 0, 10}, true, true, false},
        {"ahead but beyond the sphere", {0, 0, 25}, false, true, false},
        {"ahead of a dead owner", {0, 0, 10}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SensesScene s;
        s.placePlayer(c.feet);
        if (c.wall) s.box("Wall", {0, 1.5f, 5}, {6, 3, 0.5f});
        s.owner.alive = c.alive;
        s.frames(5);
        EXPECT_EQ(s.senses->playerInSight, c.seen);
        EXPECT_EQ(s.engine.log().contains(kSeen), c.seen);
    }
}

TEST(EnemySencesTest, HidingInsideTheSphereKeepsTheFlagAndLeavingItClearsIt) {
    SensesScene s;
    s.box("Wall", {8, 1.5f, 10}, {0.5f, 3, 12});
    s.placePlayer({0, 0, 10});
    s.frames(3);
    ASSERT_TRUE(s.senses->playerInSight);

    // Behind the wall, still inside the sphere: no new sighting, the flag stays.
    s.placePlayer({12, 0, 10});
    s.frames(2);
    s.engine.log().clear();
    s.frames(5);
    EXPECT_FALSE(s.engine.log().contains(kSeen));
    EXPECT_TRUE(s.senses->playerInSight);

    s.placePlayer({0, 0, 30});
    s.frames(3);
    EXPECT_FALSE(s.senses->playerInSight);
}

TEST(EnemySencesTest, OtherObjectsInTheSphereAreIgnored) {
    SensesScene s;
    s.placePlayer({0, 0, 30});
    // A mover tagged "Player" but not the player the senses found.
    eng::SceneObject& other = s.engine.createObject("Other");
    other.setTag(tag::Player);
    other.transform().setPosition({0, 1, 8});
    s.frames(1);
    other.addComponent<eng::CharacterMover>();
    s.frames(5);
    EXPECT_FALSE(s.senses->playerInSight);
}

// The game's campaign soldier carries its eyes in its head: it sees the
// player ahead, and a shot passing beside it goes through its sight sphere.
TEST(EnemySencesTest, TheGamesSoldierSeesThePlayerAheadAndShotsPassItsSightSphere) {
    EnemyScene s;
    eng::SceneObject& soldier = s.engine.spawn(game_content::named("enemies/campaign-soldier"), {0, 0, 0}, {});
    const EnemySences* senses = soldier.getComponentInChildren<EnemySences>();
    ASSERT_TRUE(senses);
    s.placePlayer({0, 0, 10});
    s.frames(5);
    EXPECT_TRUE(senses->playerInSight);
    EXPECT_EQ(s.firstShot({3, 1.5f, -15}, {3, 1.5f, 15}), "");
}

}  // namespace
