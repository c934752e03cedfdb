// The boss on a small arena with a navigation mesh, woken the way the wave
// spawner wakes it (its object activated), driven through frames and the
// "ApplyDamage" messages bullets send: the capped and logged hits, the
// special charge at 60 % and its repeat, the reach of 5, death and the
// level completed once, and the claw and fire-cloud volumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/enemy_scene.h"
#include "enemies/mon_attack.h"
#include "enemies/monster_solider.h"
#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/ui/ui.h"
#include "flow/level_manager.h"
#include "game_content.h"

namespace {

using enemy_test::EnemyScene;
using eng::Vec3;

// `boss` and `self` stay null until wake() has run, and part(), check(), roars() and blow() follow
// `boss` without testing it, so a test calls wake() before them. Both pointers only borrow; the
// engine keeps the object.
struct BossScene : EnemyScene, ::testing::Test {
    eng::SceneObject* boss = nullptr;
    MonsterSolider* self = nullptr;

    // The scene's level flow, whose completion marks "SurLock" in the store.
    BossScene() { engine.createObject("LevelManager").addComponent<LevelManager>(); }
    // Tells only that the mark stands at 1 now, not how often it was set. The death test therefore
    // writes 0 back to catch a second completion.
    bool completed() { return engine.store().getInt("SurLock") == 1; }

    // Built asleep at the origin facing +Z, then woken.
    void wake(float health = 1000, float speed = 1.5f) {
        // The ASSERT macros return from the function they stand in, which is why wake() returns
        // void. The mesh is built before the spawn, so the boss's agent has a floor to stand on.
        ASSERT_TRUE(buildMesh());
        boss = &engine.spawn(game_content::named("enemies/boss"), {0, 0, 0}, {});
        self = boss->getComponent<MonsterSolider>();
        // What a level sets: the player, and the charge marker under it at its feet.
        self->Health = health;
        // These are set while the object is still inactive, so the code that runs on activation
        // already sees this health and player.
        self->Player = &player;
        eng::SceneObject& marker = engine.createObject("firePos", &player.transform());
        // A local position under the player makes the marker follow the player until a charge
        // detaches it.
        marker.transform().setLocalPosition(MonsterSolider::kFirePosUnderPlayer);
        marker.addComponent<eng::ParticleEmitter>();
        marker.setActive(false);
        self->firePos = &marker;
        ASSERT_FALSE(boss->activeSelf());
        ASSERT_FALSE(engine.log().contains("BOSS当前生命1")) << "alive before it is woken";
        // The default of 1.5 is the speed the charge test expects back after the rush. A speed of
        // 0 pins the boss for tests that depend on a fixed distance.
        self->agent->setSpeed(speed);
        boss->setActive(true);
    }
    // The result of find() is used unchecked, so the name must be that of an object the boss
    // really has.
    eng::SceneObject& part(const char* name) const { return boss->transform().find(name)->object(); }
    AttackCheck& check(const char* name) const { return *part(name).getComponent<AttackCheck>(); }
    // A count of plays, not a question whether the voice is sounding now, so a test can tell one
    // roar from two.
    int roars() const { return static_cast<int>(part("Voice").getComponent<eng::SoundEmitter>()->playCount()); }
    // Sends the strike message directly, so a test picks the moment of a blow and can measure the
    // health lost to that one alone.
    void blow() const { boss->send("ToHitPlayerCheck"); }
};

// --- Hits -----------------------------------------------------------------------------

struct BossHitCase {
    const char* name;
    const char* part;
    float amount;
    // The health expected to go, after the part's multiplier and the cap.
    float removed;
    // The logged figure has the multiplier but not the cap: 200 on the head logs 400 while 300 is
    // removed.
    const char* logged;
};

// BossScene already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct BossHit : BossScene, ::testing::WithParamInterface<BossHitCase> {};

TEST_P(BossHit, NoHitRemovesMoreThan300AndEveryHitIsLogged) {
    const BossHitCase& c = GetParam();
    wake();
    EXPECT_TRUE(engine.log().contains("BOSS当前生命1"));
    auto& bar = *part("Health Bar").getComponent<eng::ProgressBar>();
    EXPECT_TRUE(bar.object().activeSelf());
    frames(1);

    hit(*boss, c.part, c.amount);
    // Health, bar and log are read with no frame in between, so the hit must take effect during
    // the send itself. The animator's state is read only after the next frame.
    EXPECT_FLOAT_EQ(self->curHealth, 1000 - c.removed);
    EXPECT_FLOAT_EQ(bar.value(), (1000 - c.removed) / 1000);
    EXPECT_EQ(engine.log().lines().back(), c.logged);
    EXPECT_TRUE(self->bloodEffect->isPlaying());
    frames(1);
    EXPECT_EQ(self->animator->currentState(), eng::Name("Hit"));
}

// The last case fixes the order of the two rules: 200 doubled is 400, then capped to 300. Capping
// first would leave 200 as it is and remove 400 after doubling. The case names become test names,
// so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Boss, BossHit,
                         ::testing::Values(BossHitCase{"HugeHitCapped", "Body", 1000, 300, "伤害1000"},
                                           BossHitCase{"HeadDoubles", "Head", 100, 200, "伤害200"},
                                           BossHitCase{"CapAfterTheMultiplier", "Head", 200, 300, "伤害400"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Its claws and fire cloud stand before it; shots go through them to its hit boxes.
TEST_F(BossScene, ShotsPassTheAttackVolumesAndMeetTheHitBoxes) {
    wake();
    // The cloud is otherwise hidden until a charge shows it, so it is switched on by hand to stand
    // in the line of fire.
    part("Fire Cloud").setActive(true);
    frames(1);
    // The ray starts at z = 8 and flies towards the boss, so the player at z = 10 is behind it and
    // cannot be what it meets.
    EXPECT_EQ(firstShot({0, 1.9f, 8}, {0, 1.9f, 0}), "Body");
    EXPECT_EQ(firstShot({0, 3.05f, 8}, {0, 3.05f, 0}), "Head");
}

TEST_F(BossScene, AnExplosionDeals200AfterAFifthOfASecondAndARepeatStartsItOver) {
    placePlayer({0, 0, 14});
    wake();
    frames(1);
    part("Left Leg").send("ApplyExpDamage", 50.f);
    runFor(0.1f);
    // Sent to another part than the first, which shows that the countdown is shared by the whole
    // boss. The first would fall due at 0.2 s and the second does at 0.3 s; the checks at 0.28 s
    // and 0.32 s lie on either side of the later time.
    part("Head").send("ApplyExpDamage", 50.f);
    runFor(0.18f);
    EXPECT_FLOAT_EQ(self->curHealth, 1000);
    runFor(0.04f);
    EXPECT_FLOAT_EQ(self->curHealth, 800) << "the first one was stopped by the second";
    EXPECT_EQ(engine.log().lines().back(), "伤害200");
    // Long enough for a countdown still pending to show itself as a second loss of 200.
    runFor(1);
    EXPECT_FLOAT_EQ(self->curHealth, 800);
}

// --- The special charge ------------------------------------------------------------------

TEST_F(BossScene, ChargesOnceAtSixtyPercentAndAgainAfterTheChargeEnds) {
    placePlayer({0, 0, 14});
    wake();
    auto& firePos = *self->firePos;
    auto& cloud = part("Fire Cloud");
    frames(1);

    // Leaves 800 of 1000. The next 200 reaches the threshold exactly, so the comparison has to
    // include 60 % itself.
    hit(*boss, "Body", 200);
    EXPECT_EQ(self->MonState, State::FindPlayer) << "80 % is not low enough";
    hit(*boss, "Body", 200);  // 600 of 1000: exactly 60 %
    ASSERT_EQ(self->MonState, State::SpeicalAttack);
    EXPECT_FALSE(self->canCol);
    EXPECT_TRUE(self->agent->isStopped());
    EXPECT_TRUE(self->animator->getBool("Coll"));
    EXPECT_TRUE(firePos.activeSelf());
    EXPECT_FALSE(cloud.activeSelf());

    runFor(0.5f);
    hit(*boss, "Body", 100);  // a hit during the charge starts no other
    EXPECT_EQ(self->MonState, State::SpeicalAttack);
    // Now 0.95 s into the charge, and 1.05 s after the next run. A roar timed from the later hit
    // would come only at 1.5 s.
    runFor(0.45f);
    EXPECT_EQ(roars(), 0);
    runFor(0.1f);
    EXPECT_EQ(roars(), 1) << "the roar comes 1 s after the charge began, not after the later hit";
    EXPECT_TRUE(cloud.activeSelf());

    // 4 s in: the marker stays where the player stood, and the boss rushes there.
    runFor(2.9f);
    // At 3.95 s the marker still hangs under the player; 0.1 s later it must be detached.
    EXPECT_EQ(firePos.transform().parent(), &player.transform());
    runFor(0.1f);
    EXPECT_EQ(firePos.transform().parent(), nullptr);
    const Vec3 marker = firePos.transform().position();
    // Detaching has to keep the world position. The plain sum works because the player is neither
    // turned nor scaled here.
    EXPECT_EQ(marker, player.transform().position() + MonsterSolider::kFirePosUnderPlayer);
    EXPECT_EQ(self->agent->speed(), 4.f);
    EXPECT_FALSE(self->agent->isStopped());
    EXPECT_TRUE(self->checkcol);
    // The player moves 8 m aside, so a marker still following, or a target read afresh, would
    // show.
    placePlayer({8, 0, 14});
    runFor(0.5f);
    EXPECT_EQ(firePos.transform().position(), marker);

    // Within 3 of the marker the charge ends 2 s later.
    double arrived = -1;
    // `checkcol` dropping is the sign of arrival. About 11 m at speed 4 takes under 3 s, so 500
    // frames, or 10 s, are ample, and the bound keeps a boss that never arrives from hanging the
    // test.
    for (int i = 0; i < 500 && arrived < 0; ++i) {
        frames(1);
        if (!self->checkcol) arrived = engine.time().time;
    }
    ASSERT_GE(arrived, 0) << "it never reached the marker";
    EXPECT_LT(eng::distance(boss->transform().position(), marker), 3.f);
    runFor(1.9f);
    EXPECT_EQ(self->MonState, State::SpeicalAttack);
    runFor(0.2f);
    EXPECT_EQ(self->MonState, State::FindPlayer);
    EXPECT_TRUE(self->canCol);
    EXPECT_FALSE(self->animator->getBool("Coll"));
    EXPECT_EQ(self->agent->speed(), 1.5f);
    EXPECT_FALSE(cloud.activeSelf());
    EXPECT_FALSE(firePos.activeSelf());
    // The marker goes back under the player, wherever the player is now, with its old offset,
    // ready for the next charge.
    EXPECT_EQ(firePos.transform().parent(), &player.transform());
    EXPECT_EQ(firePos.transform().localPosition(), MonsterSolider::kFirePosUnderPlayer);

    // 1000 less 200, 200, 100 and 10 leaves 490. The health was below the threshold already, so a
    // new charge needs only a hit while none is running, not a fresh crossing of 60 %.
    hit(*boss, "Body", 10);  // still at or below 60 %: the next charge
    EXPECT_EQ(self->MonState, State::SpeicalAttack);
    EXPECT_TRUE(firePos.activeSelf());
}

// --- Reach --------------------------------------------------------------------------------

struct BossReachCase {
    const char* name;
    float distance;
    bool attacks;
};

struct BossReach : BossScene, ::testing::WithParamInterface<BossReachCase> {};

TEST_P(BossReach, AttacksWithinFiveAndChasesBeyond) {
    const BossReachCase& c = GetParam();
    wake(1000, 0);  // it holds its place, so the distance stays what the case says
    frames(1);
    // Set from the boss's own origin, not through placePlayer(), which lifts the player's origin a
    // metre: 5 m along the floor would then measure about 5.1 and spoil the boundary case.
    player.transform().setPosition(boss->transform().position() + Vec3{0, 0, c.distance});
    // Compared exactly, since a rounding error in the setup could push the case of 5 to the wrong
    // side of the limit.
    ASSERT_EQ(eng::distance(boss->transform().position(), player.transform().position()), c.distance);

    runFor(0.6f);
    EXPECT_EQ(self->MonState, c.attacks ? State::AttakPlayer : State::FindPlayer);
    EXPECT_EQ(self->animator->getBool("Attack"), c.attacks);
    EXPECT_TRUE(self->isFindPlayer);
}

INSTANTIATE_TEST_SUITE_P(Boss, BossReach,
                         ::testing::Values(BossReachCase{"Closer", 4.9f, true}, BossReachCase{"ExactlyFive", 5, true},
                                           BossReachCase{"Farther", 5.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossScene, ChasesThePlayerUntilWithinReachThenStrikes) {
    placePlayer({0, 0, 12});
    wake();
    // At 1.5 a second the boss has covered about a metre, so some 11 m still separate them, well
    // beyond its reach.
    runFor(0.7f);
    EXPECT_EQ(self->MonState, State::FindPlayer);
    runFor(8);
    EXPECT_EQ(self->MonState, State::AttakPlayer);
    // The attack begins at 5, yet the boss goes on closing in to about 2.5, where its claws can
    // touch the player.
    EXPECT_LE(flatDistance(boss->transform().position(), player.transform().position()), 2.55f);
    EXPECT_LT(health->hitPoints, 200.f) << "its blows land through the claws";
    // The boss stands near z = 9.5 by now, so this puts the player about 6.5 m away, out of reach
    // again.
    placePlayer({0, 0, 16});
    runFor(0.6f);
    EXPECT_EQ(self->MonState, State::FindPlayer);
    EXPECT_FALSE(self->animator->getBool("Attack"));
}

// --- Death --------------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    float health;
    // May be empty, in which case the killing hits are the first the boss takes.
    std::vector<float> hitsBefore;
    float wait;  // seconds between those and the killing hits
    std::vector<float> killingHits;
};

struct BossDeath : BossScene, ::testing::WithParamInterface<DeathCase> {};

TEST_P(BossDeath, NothingHappensAfterDeathAndTheLevelIsCompletedOnceTwoSecondsLater) {
    const DeathCase& c = GetParam();
    placePlayer({0, 0, 14});
    wake(c.health);
    frames(1);
    // With 1000 health, two hits of 300 leave 400, which starts a charge; the killing pair then
    // takes it past zero. With 300 health, the single capped blow passes 60 % and zero at once,
    // and death must win over the charge.
    for (float d : c.hitsBefore) hit(*boss, "Body", d);
    runFor(c.wait);
    for (float d : c.killingHits) hit(*boss, "Body", d);
    ASSERT_EQ(self->MonState, State::Death);
    const Vec3 at = boss->transform().position();
    // Kept as it is instead of assumed to be 0, because the last blow can exceed the health that
    // was left.
    const float left = self->curHealth;
    EXPECT_FALSE(self->enableState);
    EXPECT_TRUE(self->agent->isStopped());
    EXPECT_FALSE(part("Health Bar").activeSelf());
    EXPECT_FALSE(self->fireCloud->activeSelf());
    EXPECT_FALSE(self->firePos->activeSelf());

    // Lines are counted because earlier hits logged the same text, so looking for it would prove
    // nothing.
    const std::size_t logged = engine.log().countStartingWith("伤害");
    hit(*boss, "Body", 300);
    hit(*boss, "Head", 300);
    EXPECT_EQ(engine.log().countStartingWith("伤害"), logged);
    EXPECT_EQ(self->curHealth, left);

    runFor(1.9f);
    EXPECT_FALSE(completed());
    runFor(0.2f);
    ASSERT_TRUE(completed());
    // Clears the mark so that another completion would set it to 1 again and be seen below.
    engine.store().setInt("SurLock", 0);
    EXPECT_EQ(self->animator->currentState(), eng::Name("Death"));

    hit(*boss, "Body", 300);
    // Together with the 2.1 s before, this outlasts the roar at 1 s and the rush at 4 s of a
    // charge begun just before death, so a leftover timer would have fired.
    runFor(6);
    EXPECT_FALSE(completed()) << "the level was completed twice";
    EXPECT_EQ(self->MonState, State::Death);
    EXPECT_FALSE(self->fireCloud->activeSelf()) << "a charge outlived the boss";
    EXPECT_EQ(boss->transform().position(), at);
    EXPECT_EQ(self->animator->currentState(), eng::Name("Death"));
}

// The waits fall in different phases of the charge: 0.5 s is before the roar at 1 s, 4.5 s is
// after the rush starts at 4 s, and 8 s is after the arrival at roughly 7 s but within the 2 s
// that follow it.
INSTANTIATE_TEST_SUITE_P(Boss, BossDeath,
                         ::testing::Values(DeathCase{"OneBlowAlsoStartingTheCharge", 300, {}, 0, {1000}},
                                           DeathCase{"BeforeTheRoar", 1000, {300, 300}, 0.5f, {300, 300}},
                                           DeathCase{"DuringTheRush", 1000, {300, 300}, 4.5f, {300, 300}},
                                           DeathCase{"AsTheChargeWindsDown", 1000, {300, 300}, 8, {300, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Claws and fire cloud -------------------------------------------------------------------

TEST_F(BossScene, AnythingButThePlayerEnteringAClawClearsItUntilThePlayerEntersAgain) {
    placePlayer({0, 0, 2.5f});  // straight ahead, inside both claws
    wake(1000, 0);
    frames(2);
    AttackCheck& left = check("Left Claw");
    AttackCheck& right = check("Right Claw");
    ASSERT_TRUE(left.playerInRange);
    ASSERT_TRUE(right.playerInRange);
    EXPECT_EQ(health->hitPoints, 200.f) << "a claw strikes only at a blow";

    float before = health->hitPoints;
    blow();
    // Two claws at 15 apiece; with the left one cleared, the same blow takes 15.
    EXPECT_EQ(before - health->hitPoints, 30.f);

    // A crate pushed into the left claw.
    box("Crate", left.transform().position() + Vec3{-0.3f, 0, 0}, {0.3f, 0.3f, 0.3f});
    frames(1);
    // The flag follows the last thing to enter, not who is inside: the player has not moved.
    EXPECT_FALSE(left.playerInRange);
    EXPECT_TRUE(right.playerInRange);
    before = health->hitPoints;
    blow();
    EXPECT_EQ(before - health->hitPoints, 15.f);

    // The player steps out and back in.
    placePlayer({0, 0, 12});
    frames(1);
    EXPECT_FALSE(right.playerInRange);
    before = health->hitPoints;
    blow();
    EXPECT_EQ(health->hitPoints, before);
    placePlayer({0, 0, 2.5f});
    frames(1);
    // The crate is still in the left claw, but it does not enter anew, so the player's entry is
    // the latest and sets the flag again.
    EXPECT_TRUE(left.playerInRange);
    EXPECT_TRUE(right.playerInRange);
}

TEST_F(BossScene, TheFireCloudBurnsThePlayerInsideItOnceWhenItAppears) {
    placePlayer({0, 0, 2.5f});
    wake(1000, 0);
    frames(1);
    hit(*boss, "Body", 300);
    hit(*boss, "Body", 300);
    ASSERT_EQ(self->MonState, State::SpeicalAttack);
    runFor(0.9f);
    // Read at 0.9 s, just before the cloud appears at 1 s, so the difference holds the burn alone.
    const float before = health->hitPoints;
    runFor(0.2f);
    ASSERT_TRUE(self->fireCloud->activeSelf());
    EXPECT_EQ(before - health->hitPoints, 20.f);
    EXPECT_TRUE(check("Fire Cloud").playerInRange);
    runFor(1);
    EXPECT_EQ(before - health->hitPoints, 20.f) << "it burns on entering, not while inside";
}

TEST_F(BossScene, AHiddenVolumeForgetsThePlayerWhoLeftMeanwhile) {
    placePlayer({0, 0, 2.5f});
    wake(1000, 0);
    frames(1);
    hit(*boss, "Body", 300);
    hit(*boss, "Body", 300);
    runFor(1.1f);
    AttackCheck& cloud = check("Fire Cloud");
    ASSERT_TRUE(cloud.playerInRange);
    // Hidden (as the end of a charge hides it) while the player walks off, then shown again.
    self->fireCloud->setActive(false);
    // The player leaves while the volume is hidden, so the flag has to be cleared by the hiding or
    // the showing, not by the player walking out of an active volume.
    placePlayer({0, 0, 14});
    frames(1);
    self->fireCloud->setActive(true);
    frames(1);
    EXPECT_FALSE(cloud.playerInRange);
    const float before = health->hitPoints;
    // A blow is what would turn a stale flag into damage, so it checks the effect as well as the
    // flag.
    blow();
    EXPECT_EQ(health->hitPoints, before) << "a blow burned the player from afar";
}

}  // namespace
