// The thrown and placed explosives after they leave the hand, through frames
// and the scene: the hand grenade's fuse, collider, bounce and chain
// reaction; the sticky grenade's flight, sticking, beeps and removal with
// what it stuck to; the claymore's trigger and damage; the charge's landing.
#include <gtest/gtest.h>

#include "weapons/explosives_scene.h"

namespace explosives_test {
namespace {

using eng::Vec3;

// --- Hand grenade ------------------------------------------------------------------------

TEST(GrenadeTest, TheColliderGrowsOnlyAboveThirtyUnitsASecond) {
    // Thirty itself must stay small: the rule under test is strictly above, so the 30 case expects
    // 0.08 like the one at rest.
    struct Case {
        float speed, radius;
    } cases[] = {{40, 0.28f}, {30, 0.08f}, {0, 0.08f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        ExplosivesScene s;
        eng::SceneObject& g = s.engine.spawn(grenadeTemplate(marker("Explosion")), {0, 50, 0}, {});
        auto* body = g.getComponent<eng::RigidBody>();
        // Without this, falling would add a downward part to the velocity, and the case at exactly
        // 30 would creep over the limit.
        body->setUseGravity(false);
        body->setVelocity({c.speed, 0, 0});
        s.frames(2);
        EXPECT_NEAR(g.getComponent<eng::SphereCollider>()->radius(), c.radius, 1e-5f);
    }
}

TEST(GrenadeTest, TheFuseBlowsItUpOnceWithBothEffectsAndItBouncesWithASound) {
    ExplosivesScene s;
    s.ground();
    // The drop from a height of 1 is short enough for the first bounce to come well inside the 1.5
    // s fuse, so the sound can be awaited before the blast.
    eng::SceneObject& g = s.engine.spawn(grenadeTemplate(marker("Explosion"), 1.5f), {0, 1, 0}, {});
    const auto* voice = g.getComponent<eng::SoundEmitter>();
    ASSERT_TRUE(s.until([&] { return voice->playCount() > 0; }));
    EXPECT_EQ(voice->history()[0].clip, kBounce);
    EXPECT_FLOAT_EQ(voice->history()[0].volume, 0.3f);
    ASSERT_TRUE(s.until([&] { return s.count("Explosion") > 0; }));
    // The scene clock can be compared with the fuse directly because the grenade was spawned
    // before any frame ran.
    EXPECT_NEAR(s.now(), 1.5, kFrame);
    EXPECT_EQ(s.count("Grenade Smoke"), 1u);
    // The grenade is gone after the blast, so from here on only counts by name are used, not g or
    // voice. The extra second gives a repeated blast time to show up.
    s.seconds(1);
    EXPECT_EQ(s.count("Grenade"), 0u);
    EXPECT_EQ(s.count("Explosion"), 1u);
}

TEST(GrenadeTest, AnotherExplosionSetsItOffAFifthOfASecondLaterAndTwoSetItOffOnce) {
    for (int blasts : {1, 2}) {
        SCOPED_TRACE(blasts);
        ExplosivesScene s;
        s.ground();
        // The fuse of 3 s outlasts the whole test, so only the neighbouring blast can set it off.
        // The marker has its own name so that counting it leaves out the explosions spawned below.
        eng::SceneObject& g = s.engine.spawn(grenadeTemplate(marker("Grenade Blast"), 3), {0, 0.08f, 1}, {});
        // Kinematic, so that neither gravity nor the blast's push moves it from its place one unit
        // away.
        g.getComponent<eng::RigidBody>()->setKinematic(true);
        // Both blasts start in the same frame at the same point, so the second arrives while the
        // countdown from the first is still running.
        for (int i = 0; i < blasts; ++i) s.engine.spawn(explosionTemplate(), {0, 0.08f, 0}, {});
        s.frames(1);  // the explosions' first frame
        const double hit = s.now();
        ASSERT_TRUE(s.until([&] { return s.count("Grenade Blast") > 0; }));
        EXPECT_NEAR(s.now() - hit, 0.1, kFrame);
        // Five times the 0.1 s delay: a second countdown would have ended by now and raised the
        // counts to 2.
        s.seconds(0.5f);
        EXPECT_EQ(s.count("Grenade Blast"), 1u);
        EXPECT_EQ(s.count("Grenade Smoke"), 1u);
    }
}

// --- Sticky grenade ------------------------------------------------------------------------

TEST(StickyGrenadeTest, SticksToWhatItMeetsRidesAlongAndVanishesWithoutABlastWhenThatIsRemoved) {
    ExplosivesScene s;
    // Centred at z = 5 and 1 deep, so the face towards the grenade lies at 4.5, where it is
    // expected to stop.
    eng::SceneObject& zombie = s.box("Zombie", {0, 0, 5}, {1, 2, 1});
    eng::SceneObject& g = s.engine.spawn(stickyTemplate(marker("Explosion")), {0, 0, 0}, {});
    auto* sticky = g.getComponent<StickGrenadeScriptNew>();
    ASSERT_TRUE(s.until([&] { return sticky->hasHit; }));
    EXPECT_NEAR(g.transform().position().z, 4.5f, 0.01f) << "on the face it met";
    EXPECT_TRUE(g.getComponent<eng::Collider>()->isTrigger());
    EXPECT_EQ(g.getComponent<eng::SoundEmitter>()->history()[0].clip, kStick);

    zombie.transform().setPosition({3, 0, 5});
    s.frames(1);
    EXPECT_NEAR(g.transform().position().x, 3, 1e-4f) << "follows the anchor under the zombie";

    s.seconds(1);
    // Both references are dead after this: the zombie is destroyed and the grenade goes with it.
    // The checks that follow count by name.
    s.engine.destroy(zombie);
    s.frames(2);
    EXPECT_EQ(s.count("Sticky Grenade"), 0u);
    s.seconds(5);
    EXPECT_EQ(s.count("Explosion"), 0u);
}

TEST(StickyGrenadeTest, BeepsQuickenByATenthOfTheFirstIntervalWithALightAndTheFuseRunsFromSticking) {
    ExplosivesScene s;
    s.box("Wall", {0, 0, 1.2f}, {4, 4, 0.2f});
    eng::SceneObject& g = s.engine.spawn(stickyTemplate(marker("Explosion"), {.timer = 1, .fuse = 3.5f}), {}, {});
    auto* sticky = g.getComponent<StickGrenadeScriptNew>();
    ASSERT_TRUE(s.until([&] { return sticky->hasHit; }));
    const double stuck = s.now();
    // Handles, as the grenade is freed once it goes off.
    const eng::Handle<eng::SoundEmitter> voice(g.getComponent<eng::SoundEmitter>());
    const eng::Handle<eng::LightSource> light(g.transform().find("Light")->object().getComponent<eng::LightSource>());
    std::vector<double> beeps;
    bool lightSeen = false;
    // The voice handle turns false when the grenade is freed, which ends the loop. The 10 s limit
    // stops it if the fuse never fires.
    while (voice && s.count("Explosion") == 0 && s.now() < stuck + 10) {
        const auto before = voice->playCount();
        s.frames(1);
        // The handle is tested again because the frame just run may have freed the grenade.
        if (voice && voice->playCount() > before) {
            beeps.push_back(s.now() - stuck);
            // The light is sampled in the frame of the beep, as it stays on for only 0.1 s.
            lightSeen = lightSeen || light->enabled();
        }
    }
    // 1, then 0.9 and 0.8 after each 0.1 s of light.
    ASSERT_GE(beeps.size(), 3u);
    // Each beep comes after the light time plus the shortened interval: 1.0, then 1.0 + 0.1 + 0.9
    // = 2.0, then 2.0 + 0.1 + 0.8 = 2.9. The tolerance grows by a frame per beep because each wait
    // ends on a frame boundary and the lateness adds up.
    EXPECT_NEAR(beeps[0], 1.0, 2 * kFrame);
    EXPECT_NEAR(beeps[1], 2.0, 3 * kFrame);
    EXPECT_NEAR(beeps[2], 2.9, 4 * kFrame);
    EXPECT_TRUE(lightSeen);
    EXPECT_NEAR(s.now() - stuck, 3.5, 2 * kFrame) << "the fuse runs from sticking";
}

TEST(StickyGrenadeTest, IntoTheOpenSkyItFliesOnAndNeverBlowsUp) {
    ExplosivesScene s;
    eng::SceneObject& g =
        s.engine.spawn(stickyTemplate(marker("Explosion"), {.gravity = 9.81f, .fuse = 1}), {0, 1, 0}, {});
    // Eight times the fuse of 1 s, which has not started because nothing was hit. Free fall over
    // that time is about 314 units, far past the 100 checked below.
    s.seconds(8);
    EXPECT_EQ(s.count("Explosion"), 0u);
    EXPECT_LT(g.transform().position().y, -100) << "still falling";
}

TEST(StickyGrenadeTest, DamageBlowsItUpAFifthOfASecondLaterOnce) {
    ExplosivesScene s;
    s.box("Wall", {0, 0, 1.2f}, {4, 4, 0.2f});
    // A fuse of 30 s keeps the grenade's own countdown out of the measurement.
    eng::SceneObject& g = s.engine.spawn(stickyTemplate(marker("Explosion"), {.fuse = 30}), {}, {});
    ASSERT_TRUE(s.until([&] { return g.getComponent<StickGrenadeScriptNew>()->hasHit; }));
    g.send(msg::ApplyDamage, 10.f, eng::Reach::Upward);
    s.frames(1);
    g.send(msg::ApplyDamage, 10.f, eng::Reach::Upward);
    const double hit = s.now();
    ASSERT_TRUE(s.until([&] { return s.count("Explosion") > 0; }));
    // The clock was read one frame after the first hit, so one frame of the 0.1 s had already
    // passed. A countdown restarted by the second hit would end a frame later.
    EXPECT_NEAR(s.now() - hit, 0.1 - kFrame, kFrame);
    s.seconds(0.5f);
    EXPECT_EQ(s.count("Explosion"), 1u);
}

// --- Claymore --------------------------------------------------------------------------------

TEST(ClaymoreTest, AWalkerTripsItOnceTheBlastComesAtItsPointAndTheMineGoes) {
    ExplosivesScene s;
    s.ground();
    eng::SceneObject& mine = s.engine.spawn(claymoreTemplate(marker("Explosion"), 0.5f), {0, 0.5f, 0}, {});
    eng::SceneObject& walker = s.box("Walker", {0, 1, -3}, {0.5f, 1.8f, 0.5f});
    // Kinematic, so only the translate in the loop moves the walker.
    walker.addComponent<eng::RigidBody>().setKinematic(true);
    double tripped = -1;
    const auto* click = mine.getComponent<eng::SoundEmitter>();
    // The walker keeps advancing after the trip until the blast appears; 200 frames is the limit
    // if it never does.
    for (int i = 0; i < 200 && s.count("Explosion") == 0; ++i) {
        walker.transform().translate({0, 0, 2 * kFrame});
        s.frames(1);
        // Only the first click sets the time; without the guard every later frame would overwrite
        // it.
        if (tripped < 0 && click->playCount() > 0) tripped = s.now();
    }
    ASSERT_GE(tripped, 0);
    EXPECT_TRUE(mine.getComponent<ClaymoreMineNew>()->touched);
    EXPECT_NEAR(s.now() - tripped, 0.5, kFrame);
    ASSERT_EQ(s.count("Explosion"), 1u);
    // The blast point lies 0.2 above the mine's origin at 0.5.
    EXPECT_EQ(s.named("Explosion")[0]->transform().position(), (Vec3{0, 0.7f, 0}));
    // The mine outlasts its blast briefly, so its removal is checked a little later.
    s.seconds(0.12f);
    EXPECT_EQ(s.count("Claymore"), 0u);
    EXPECT_EQ(s.count(std::string(objname::DamageReceiver)), 0u);
    EXPECT_EQ(s.count("Explosion"), 1u) << "the walker inside does not trip it again";
}

TEST(ClaymoreTest, ABlastSetsItOffWithoutATouchAndASecondMessageStartsASecondCountdown) {
    ExplosivesScene s;
    eng::SceneObject& mine = s.engine.spawn(claymoreTemplate(marker("Mine Blast"), 0.5f), {0, 5, 0}, {});
    eng::SceneObject& part = mine.transform().find(std::string(objname::DamageReceiver))->object();
    // A blast nearby reaches its part (400 to a receiver); a bullet's message
    // soon after starts a second countdown, which ends before the removal.
    s.engine.spawn(explosionTemplate(), {0, 5, -1}, {});
    s.frames(1);
    const double first = s.now();
    // This gap keeps the two countdowns apart, so the blast count can be seen at 1 before it
    // reaches 2.
    s.frames(3);
    part.send(msg::ApplyDamage, 10.f, eng::Reach::Upward);
    ASSERT_TRUE(s.until([&] { return s.count("Mine Blast") == 1; }));
    EXPECT_NEAR(s.now() - first, 0.5, kFrame);
    ASSERT_TRUE(s.until([&] { return s.count("Mine Blast") == 2; }, 10));
    s.seconds(0.2f);
    EXPECT_EQ(s.count("Claymore"), 0u);
    EXPECT_EQ(s.count("Mine Blast"), 2u);
}

// --- Charge ----------------------------------------------------------------------------------

TEST(ChargeTest, RestsWhereItLandsOrRidesAlongOnMetalAndBlowsUpWhereItIsNow) {
    for (bool metal : {false, true}) {
        SCOPED_TRACE(metal);
        ExplosivesScene s;
        // Centred at 0.5 and 1 high, so its top is at y = 1, the landing height expected below.
        eng::SceneObject& crate = s.box("Crate", {0, 0.5f, 3}, {2, 1, 2});
        if (metal) crate.setTag(tag::Metal);
        s.ground();
        eng::SceneObject& c = s.engine.spawn(chargeTemplate(marker("Blast"), 6), {0, 2, 0}, {});
        auto* flight = c.getComponent<c4RaycastNew>();
        s.seconds(1.5f);
        // hasHit is set only on metal. On the plain crate the charge has landed too, as the height
        // check shows, yet the flag stays false.
        EXPECT_EQ(flight->hasHit, metal);
        const Vec3 landed = c.transform().position();
        EXPECT_NEAR(landed.y, 1, 0.05f) << "on the crate";
        EXPECT_EQ(c.getComponent<eng::SoundEmitter>()->history()[0].clip, kStick);
        // The move takes the crate, 2 wide, out from under a charge that does not ride along. The
        // metal case must gain the full 4 in x, the plain one nothing.
        crate.transform().translate({4, 0, 0});
        s.frames(1);
        const Vec3 now = c.transform().position();
        EXPECT_NEAR(now.x, metal ? landed.x + 4 : landed.x, 1e-3f);
        // The blast is expected within the call itself: no frame runs before the count, so its
        // position can be compared exactly with the one just read.
        c.getComponent<ScripotExplosion>()->Activate();
        ASSERT_EQ(s.count("Blast"), 1u);
        EXPECT_EQ(s.named("Blast")[0]->transform().position(), now);
    }
}

}  // namespace
}  // namespace explosives_test
