// The damage receivers, hit through "ApplyDamage" the way attackers send it,
// and the ragdoll swap.
#include <gtest/gtest.h>

#include "combat/bullet_simple_new.h"
#include "combat/enemy_damage_new.h"
#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/health_controller.h"
#include "combat/object_damage_new.h"
#include "combat/ragdoll.h"
#include "combat_scene.h"
#include "engine/media/animation.h"

namespace combat_test {
namespace {

using eng::Vec3;

// Sending upward lets a hit on a child collider reach a health component on its parent, as the
// torso and arm hits below rely on.
void hit(eng::SceneObject& collider, float amount) {
    collider.send(msg::ApplyDamage, amount, eng::Reach::Upward, eng::Receiver::Optional);
}

// --- HealthController ----------------------------------------------------------

TEST(HealthControllerTest, HitsLowerTheMaximumWhateverTheAmount) {
    // Each hit takes the component's own damage off maxHitPoints and ignores the amount sent. Two
    // hits at 10 turn 100 into 80, and hit points above the new maximum are cut to it, while 50
    // stays 50. Two at 60 give a maximum of -20, yet the hit points stop at 0.
    struct Case {
        const char* name;
        float damage;
        float startHitPoints;  // after the enable hook filled up
        float timeScale;
        float amounts[2];
        float maxAfter, hitPointsAfterHits, hitPointsAfterASecond;
    } cases[] = {
        {"amount ignored", 10, 100, 1, {5, 500}, 80, 80, 80},
        {"below the maximum only regeneration moves", 10, 50, 1, {1, 1}, 80, 50, 52},
        {"a negative maximum pins at 0", 60, 100, 1, {1, 1}, -20, 0, 0},
        {"no healing from 0", 0, 0, 1, {1, 1}, 100, 0, 0},
        {"no healing while paused", 0, 50, 0, {1, 1}, 100, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatScene s;
        auto& target = s.engine.createObject("Crate");
        auto& health = target.addComponent<HealthController>();
        // Read before any frame has run, so the filling up has to happen while the component is
        // being added. The row's own values are written afterwards, or they would be overwritten.
        EXPECT_EQ(health.hitPoints, 100) << "full at enable time";
        health.damage = c.damage;
        health.hitPoints = c.startHitPoints;
        s.engine.time().timeScale = c.timeScale;
        for (float amount : c.amounts) hit(target, amount);
        EXPECT_EQ(health.maxHitPoints, c.maxAfter);
        EXPECT_EQ(health.hitPoints, c.hitPointsAfterHits);
        // Just the row that sits at 50 under a maximum of 80 can move here, gaining 2. The others
        // are at their maximum, at 0 or paused.
        s.engine.run(1, 0.25f);
        EXPECT_FLOAT_EQ(health.hitPoints, c.hitPointsAfterASecond);
    }
}

TEST(HealthControllerTest, NormalizedHealth) {
    CombatScene s;
    auto& health = s.engine.createObject("Crate").addComponent<HealthController>();
    health.hitPoints = 25;
    EXPECT_FLOAT_EQ(health.normalizedHealth(), 0.25f);
}

// --- Head zone on the library enemy's health ---------------------------------------

TEST(EnemyDamageHeadNewTest, HeadHitIsMultipliedOnceByTheEnemysHealth) {
    CombatScene s;
    auto& enemy = s.engine.createObject("Enemy");
    auto& health = enemy.addComponent<EnemyDamageNew>();
    health.hitPoints = 100;
    health.headDamageMultiplier = 3;
    auto& head = s.box("Head", tag::HitBox, {0, 1.7f, 5}, {0.4f, 0.4f, 0.4f}, &enemy.transform());
    // The zone hands its hits to the health it points at. A head hit of 10 must cost 10 × 3 = 30,
    // taking 100 to 70; any other result would mean that the multiplier was applied twice or that
    // the plain hit was counted as well.
    head.addComponent<EnemyDamageHeadNew>().enemyDamage = &health;
    auto& torso = s.box("Torso", tag::HitBox, {0, 1, 5}, {0.6f, 0.8f, 0.4f}, &enemy.transform());

    hit(head, 10);
    EXPECT_FLOAT_EQ(health.hitPoints, 70);
    EXPECT_FALSE(health.headshot) << "the flag is spent on the hit that raised it";
    // A torso hit straight after the head hit costs its plain 10, so the multiplier has not stuck.
    hit(torso, 10);
    EXPECT_FLOAT_EQ(health.hitPoints, 60);

    // The same through a bullet's ray.
    s.fire(eng::Template("Bullet",
                         [](eng::Engine& e) -> eng::SceneObject& {
                             auto& o = e.createObject("Bullet");
                             o.addComponent<BulletSimpleNew>().destroyBulletAfter = 1;
                             return o;
                         }),
           SimpleBulletSetUp{.damage = 5, .speed = 49}, {0, 1.7f, 0});
    // The head's front face is 4.8 units from the muzzle, which a speed of 49 covers in just under
    // 0.1 s. The bullet's 5 becomes 15 in the head zone, taking 60 to 45.
    s.frames(6);
    EXPECT_FLOAT_EQ(health.hitPoints, 45);
}

// --- Ragdoll enemy ---------------------------------------------------------------------

struct RagdollEnemy : CombatScene {
    // Members are built in the order they are declared, so the score manager exists before the
    // enemy and before the constructor's first frame looks for it.
    ManagerScore& score = scoreManager();
    eng::SceneObject& enemy = engine.createObject("Enemy");
    eng::ClipPlayer& clips = enemy.addComponent<eng::ClipPlayer>();
    EnemyDamageRagdollNew& health = enemy.addComponent<EnemyDamageRagdollNew>();
    eng::SceneObject& arm = engine.createObject("Arm", &enemy.transform());

    // The body and head-shot scores differ, so finalScore alone tells which path a hit took.
    RagdollEnemy() {
        health.hitPoints = 100;
        health.pointsToAdd = 10;
        health.headShotPoints = 50;
        health.dieSound = eng::makeSound("groan", 1);
        auto& part = arm.addComponent<BodyPartsDamageNew>();
        part.healthScript = &health;
        frames(1);  // the first frame finds the score manager
    }
};

// The checks before runFor see what the hit does at once: the enemy goes limp, the hit feedback is
// set and the sound plays. The score follows after half a second and counts a kill although 70 hit
// points remain, because going limp is what scores here, not reaching 0.
TEST(EnemyDamageRagdollNewTest, BodyHitGoesLimpAndScoresHalfASecondLater) {
    RagdollEnemy s;
    hit(s.enemy, 30);
    EXPECT_FLOAT_EQ(s.health.hitPoints, 70);
    EXPECT_FALSE(s.clips.enabled()) << "limp";
    EXPECT_EQ(s.score.time, 1) << "hit feedback at once";
    EXPECT_EQ(s.named("One shot audio").size(), 1u) << "the die sound at the enemy";
    EXPECT_EQ(s.score.killedEnemies, 0);
    s.runFor(0.5f);
    EXPECT_EQ(s.score.killedEnemies, 1);
    EXPECT_EQ(s.score.finalScore, 10);
}

TEST(EnemyDamageRagdollNewTest, AfterAHeadHitOnlyHeadHitsCountUntilItGotUp) {
    RagdollEnemy s;
    hit(s.arm, 10);  // the zone forwards twice the damage as a head hit; the body ignores the same message
    EXPECT_FLOAT_EQ(s.health.hitPoints, 80);
    EXPECT_TRUE(s.health.headshot);
    EXPECT_FALSE(s.clips.enabled());
    EXPECT_EQ(s.score.finalScore, 50) << "the head-shot score at once";
    EXPECT_TRUE(s.named("One shot audio").empty()) << "no die sound for a head hit";

    hit(s.enemy, 30);
    EXPECT_FLOAT_EQ(s.health.hitPoints, 80) << "body hits are ignored";
    // The zone doubles both amounts: 80 - 40 - 50 = -10. From there a further head hit changes
    // nothing.
    hit(s.arm, 20);
    hit(s.arm, 25);
    EXPECT_FLOAT_EQ(s.health.hitPoints, -10) << "head hits keep counting";
    hit(s.arm, 15);
    EXPECT_FLOAT_EQ(s.health.hitPoints, -10) << "nothing once down";

    // The two runs bracket the 5 s the enemy stays down: at 4.9 s it still lies there, at 5.1 s it
    // is up. All the hits above land at the same moment, so the wait starts from a single point in
    // time.
    s.runFor(4.9f);
    EXPECT_FLOAT_EQ(s.health.hitPoints, -10);
    s.runFor(0.2f);
    EXPECT_FLOAT_EQ(s.health.hitPoints, 10) << "got up";
    EXPECT_TRUE(s.clips.enabled());
    EXPECT_FALSE(s.health.headshot);
    hit(s.enemy, 4);
    EXPECT_FLOAT_EQ(s.health.hitPoints, 6) << "body hits count again";
}

// A body hit of 100 leaves exactly 0, and the enemy stays limp. One of 120 leaves -20, and it gets
// up with 10. The head-hit test gets up from -10 with the same 10, so the hit points are set on
// getting up, not added to.
TEST(EnemyDamageRagdollNewTest, GetsUpOnlyFromBelowZero) {
    struct Case {
        float damage;
        float hitPointsLater;
        bool clipsLater;
    } cases[] = {{100, 0, false}, {120, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        RagdollEnemy s;
        hit(s.enemy, c.damage);
        s.runFor(6);
        EXPECT_FLOAT_EQ(s.health.hitPoints, c.hitPointsLater);
        EXPECT_EQ(s.clips.enabled(), c.clipsLater);
    }
}

// --- Destructible prop -------------------------------------------------------------

TEST(ObjectDamageNewTest, BreaksIntoAWreckThatKeepsItsMotionAndScoresAKill) {
    CombatScene s;
    ManagerScore& score = s.scoreManager();
    auto& prop = s.box("Barrel", tag::Metal, {0, 2, 5}, {1, 1, 1});
    auto& body = prop.addComponent<eng::RigidBody>();
    // Without gravity the velocities and the height stay as set, so the wreck can be compared with
    // plain numbers.
    body.setUseGravity(false);
    auto& damage = prop.addComponent<ObjectDamageNew>();
    damage.hitPoints = 50;
    damage.pointsToAdd = 75;
    damage.deadReplacement = eng::Template("Wreck", [](eng::Engine& e) -> eng::SceneObject& {
        auto& o = e.createObject("Wreck");
        o.addComponent<eng::BoxCollider>();
        o.addComponent<eng::RigidBody>().setUseGravity(false);
        return o;
    });
    // The handle turns false once the prop is removed, which the reference could not report and
    // must not be used to find out.
    eng::Handle<eng::SceneObject> handle = &prop;
    s.frames(1);
    body.setVelocity({1, 0, 0});
    body.setAngularVelocity({0, 30, 0});

    // The first hit leaves 50 - 30 = 20 and gives feedback only; the second takes it below 0 and
    // breaks the prop.
    hit(prop, 30);
    EXPECT_EQ(score.time, 1);
    EXPECT_TRUE(s.named("Wreck").empty());
    hit(prop, 30);
    auto wrecks = s.named("Wreck");
    ASSERT_EQ(wrecks.size(), 1u);
    const eng::RigidBody& wreck = *wrecks[0]->getComponent<eng::RigidBody>();
    EXPECT_NEAR(wreck.velocity().x, 1, 1e-4);
    EXPECT_NEAR(wreck.angularVelocity().y, 30, 1e-2);
    EXPECT_NEAR(wrecks[0]->transform().position().y, 2, 1e-4);
    EXPECT_EQ(score.waitTime, 1);
    EXPECT_EQ(score.killedEnemies, 1);
    EXPECT_EQ(score.finalScore, 75);
    // The broken prop lingers for a moment before it is removed, so it can still be hit. It must
    // not leave a second wreck or score again.
    hit(prop, 30);
    EXPECT_EQ(s.named("Wreck").size(), 1u) << "a broken prop ignores further hits";

    s.runFor(0.28f);
    EXPECT_TRUE(handle);
    s.runFor(0.04f);
    EXPECT_FALSE(handle) << "gone 0.3 s after breaking";
}

// --- Ragdoll swap ------------------------------------------------------------------

// The owner: Root / Spine / Head and Root / Gun; the dead body: Root / Spine / Head and Root / Extra.
struct Swap : CombatScene {
    eng::SceneObject& owner = engine.createObject("Soldier");
    eng::SceneObject& spine = engine.createObject("Spine", &owner.transform());
    eng::SceneObject& head = engine.createObject("Head", &spine.transform());
    eng::SceneObject& gun = engine.createObject("Gun", &owner.transform());

    // The trees differ in both directions: the owner's Gun has no counterpart here, and Extra has
    // none in the owner. Gravity is off in the template, so finding it on later proves that the
    // swap switched it on.
    static eng::Template deadBody() {
        return eng::Template("Ragdoll", [](eng::Engine& e) -> eng::SceneObject& {
            auto& root = e.createObject("Ragdoll");
            auto& spine = e.createObject("Spine", &root.transform());
            spine.addComponent<eng::SphereCollider>();
            spine.addComponent<eng::RigidBody>().setUseGravity(false);
            auto& head = e.createObject("Head", &spine.transform());
            head.addComponent<eng::SphereCollider>();
            head.addComponent<eng::RigidBody>().setUseGravity(false);
            e.createObject("Extra", &root.transform()).transform().setLocalPosition({0, 5, 0});
            return root;
        });
    }

    // The owner, spine and head each get a rotation of their own, so a part that misses its pose
    // fails the comparison even if its parent is right.
    Swap() {
        owner.transform().setPosition({3, 0, 4});
        owner.transform().setRotation(eng::Quat::euler(0, 90, 0));
        spine.transform().setLocalPosition({0, 1, 0});
        spine.transform().setLocalRotation(eng::Quat::euler(20, 0, 0));
        head.transform().setLocalPosition({0, 0.6f, 0.1f});
        head.transform().setLocalRotation(eng::Quat::euler(0, 0, 15));
        gun.transform().setLocalPosition({0.3f, 1, 0.5f});
        owner.addComponent<eng::CapsuleCollider>();
        auto& body = owner.addComponent<eng::RigidBody>();
        body.setUseGravity(false);
        body.setVelocity({2, 0, 0});
    }
};

// Compares world poses, so an error in a parent shows up in its children too.
void expectSamePose(const eng::Transform& a, const eng::Transform& b) {
    EXPECT_NEAR(distance(a.position(), b.position()), 0, 1e-4);
    EXPECT_NEAR(eng::angle(a.rotation(), b.rotation()), 0, 1e-2);
}

TEST(RagdollTest, DeadBodyTakesThePoseOfSameNamedPartsWithTheOwnersVelocity) {
    Swap s;
    auto& instantiator = s.owner.addComponent<RagdollInstantiatorNew>();
    instantiator.deadReplacement = Swap::deadBody();
    instantiator.Die();

    // The owner is deactivated, not destroyed, so its transforms can still be read for the
    // comparison. No frame runs after Die, so physics has not yet moved the body.
    EXPECT_FALSE(s.owner.activeSelf());
    auto bodies = s.named("Ragdoll");
    ASSERT_EQ(bodies.size(), 1u);
    eng::Transform& ragdoll = bodies[0]->transform();
    expectSamePose(ragdoll, s.owner.transform());
    eng::Transform* spine = ragdoll.find("Spine");
    eng::Transform* head = ragdoll.find("Spine/Head");
    ASSERT_TRUE(spine && head);
    expectSamePose(*spine, s.spine.transform());
    expectSamePose(*head, s.head.transform());
    // Both parts must carry the owner's velocity of 2 along x, not just the topmost one with a
    // rigid body.
    for (eng::Transform* part : {spine, head}) {
        const eng::RigidBody& body = *part->object().getComponent<eng::RigidBody>();
        EXPECT_NEAR(body.velocity().x, 2, 1e-4);
        EXPECT_TRUE(body.useGravity());
    }
    const eng::Vec3 extra = ragdoll.find("Extra")->localPosition();
    EXPECT_NEAR(extra.y, 5, 1e-4) << "a part without a namesake stays where the template put it";
}

TEST(RagdollTest, WithoutATemplateNothingHappens) {
    // Without a deadReplacement, Die must not even hide the owner, or the soldier would vanish
    // with nothing in its place.
    Swap s;
    s.owner.addComponent<RagdollInstantiatorNew>().Die();
    EXPECT_TRUE(s.owner.activeSelf());
    EXPECT_TRUE(s.named("Ragdoll").empty());
}

}  // namespace
}  // namespace combat_test
