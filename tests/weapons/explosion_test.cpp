// Explosions through the scene: the player pass (shake, the ray, the halved
// falloff, the shield card), the object pass (the 400 for receivers, the
// 64-bit falloff and the push per ray), removal, and the wreck's blasts.
#include <gtest/gtest.h>

#include <cmath>

#include "player/health_controller_player.h"
#include "weapons/explosives_scene.h"

namespace explosives_test {
namespace {

using eng::Vec3;

// The player: a capsule mover with the health on it and the shake target below.
struct PlayerInScene : ExplosivesScene {
    // The mover, the health and the player tag all sit on this one object; the shake target hangs
    // below it as a child, so a turn of the child leaves the player as it was.
    eng::SceneObject& player = engine.createObject("PlayerController");
    eng::SceneObject& shakeTarget = engine.createObject("MainCamera", &player.transform());
    HealthControllerPlayer* health = nullptr;

    // The default blast damage is 100, so a player with 200 outlives even an unhalved hit and the
    // points left over show the exact amount taken.
    explicit PlayerInScene(Vec3 at) {
        player.setTag(tag::Player);
        player.transform().setPosition(at);
        player.addComponent<eng::CharacterMover>();
        health = &player.addComponent<HealthControllerPlayer>();
        health->hitPoints = 200;
        health->kickGO3 = &shakeTarget;
    }
    // Compares the world rotation, so the player itself must stay unrotated here: a turn of the
    // parent would count as a shake too.
    bool shaken() const { return shakeTarget.transform().rotation() != eng::Quat::identity(); }
};

// With the default radius of 5, the shake reaches out to 5 and the damage only to 5 / 3, about
// 1.67. At z = 1 the player loses 40 of 200, at z = 3 they are shaken but keep all 200, and at z =
// 7 neither happens.
TEST(ExplosionTest, PlayerIsShakenWithinTheRadiusAndDamagedOnlyInLineOfSightWithinAThird) {
    struct Case {
        const char* what;
        Vec3 player;
        bool shield, wall, shaken;
        float hitPoints;
    } cases[] = {
        // Raised 1 unit the collider's position is 1 from the centre: (1 − 1/5) × 100 halved.
        {"in reach", {0, -1, 1}, false, false, true, 160},
        {"shield card", {0, -1, 1}, true, false, false, 200},
        {"behind a wall", {0, -1, 1}, false, true, true, 200},
        {"outside a third of the radius", {0, -1, 3}, false, false, true, 200},
        {"outside the radius", {0, -1, 7}, false, false, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInScene s(c.player);
        s.health->noExplosion = c.shield;
        // The slab fills z from 0.35 to 0.45, between the centre and the player at z = 1. It stops
        // the damage but not the shake, which needs no line of sight.
        if (c.wall) s.box("Wall", {0, 0, 0.4f}, {4, 4, 0.1f});
        s.engine.spawn(explosionTemplate(), {0, 0, 0}, {});
        s.frames(1);
        EXPECT_EQ(s.shaken(), c.shaken);
        EXPECT_FLOAT_EQ(s.health->hitPoints, c.hitPoints);
        s.frames(5);
        EXPECT_FLOAT_EQ(s.health->hitPoints, c.hitPoints) << "the damage comes once";
    }
}

// The boxes stand on one line from the centre, and the second gets its 400 from behind the first,
// so receivers need no line of sight. The third starts at z = 2.4, past 5 / 3.
TEST(ExplosionTest, EveryDamageReceiverWithinAThirdGetsExactly400WhateverTheDistance) {
    ExplosivesScene s;
    std::vector<DamageLog*> logs;
    for (float z : {0.5f, 1.5f, 2.5f}) {
        eng::SceneObject& owner = s.engine.createObject("Car");
        // The collider sits on the child and the log on the owner, so an entry in the log proves
        // that the message travelled up the hierarchy.
        s.box(std::string(objname::DamageReceiver), {0, 0, z}, {0.2f, 0.2f, 0.2f}, &owner.transform());
        logs.push_back(&owner.addComponent<DamageLog>());
    }
    s.engine.spawn(explosionTemplate(), {0, 0, 0}, {});
    s.frames(1);
    EXPECT_EQ(logs[0]->got, std::vector<double>{400}) << "upward to the owner";
    EXPECT_EQ(logs[1]->got, std::vector<double>{400});
    EXPECT_TRUE(logs[2]->got.empty()) << "beyond a third of the radius";
}

TEST(ExplosionTest, BodiesWhoseRaysMeetABodyInFrontGiveThatBodyTheirDamageAndTheirPush) {
    // The front body alone, then with two bodies behind it whose rays meet it.
    auto frontSpeed = [](bool withBodiesBehind, std::vector<double>& frontGot, std::vector<double>& behindGot) {
        ExplosivesScene s;
        eng::SceneObject& front = s.body("Front", {0, 0, 1}, {0.4f, 0.4f, 0.4f});
        std::vector<eng::SceneObject*> behind;
        // The line from the centre to a back body crosses the front face at z = 0.8 about 0.08 off
        // the axis, inside the half-width of 0.2, so both rays end on the front body.
        if (withBodiesBehind)
            for (float x : {-0.15f, 0.15f}) behind.push_back(&s.body("Behind", {x, 0, 1.55f}, {0.2f, 0.2f, 0.1f}));
        s.engine.spawn(explosionTemplate(), {0, 0, 0}, {});
        s.frames(2);  // the first physics step comes in the second frame
        frontGot = front.getComponent<DamageLog>()->got;
        for (eng::SceneObject* b : behind) {
            for (double d : b->getComponent<DamageLog>()->got) behindGot.push_back(d);
            // Exact zero can be asked for because these bodies float without gravity and a gap
            // from z = 1.2 to 1.5 parts them from the front body.
            EXPECT_EQ(b->getComponent<eng::RigidBody>()->velocity(), Vec3::zero()) << "not pushed";
        }
        return front.getComponent<eng::RigidBody>()->velocity();
    };
    std::vector<double> alone, aloneBehind, crowded, crowdedBehind;
    const Vec3 one = frontSpeed(false, alone, aloneBehind);
    const Vec3 three = frontSpeed(true, crowded, crowdedBehind);
    // The hit collider's position is 1 from the centre: (1 − 1/5) × 100, as a 64-bit value.
    EXPECT_EQ(alone, std::vector<double>{80});
    EXPECT_EQ(crowded, (std::vector<double>{80, 80, 80})) << "its own ray and one per body behind";
    EXPECT_TRUE(crowdedBehind.empty());
    EXPECT_GT(one.z, 0);
    EXPECT_NEAR(three.z, 3 * one.z, 1e-4f);
}

// Half a second is 32 frames of 1/64 s. The object must outlast exactly that time and be gone
// within two more frames.
TEST(ExplosionTest, TheExplosionObjectIsRemovedAfterItsTimeout) {
    ExplosivesScene s;
    s.engine.spawn(explosionTemplate({.timeout = 0.5f}), {0, 0, 0}, {});
    s.seconds(0.5f);
    EXPECT_EQ(s.count("Explosion"), 1u);
    s.frames(2);
    EXPECT_EQ(s.count("Explosion"), 0u);
}

TEST(WreckExplosionTest, EnableBlastsAboveThenInPlaceFreesThePartsAndRemovesTheWreck) {
    ExplosivesScene s;
    eng::SceneObject& wreck = s.engine.createObject("Wreck");
    wreck.transform().setPosition({2, 0, 3});
    eng::SceneObject& part = s.body("Rotor", {2, 1, 3}, {1, 0.1f, 1});
    // A drag of 5 differs from the 0.1 found after the second blast, so the two readings below
    // show when the part is let go.
    part.getComponent<eng::RigidBody>()->setDrag(5);
    auto& blasts = wreck.addComponent<OnEnabledExpoladNew>();
    blasts.explosion = marker("First Blast");
    blasts.explosion2 = marker("Second Blast");
    blasts.destryAfter = 1;
    blasts.explSound = kClick;
    blasts.rigidb = {part.getComponent<eng::RigidBody>()};

    // No frame runs between this message and the checks after it, so the first blast, 5 above the
    // wreck, and its sound must come from the handling of Enable itself.
    wreck.send(msg::Enable, {}, eng::Reach::Downward);
    ASSERT_EQ(s.count("First Blast"), 1u);
    EXPECT_EQ(s.named("First Blast")[0]->transform().position(), (Vec3{2, 5, 3}));
    ASSERT_EQ(s.count("One shot audio"), 1u);
    const auto* sound = s.named("One shot audio")[0]->getComponent<eng::SoundEmitter>();
    EXPECT_EQ(sound->maxDistance, 1000);
    EXPECT_EQ(s.count("Second Blast"), 0u);
    EXPECT_EQ(part.getComponent<eng::RigidBody>()->drag(), 5);

    const double start = s.now();
    ASSERT_TRUE(s.until([&] { return s.count("Second Blast") == 1; }));
    // 0.1 s is 6.4 frames, so the wait ends on the seventh, at about 0.109 s; the tolerance of one
    // frame covers the difference.
    EXPECT_NEAR(s.now() - start, 0.1, kFrame);
    EXPECT_EQ(part.getComponent<eng::RigidBody>()->drag(), 0.1f);
    // This second starts at the second blast, so at least 1.1 s have passed since Enable, more
    // than destryAfter.
    s.seconds(1);
    EXPECT_EQ(s.count("Wreck"), 0u);
}

// The charge's expl is left unset. That costs one log line, not one for each of the three frames,
// and the charge is removed all the same.
TEST(ExplosionTest, AnEmptyExplosionTemplateSpawnsNothingAndLogsOneLine) {
    ExplosivesScene s;
    eng::SceneObject& charge = s.engine.createObject("Charge");
    charge.addComponent<ScripotExplosion>().Activate();
    s.frames(3);
    EXPECT_EQ(s.engine.log().lines(),
              std::vector<std::string>{"ScripotExplosion on Charge: no explosion template, nothing spawned"});
    EXPECT_EQ(s.count("Charge"), 0u);
}

}  // namespace
}  // namespace explosives_test
