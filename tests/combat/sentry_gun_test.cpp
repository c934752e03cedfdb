// The sentry gun: its health, its explosion, and the controller stand-in
// that aims at enemies and fires bullets of the combat spine.
#include <gtest/gtest.h>

#include "combat/bullet_new.h"
#include "combat/bullet_simple_new.h"
#include "combat_scene.h"
#include "weapons/sentry_gun_ai.h"
#include "weapons/sentry_gun_health_new.h"

namespace combat_test {
namespace {

using eng::Vec3;

// A gun with a muzzle half a unit in front of it. The health is added on request, so the aiming
// test runs without the 10 s service limit that addHealth sets.
struct SentryScene : CombatScene {
    ManagerScore& score = scoreManager();
    eng::SceneObject& gun = engine.createObject("Sentry");
    eng::SceneObject& muzzle = engine.createObject("Muzzle", &gun.transform());
    eng::SoundEmitter& sound = gun.addComponent<eng::SoundEmitter>();
    SentryGunAI& ai = gun.addComponent<SentryGunAI>();

    SentryScene() {
        gun.setTag(tag::SentryGun);
        muzzle.transform().setLocalPosition({0, 0, 0.5f});
        sound.clip = eng::makeSound("boom", 1);
    }
    SentryGunHealthNew& addHealth() {
        auto& health = gun.addComponent<SentryGunHealthNew>();
        health.hitPoints = 50;
        health.pointsToAdd = 200;
        health.sentryGunAI = &ai;
        health.destroyParticles = marker("Sentry fx");
        health.selfDestryAfter = 10;
        return health;
    }
    eng::SceneObject& enemy(const std::string& name, Vec3 at) {
        auto& o = box(name, tag::Enemy, at, {1, 2, 1});
        o.addComponent<DamageLog>();
        return o;
    }
    // Runs until the game clock reads `t`.
    void until(double t) { runFor(static_cast<float>(t - engine.time().time)); }
};

// Hits of 20 and 30 use up the 50 hit points exactly, and that is enough to explode. A single 20
// leaves 30, so that gun lasts until its service ends at 10 s, as an untouched one does. Being
// shot down scores; running out of service does not.
TEST(SentryGunHealthNewTest, ExplodesOnceShotDownOrAtTheEndOfItsService) {
    struct Case {
        const char* name;
        std::vector<float> hits;  // at 0.5 s
        double explodesAt;
        bool scores;
    } cases[] = {
        {"shot down to exactly 0", {20, 30}, 0.5, true},
        {"shot down below 0", {60}, 0.5, true},
        {"damaged but standing", {20}, 10, false},
        {"untouched", {}, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SentryScene s;
        auto& health = s.addHealth();
        eng::Handle<eng::SceneObject> gun = &s.gun;
        s.until(0.5);
        for (float d : c.hits) s.gun.send(msg::ApplyDamage, d, eng::Reach::Upward);
        EXPECT_EQ(s.score.time, c.hits.empty() ? 0 : 1) << "hit feedback";
        // Separates the guns that outlive their hits from those that explode at 0.5 s, within the
        // message itself.
        if (c.explodesAt > 1) {
            s.until(c.explodesAt - 0.1);
            EXPECT_TRUE(s.named("Sentry fx").empty());
            EXPECT_EQ(s.ai.state, 0);
            s.until(c.explodesAt + 0.1);
            // The end of service sets the hit points to 0 whatever was left, here 30 or 50.
            EXPECT_EQ(health.hitPoints, 0);
        }
        EXPECT_EQ(s.named("Sentry fx").size(), 1u);
        EXPECT_EQ(s.ai.state, SentryGunAI::kDestroyed);
        EXPECT_TRUE(s.sound.isPlaying());
        EXPECT_EQ(s.score.killedEnemies, c.scores ? 1 : 0);
        EXPECT_EQ(s.score.finalScore, c.scores ? 200 : 0);

        // By 12 s the end of service has passed for the guns shot down at 0.5 s as well, so a
        // timer still running would show here as a second effect.
        s.until(12);
        EXPECT_EQ(s.named("Sentry fx").size(), 1u) << "never a second explosion";
        s.until(c.explodesAt + 14.9);
        EXPECT_TRUE(gun);
        s.until(c.explodesAt + 15.1);
        EXPECT_FALSE(gun) << "removed 15 s after exploding";
    }
}

eng::Template sentryBullet(bool penetrating) {
    // The flag is captured by value because the factory runs when a shot is fired, long after this
    // function has returned.
    return eng::Template("Sentry bullet", [penetrating](eng::Engine& e) -> eng::SceneObject& {
        auto& o = e.createObject("Sentry bullet");
        if (penetrating) o.addComponent<BulletNew>().destroyBulletAfter = 1;
        else o.addComponent<BulletSimpleNew>().destroyBulletAfter = 1;
        return o;
    });
}

TEST(SentryGunAITest, AimsAtTheNearestEnemyInRangeAndFiresSetUpBullets) {
    for (bool penetrating : {false, true}) {
        SCOPED_TRACE(penetrating ? "BulletNew" : "BulletSimpleNew");
        SentryScene s;
        s.ai.range = 15;
        s.ai.fireRate = 0.5f;
        s.ai.damage = 12;
        s.ai.maxHits = 3;
        s.ai.penetratingBullets = penetrating;
        s.ai.bullet = sentryBullet(penetrating);
        s.ai.muzzle = &s.muzzle;
        // The distances are about 7.1, 12 and 20 against a range of 15: the first is the nearest,
        // the second is next in line and the third is out of reach.
        auto& nearEnemy = s.enemy("Near", {5, 0, 5});
        auto& farEnemy = s.enemy("Far", {0, 0, -12});
        auto& outOfRange = s.enemy("Out", {20, 0, 0});

        s.frames(1);
        // The direction to (5, 0, 5) has length 7.07, so x and z are both 5 / 7.07 = 0.7071. One
        // frame is enough to turn and fire the first bullet.
        const Vec3 aim = s.gun.transform().forward();
        EXPECT_NEAR(aim.x, 0.7071f, 1e-3);
        EXPECT_NEAR(aim.z, 0.7071f, 1e-3);
        if (penetrating) {
            auto* b = s.engine.findComponent<BulletNew>();
            ASSERT_TRUE(b);
            EXPECT_EQ(b->damage, 12);
            EXPECT_EQ(b->maxHits, 3);
            EXPECT_GT(dot(b->transform().forward(), aim), 0.999f);
        } else {
            auto* b = s.engine.findComponent<BulletSimpleNew>();
            ASSERT_TRUE(b);
            EXPECT_EQ(b->damage, 12);
            EXPECT_GT(dot(b->transform().forward(), aim), 0.999f);
        }

        s.runFor(1.2f);  // shots at about 0.02, 0.52 and 1.02 s
        EXPECT_EQ(nearEnemy.getComponent<DamageLog>()->got, std::vector<float>(3, 12));
        EXPECT_TRUE(farEnemy.getComponent<DamageLog>()->got.empty());

        // An inactive enemy is no longer a target, which leaves the one at z = -12, straight along
        // -z.
        nearEnemy.setActive(false);
        s.runFor(0.5f);
        EXPECT_NEAR(s.gun.transform().forward().z, -1, 1e-3) << "turns to the next nearest";

        s.ai.state = SentryGunAI::kDestroyed;
        s.runFor(0.3f);  // bullets in flight land
        // The count is taken after the flying bullets have landed, so a later increase could come
        // only from a new shot.
        const std::size_t landed = farEnemy.getComponent<DamageLog>()->got.size();
        // The enemy moves closer and to the side, well within range. A working gun would turn
        // toward -x and hit it, so an unchanged heading and count show that the destroyed one does
        // neither.
        farEnemy.transform().setPosition({-5, 0, 0});
        s.runFor(2);
        EXPECT_EQ(farEnemy.getComponent<DamageLog>()->got.size(), landed) << "destroyed: no more shots";
        EXPECT_NEAR(s.gun.transform().forward().z, -1, 1e-3) << "parked where it pointed";
        EXPECT_TRUE(outOfRange.getComponent<DamageLog>()->got.empty());
    }
}

}  // namespace
}  // namespace combat_test
