// The campaign soldier of the game's content on the enemy arena, driven
// through frames and the "ApplyDamage" messages bullets send: guarding until
// it sees the player, the reaction time before its first shot and the
// bursts of bullets it then fires at the player (less the armour), holding
// its fire where the player could not shoot back, a passing
// shot or a hit waking it and its group within earshot, seeking a player it
// cannot see and stopping its hold-off short, the patrol it gives
// up when alert, running to a free cover point and holding it alone, a
// level's difficulty record over the template, and death into its ragdoll;
// and the navigation grid a campaign scene builds its mesh on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/enemy_damage_new.h"
#include "enemies/campaign_soldier.h"
#include "enemies/cover_point.h"
#include "enemies/follow_waypoints_new.h"
#include "enemies/navigation_grid.h"
#include "enemies/soldier_difficulty.h"
#include "enemy_scene.h"
#include "engine/navigation/navigation.h"
#include "game_content.h"
#include "weapons/script_weapon.h"

namespace {

using enemy_test::EnemyScene;
using eng::Vec3;

// Soldiers in a group ("Level Enemies") as a level places them, looking along +Z.
struct SoldierScene : EnemyScene {
    eng::SceneObject& group = engine.createObject("Level Enemies");

    CampaignSoldier& soldier(Vec3 at, float yaw = 0) {
        eng::SceneObject& s = engine.spawn(game_content::named("enemies/campaign-soldier"), at,
                                           eng::Quat::euler(0, yaw, 0), &group.transform());
        return *s.getComponent<CampaignSoldier>();
    }
    CoverPoint& coverPoint(Vec3 at) {
        eng::SceneObject& c = engine.spawn(game_content::named("enemies/cover-point"), at, {}, &group.transform());
        return *c.getComponent<CoverPoint>();
    }
    // Runs frames, noting each bullet that appears (they live 2 s).
    void runCounting(float seconds) {
        for (float t = 0; t < seconds; t += enemy_test::kFrame) {
            engine.frame(enemy_test::kFrame);
            for (const auto& o : engine.allObjects())
                if (o->name() == "Bullet simple") bullets_.insert(o->instanceId());
        }
    }
    int bulletsFired() const { return static_cast<int>(bullets_.size()); }

private:
    std::set<std::int32_t> bullets_;
};

struct SoldierTest : SoldierScene, ::testing::Test {};

TEST(CampaignSoldierTest, GuardsUntilItSeesThePlayerThenShootsAfterItsReactionTime) {
    struct Case {
        const char* what;
        float yaw;
        bool seen;
    } cases[] = {{"facing the player", 0, true}, {"with its back to the player", 180, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierScene s;
        ASSERT_TRUE(s.buildMesh());
        CampaignSoldier& guard = s.soldier({0, 0, 0}, c.yaw);
        guard.reactionTime = 1;
        guard.aimError = 0;
        s.runCounting(0.6f);
        EXPECT_EQ(guard.alert, c.seen);
        EXPECT_EQ(s.bulletsFired(), 0) << "within its reaction time it holds its fire";
        EXPECT_EQ(s.health->hitPoints, 200);
        s.runCounting(3);
        EXPECT_EQ(guard.alert, c.seen);
        if (!c.seen) {
            EXPECT_EQ(s.bulletsFired(), 0);
            EXPECT_EQ(s.health->hitPoints, 200);
            continue;
        }
        // Bursts of three; aimed straight, every bullet lands for its damage.
        EXPECT_GE(s.bulletsFired(), 3);
        const float taken = 200 - s.health->hitPoints;
        EXPECT_GT(taken, 0);
        EXPECT_EQ(static_cast<int>(taken) % static_cast<int>(guard.damage), 0);
    }
}

// A ledge's lip just before its feet hides its middle from the player; its
// muzzle, 0.6 m ahead, peeks past it. It holds its fire until the player
// could shoot back.
TEST_F(SoldierTest, FiresOnlyWhereThePlayerCouldShootBack) {
    eng::SceneObject& lip = box("Lip", {0, 0.65f, 0.35f}, {2, 1.3f, 0.3f});
    ASSERT_TRUE(buildMesh());
    CampaignSoldier& guard = soldier({0, 0, 0});
    guard.reactionTime = 0.2f;
    guard.aimError = 0;
    guard.Alert();
    runCounting(2);
    EXPECT_EQ(bulletsFired(), 0);
    EXPECT_EQ(health->hitPoints, 200);
    engine.destroy(lip);
    runCounting(2);
    EXPECT_GT(bulletsFired(), 0);
}

TEST_F(SoldierTest, TheSkillCardsArmourTakesOffEachBullet) {
    ASSERT_TRUE(buildMesh());
    CampaignSoldier& guard = soldier({0, 0, 0});
    guard.aimError = 0;
    guard.damage = 8;
    health->protectFromDamage = 5;
    runCounting(3);
    ASSERT_GE(bulletsFired(), 3);
    const int landed = static_cast<int>(200 - health->hitPoints) / 3;
    EXPECT_GT(landed, 0);
    EXPECT_EQ(200 - health->hitPoints, landed * 3.f) << "each bullet of 8 takes 3 past an armour of 5";
}

TEST_F(SoldierTest, AHitWakesItAndTheOnesWithinEarshot) {
    ASSERT_TRUE(buildMesh());
    // All facing away from the player, who stands behind them.
    CampaignSoldier& hit = soldier({0, 0, 0});
    CampaignSoldier& near = soldier({6, 0, 0});
    CampaignSoldier& far = soldier({-18, 0, 0});
    placePlayer({0, 0, -15});
    for (CampaignSoldier* s : {&hit, &near, &far}) s->transform().setRotation(eng::Quat::euler(0, 0, 0));
    frames(5);
    ASSERT_FALSE(hit.alert);
    EnemyScene::hit(hit.object(), "Body", 10);
    EXPECT_TRUE(hit.alert);
    EXPECT_TRUE(near.alert);
    EXPECT_FALSE(far.alert) << "18 m is beyond its 15 m shout";
    EXPECT_EQ(hit.getComponent<EnemyDamageNew>()->hitPoints, 90);
}

TEST(CampaignSoldierTest, AShotOfThePlayersPassingNearWakesIt) {
    struct Case {
        const char* what;
        float aimX;  // where along x the shot crosses the soldier's line
        bool wakes;
    } cases[] = {{"a metre beside its chest", 1, true}, {"ten metres off", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierScene s;
        ASSERT_TRUE(s.buildMesh());
        // The player's gun, its muzzle at the player's eye; the soldier 20 m
        // ahead of the player, its back turned.
        eng::SceneObject& gun = s.engine.createObject("Gun", &s.player.transform());
        eng::SceneObject& muzzle = s.engine.createObject("Muzzle", &gun.transform());
        auto& firearm = gun.addComponent<ScriptWeapon>();
        firearm.bulletPosition = &muzzle;
        firearm.bulletsLeft = 30;
        CampaignSoldier& guard = s.soldier({0, 0, 30}, 0);
        s.frames(20);
        ASSERT_FALSE(guard.alert);
        const Vec3 from = muzzle.transform().position();
        muzzle.transform().setRotation(eng::Quat::lookRotation(Vec3{c.aimX, 1.2f, 30} - from));
        firearm.bulletsLeft = 29;
        s.frames(20);
        EXPECT_EQ(guard.alert, c.wakes);
    }
}

TEST_F(SoldierTest, RunsToTheNearestFreeCoverPointAndHoldsItAlone) {
    box("Crate", {0, 0.75f, 8}, {3, 1.5f, 1});
    CoverPoint& taken = coverPoint({0, 0, 6.5f});
    CoverPoint& farther = coverPoint({8, 0, 6.5f});
    ASSERT_TRUE(buildMesh());
    CampaignSoldier& first = soldier({1, 0, 0});
    CampaignSoldier& second = soldier({-1, 0, 0});
    placePlayer({0, 0, 25});
    EnemyScene::hit(first.object(), "Body", 1);
    ASSERT_TRUE(second.alert);
    EXPECT_EQ(taken.occupant.get(), &first);
    EXPECT_EQ(farther.occupant.get(), &second) << "the nearer point is held";
    runFor(4);
    EXPECT_LT(flatDistance(first.transform().position(), taken.transform().position()), 0.8f);
    EXPECT_LT(flatDistance(second.transform().position(), farther.transform().position()), 0.8f);

    // Dead, it lets its point go.
    EnemyScene::hit(first.object(), "Body", 1000);
    frames(2);
    EXPECT_TRUE(taken.free());
}

// Seeking a player it cannot see, it walks up and stops `holdOff` short (so
// it never stands in the car or against the wall the player is behind).
TEST(CampaignSoldierTest, SeekingThePlayerItStopsItsHoldOffShort) {
    for (float holdOff : {8.f, 4.f}) {
        SCOPED_TRACE(testing::Message() << "holdOff " << holdOff);
        SoldierScene s;
        s.box("Wall", {0, 1.5f, 20}, {8, 3, 0.5f});
        ASSERT_TRUE(s.buildMesh());
        s.placePlayer({0, 0, 21.5f});
        CampaignSoldier& guard = s.soldier({0, 0, 0});
        guard.holdOff = holdOff;
        EnemyScene::hit(guard.object(), "Body", 1);
        ASSERT_TRUE(guard.alert);
        s.runFor(20);
        const float apart = flatDistance(guard.transform().position(), s.player.transform().position());
        EXPECT_LE(apart, holdOff + 0.5f) << "it came up";
        EXPECT_GE(apart, holdOff - 1.f) << "and held off";
        const Vec3 stopped = guard.transform().position();
        s.runFor(5);
        EXPECT_LT(flatDistance(guard.transform().position(), stopped), 0.3f) << "and stays there";
    }
}

TEST_F(SoldierTest, WalksItsWaypointsUntilAlertThenStopsPatrolling) {
    ASSERT_TRUE(buildMesh());
    // The player behind it as it walks east, so only the hit wakes it.
    placePlayer({-19, 0, 5});
    CampaignSoldier& s = soldier({-15, 0, 0}, 90);
    eng::SceneObject& east = engine.createObject("East");
    east.transform().setPosition({15, 0, 0});
    eng::SceneObject& west = engine.createObject("West");
    west.transform().setPosition({-15, 0, 0});
    auto& patrol = s.object().addComponent<FollowWaypointsNew>();
    patrol.waypoint = {&east, &west};
    patrol.speed = 2;
    patrol.rotationSpeed = 3;
    runFor(3);
    ASSERT_FALSE(s.alert);
    EXPECT_GT(s.transform().position().x, -10) << "on its way east";
    EnemyScene::hit(s.object(), "Body", 1);
    EXPECT_FALSE(patrol.enabled());
    const Vec3 stopped = s.transform().position();
    runFor(1);
    EXPECT_LT(flatDistance(s.transform().position(), stopped), 0.5f);
}

TEST_F(SoldierTest, ALevelsDifficultyOverridesTheTemplateWhereItIsSet) {
    auto& difficulty = group.addComponent<SoldierDifficulty>();
    difficulty.reactionTime = 2.5f;
    difficulty.aimError = 1;
    ASSERT_TRUE(buildMesh());
    CampaignSoldier& s = soldier({0, 0, 0});
    const float templateDamage = s.damage;
    frames(2);
    EXPECT_EQ(s.reactionTime, 2.5f);
    EXPECT_EQ(s.aimError, 1);
    EXPECT_EQ(s.damage, templateDamage) << "left below 0: the template's";
}

TEST_F(SoldierTest, DiesIntoItsRagdoll) {
    ASSERT_TRUE(buildMesh());
    CampaignSoldier& s = soldier({3, 0, 2});
    const eng::Handle<eng::SceneObject> living = &s.object();
    const Vec3 stood = living->transform().position();
    frames(2);
    EnemyScene::hit(*living, "Head", 60);
    frames(2);
    eng::SceneObject* body = engine.findObject("Soldier Body");
    ASSERT_NE(body, nullptr);
    EXPECT_LT(flatDistance(body->transform().position(), stood), 0.01f);
    EXPECT_FALSE(living) << "the living soldier is gone";
    EXPECT_EQ(engine.findComponents<CampaignSoldier>().size(), 0u);
}

}  // namespace

namespace {

TEST(NavigationGridTest, SetsTheCellsWhileItsObjectIsInTheSceneAndGivesThemBack) {
    GameScene s(enemy_test::kFrame);
    const float before = s.engine.part<eng::Navigation>().settings().cellSize;
    eng::SceneObject& hidden = s.engine.createObject("Hidden");
    hidden.setActive(false);
    hidden.addComponent<NavigationGrid>().cellSize = 1;
    eng::SceneObject& shown = s.engine.createObject("Shown");
    shown.addComponent<NavigationGrid>().cellSize = 0.5f;
    s.frames();
    EXPECT_EQ(s.engine.part<eng::Navigation>().settings().cellSize, 0.5f) << "an inactive object changes nothing";
    s.engine.destroy(shown);
    s.frames();
    EXPECT_EQ(s.engine.part<eng::Navigation>().settings().cellSize, before);
}

}  // namespace
