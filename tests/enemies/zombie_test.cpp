// Zombies on a small arena with a navigation mesh, through frames and the
// "ApplyDamage" messages bullets send: hit reactions by hit box and damage
// card, death with its single kill and its removal, the reach at the
// stopping distance, and the chase around an obstacle to the player's side,
// where the attack animation's blows land through the claws.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/enemy_scene.h"
#include "enemies/zombie.h"
#include "flow/enemy_creator.h"
#include "game_content.h"
#include "player/skill_manager.h"

namespace {

using enemy_test::EnemyScene;
using eng::Vec3;
// The two kinds of the wave level, as their content files tune them.
struct Kind {
    const char* templateName;
    float speed;  // until the first hit
};
// The speeds repeat the content files' tuning, and the tests compare the agent's speed with them,
// so retuning a zombie there means changing these numbers too.
const Kind kWalker{"enemies/zombie", 1.2f}, kRunner{"enemies/runner-zombie", 2.4f};
// Per claw and swing, both kinds.
constexpr float kClawDamage = 5;

// A hit box that nobody gave a multiplier.
constexpr const char* kBareBox = "Bare Box";

// The scene and the gtest fixture in one object, so test bodies call frames, hit and spawn
// directly. EnemyScene comes first among the bases, and its engine exists by the time waves is
// bound to a component made from it.
struct ZombieScene : EnemyScene, ::testing::Test {
    EnemyCreator& waves;

    ZombieScene() : waves(engine.createObject("Waves").addComponent<EnemyCreator>()) {
        waves.levelwave = {Wave{1, 5, 10, 0, 1}};
    }

    // Spawns a zombie from its content file and hangs one more hit box on it, linked to the same
    // zombie component but with its multiplier left unset. Every spawned zombie carries this box,
    // so shots in other tests have to miss it.
    eng::SceneObject& spawn(const Kind& kind, Vec3 at) {
        eng::SceneObject& root = engine.spawn(game_content::named(kind.templateName), at, {});
        eng::SceneObject& o = engine.createObject(kBareBox, &root.transform());
        o.setTag(tag::HitBox);
        o.transform().setLocalPosition({0, 1.2f, -0.2f});
        o.addComponent<eng::BoxCollider>().setSize({0.3f, 0.3f, 0.1f});
        o.addComponent<zhitbox>().zombie = root.getComponent<zombie>();
        return root;
    }
    // Turns the damage bonus on for the scene: a hit of 10 on the torso then takes 11, leaving 89
    // of 100.
    void takeDamageCard() {
        eng::SceneObject& o = engine.createObject("Skills");
        o.addComponent<SkillManager>().CritOpen = true;
    }
};

// --- Hits -----------------------------------------------------------------------------

struct HitCase {
    // Becomes the suffix of the generated test's name, so it may hold only letters, digits and
    // underscores, and must differ from the other cases.
    const char* name;
    const char* part;
    bool damageCard;
    float expectedHealth;  // after one hit of 10 on 100
};

// ZombieScene already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct ZombieHit : ZombieScene, ::testing::WithParamInterface<HitCase> {};

TEST_P(ZombieHit, EveryHitBoxHitMakesItBleedRunAndFlinch) {
    const HitCase& c = GetParam();
    if (c.damageCard) takeDamageCard();
    ASSERT_TRUE(buildMesh());
    eng::SceneObject& z = spawn(kWalker, {0, 0, 0});
    auto& self = *z.getComponent<zombie>();
    // One frame lets the zombie start up, so the checks below record its state before the hit: not
    // running, at its template's speed. Without them the later checks could pass on values that
    // were there all along.
    frames(1);
    ASSERT_FALSE(self.animator->getBool("run"));
    ASSERT_EQ(self.agent->speed(), kWalker.speed);

    // The message is handled within this call: health, blood, the run flag and the agent's speed
    // are checked before another frame runs. The animator's state is read only after the next
    // frame.
    hit(z, c.part, 10);
    EXPECT_FLOAT_EQ(self.curHealth, c.expectedHealth);
    EXPECT_TRUE(self.bloodEffect->isPlaying());
    EXPECT_TRUE(self.animator->getBool("run"));
    EXPECT_EQ(self.agent->speed(), 3.f);
    frames(1);
    EXPECT_EQ(self.animator->currentState(), eng::Name("Hit"));
    EXPECT_TRUE(self.acticon);
}

INSTANTIATE_TEST_SUITE_P(
    Zombie, ZombieHit,
    ::testing::Values(HitCase{"Torso", "Torso", false, 90}, HitCase{"HeadCountsTwice", "Head", false, 80},
                      HitCase{"LimbCountsHalf", "Left Leg", false, 95},
                      HitCase{"DamageCardTakesOneTenthMore", "Torso", true, 89},
                      HitCase{"BoxWithoutMultiplierDealsNothingButStillReacts", kBareBox, false, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Its claws reach out before its chest, yet shots from every side meet its hit boxes.
TEST_F(ZombieScene, ShotsPassTheClawsAndMeetTheHitBoxes) {
    // No navigation mesh is built, as this test only casts shots at a zombie standing at the
    // origin.
    eng::SceneObject& z = spawn(kWalker, {0, 0, 0});
    frames(1);
    ASSERT_TRUE(z.transform().find("Left Claw")->object().getComponent<eng::Collider>()->isTrigger());
    struct Shot {
        Vec3 from, to;
        const char* meets;
    };
    // The shots come from the front, the back and the right side. The added bare box spans heights
    // 1.05 to 1.35 and z from -0.25 to -0.15, so none of them meets it: the front shots end at z
    // 0, the one from behind passes below at 0.43, and the side shot runs in front of it at z 0.1.
    for (const Shot& s :
         {Shot{{0.1f, 1.15f, 5}, {0.1f, 1.15f, 0}, "Torso"}, Shot{{-0.1f, 1.62f, 5}, {-0.1f, 1.62f, 0}, "Head"},
          Shot{{0.13f, 0.43f, -5}, {0.13f, 0.43f, 0}, "Right Leg"},
          Shot{{5, 1.15f, 0.1f}, {0, 1.15f, 0.1f}, "Right Arm"}})
        EXPECT_EQ(firstShot(s.from, s.to), s.meets) << "from " << s.from.x << ", " << s.from.y << ", " << s.from.z;
}

// --- Death ----------------------------------------------------------------------------

TEST_F(ZombieScene, DiesOnceReportsOneKillAndIsRemovedTwoSecondsLater) {
    ASSERT_TRUE(buildMesh());
    eng::SceneObject& z = spawn(kWalker, {0, 0, 0});
    auto& self = *z.getComponent<zombie>();
    // The handle turns false once the object is removed, while z and self are plain references
    // that dangle from then on. After the removal only the handle and waves may be read.
    eng::Handle<eng::SceneObject> handle = &z;
    frames(1);
    ASSERT_FLOAT_EQ(waves.killcount, 0);

    // Torso first, 100 - 60 = 40; then the head doubles 30 to 60, giving 40 - 60 = -20. Health is
    // not clamped at 0, so the exact value also shows whether later hits took anything.
    hit(z, "Torso", 60);
    hit(z, "Head", 30);  // 60 + 60: the killing hit goes past 0
    EXPECT_FALSE(self.acticon);
    EXPECT_FLOAT_EQ(self.curHealth, -20);
    EXPECT_FLOAT_EQ(waves.killcount, 1);
    EXPECT_TRUE(self.agent->isStopped());
    EXPECT_FALSE(z.transform().find("Body")->object().getComponent<eng::CapsuleCollider>()->enabled());

    // Bullets still find the body: nothing more is taken or counted.
    hit(z, "Torso", 50);
    hit(z, "Head", 500);
    EXPECT_FLOAT_EQ(self.curHealth, -20);
    EXPECT_FLOAT_EQ(waves.killcount, 1);
    // A second witness of the single kill: the log line beginning with these words, the progress
    // bar's value, appears once despite the two hits after death.
    EXPECT_EQ(engine.log().countStartingWith("进度条的值"), 1u);

    frames(1);
    EXPECT_EQ(self.animator->currentState(), eng::Name("Death"));
    // With the frame before it this stays just short of two seconds after death; the further 0.2 s
    // below goes past them.
    runFor(1.9f);
    EXPECT_TRUE(handle) << "removed early";
    EXPECT_EQ(self.animator->currentState(), eng::Name("Death")) << "a later hit revived the animation";
    runFor(0.2f);
    EXPECT_FALSE(handle);
    EXPECT_FLOAT_EQ(waves.killcount, 1);
}

// The runner's own pace is 2.4, so slowing to a fifth gives 0.48. The waits of 4.9 s and 0.2 s
// enclose the five-second mark, and the end checks that 2.4 itself comes back.
TEST_F(ZombieScene, SlowedForFiveSecondsThenBackToItsOwnPace) {
    ASSERT_TRUE(buildMesh());
    eng::SceneObject& z = spawn(kRunner, {0, 0, 0});
    auto& self = *z.getComponent<zombie>();
    frames(1);
    z.send("TimeLow");
    EXPECT_FLOAT_EQ(self.animator->speed, 0.2f);
    EXPECT_FLOAT_EQ(self.agent->speed(), 0.2f * kRunner.speed);
    runFor(4.9f);
    EXPECT_FLOAT_EQ(self.animator->speed, 0.2f);
    runFor(0.2f);
    EXPECT_FLOAT_EQ(self.animator->speed, 1);
    EXPECT_FLOAT_EQ(self.agent->speed(), kRunner.speed);
}

// --- Reach ----------------------------------------------------------------------------

struct ReachCase {
    const char* name;
    float distance;  // on the ground plane; the player's origin is a metre higher
    bool attacks;
};

struct ZombieReach : ZombieScene, ::testing::WithParamInterface<ReachCase> {};

TEST_P(ZombieReach, StrikesWithinTheStoppingDistanceAndWalksOtherwise) {
    const ReachCase& c = GetParam();
    ASSERT_TRUE(buildMesh());
    // The player stands along +x while the zombie spawns facing +z, so the forward checks below
    // hold only if it really turned. The player's origin is higher, so turning straight at it
    // would also tip the zombie.
    placePlayer({c.distance, 0, 0});
    eng::SceneObject& z = spawn(kWalker, {0, 0, 0});
    auto& self = *z.getComponent<zombie>();
    ASSERT_EQ(self.agent->stoppingDistance(), 1.4f);

    // 0.58 s falls just before the first decision and the further 0.04 s goes just past it. The
    // distance is compared exactly, so the zombie must not have moved at all by then.
    runFor(0.58f);
    ASSERT_EQ(flatDistance(z.transform().position(), player.transform().position()), c.distance);
    EXPECT_FALSE(self.agent->hasPath()) << "the first decision comes 0.6 s after creation";
    runFor(0.04f);
    EXPECT_EQ(self.ani->getBool("Attack"), c.attacks);
    EXPECT_EQ(self.agent->hasPath(), !c.attacks);
    if (c.attacks) {
        EXPECT_NEAR(z.transform().forward().x, 1.f, 1e-5f) << "it turns to the player";
        EXPECT_NEAR(z.transform().forward().y, 0.f, 1e-5f) << "and stays upright";
    }
}

// The middle case pins the boundary: a distance equal to the stopping distance counts as within
// reach.
INSTANTIATE_TEST_SUITE_P(Zombie, ZombieReach,
                         ::testing::Values(ReachCase{"Closer", 1.3f, true},
                                           ReachCase{"ExactlyAtTheStoppingDistance", 1.4f, true},
                                           ReachCase{"Farther", 1.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Chase ----------------------------------------------------------------------------

struct ChaseCase {
    const char* name;
    Kind kind;
    // Must cover the walk and at least one full swing. The way round a wall end is about 2 *
    // sqrt(5² + 8²) = 18.9 units, some 16 s at 1.2 and 8 s at 2.4.
    float seconds;
};

struct ZombieChase : ZombieScene, ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ZombieChase, WalksAroundTheWallToThePlayerAndItsBlowsLand) {
    const ChaseCase& c = GetParam();
    // A wall across the straight line, open at both ends.
    box("Wall", {0, 1, 0}, {10, 2, 0.5f});
    // The mesh is built after the wall is placed, so that the wall is part of what the path has to
    // go around.
    ASSERT_TRUE(buildMesh());
    placePlayer({0, 0, 8});
    eng::SceneObject& z = spawn(c.kind, {0, 0, -8});
    auto& self = *z.getComponent<zombie>();

    float widest = 0;
    for (int i = 0, n = static_cast<int>(c.seconds / enemy_test::kFrame); i < n; ++i) {
        frames(1);
        const Vec3 at = z.transform().position();
        widest = std::max(widest, std::abs(at.x));
        // Half the wall's size, 5 by 0.25, checked after every frame, as a look at the end
        // position alone would miss a zombie that cut through.
        ASSERT_FALSE(std::abs(at.x) < 5 && std::abs(at.z) < 0.25f) << "walked through the wall at " << i;
    }
    EXPECT_GT(widest, 5.f) << "it went around the wall";
    // Allows 0.05 beyond the stopping distance of 1.4.
    EXPECT_LE(flatDistance(z.transform().position(), player.transform().position()), 1.45f);
    EXPECT_TRUE(self.ani->getBool("Attack"));
    EXPECT_EQ(self.ani->currentState(), eng::Name("Attack"));
    // Each swing strikes once per claw, both around the player.
    const float lost = 200 - health->hitPoints;
    EXPECT_GE(lost, 2.f * kClawDamage);
    // A swing costs 5 per claw, 10 in all, so the loss must be a multiple of 10; a remainder of 5
    // would mean that one claw missed or struck twice.
    EXPECT_EQ(std::fmod(lost, 2.f * kClawDamage), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Zombie, ZombieChase,
                         ::testing::Values(ChaseCase{"Walker", kWalker, 25}, ChaseCase{"Runner", kRunner, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
