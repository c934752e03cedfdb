// The player health through hits, frames and the host's reward: the second
// life, armour, death at exactly 0, regeneration, the overlay and the hurt
// and death sounds.
#include <gtest/gtest.h>

#include <vector>

#include "combat/player_rig.h"
#include "host/test_host.h"
#include "player/skill_manager.h"

using namespace eng;
using player_test::PlayerRig;

namespace {

// One row of the damage table. The "After" fields and dead are read once every hit has been
// delivered, and overlay is the value expected in health.time, not an alpha.
struct DamageCase {
    const char* name;
    float hitPoints;
    int protect;
    bool secondLife;
    std::vector<Payload> hits;
    float hitPointsAfter;
    bool secondLifeAfter;
    bool dead;
    float overlay;
};

class PlayerDamage : public ::testing::TestWithParam<DamageCase> {};

// No frame runs between the hits and the checks, so each expected value is what the message
// handling itself leaves behind. In particular health.time is read before it has counted down,
// which is why a hit that costs hit points shows a full 2.
TEST_P(PlayerDamage, HitsThroughTheMessage) {
    const DamageCase& c = GetParam();
    PlayerRig rig;
    auto& skills = rig.player.addComponent<SkillManager>();
    skills.relifeState = c.secondLife;
    rig.health.hitPoints = c.hitPoints;
    rig.health.protectFromDamage = c.protect;
    rig.frames(1, 0.02f);

    for (const Payload& amount : c.hits) rig.hit(amount);

    EXPECT_FLOAT_EQ(rig.health.hitPoints, c.hitPointsAfter);
    EXPECT_EQ(skills.relifeState, c.secondLifeAfter);
    EXPECT_EQ(rig.player.activeSelf(), !c.dead);
    // Counting the bodies, besides checking that the player is inactive, catches a death that
    // spawns more than one. In the DeadTakesNoMore row the player starts at 0 and must stay active
    // with no body.
    EXPECT_EQ(rig.named("DeadBody").size(), c.dead ? 1u : 0u);
    EXPECT_FLOAT_EQ(rig.health.time, c.overlay);
}

// Worked rows: armour 5 against a hit of 8 lets 3 through, so 50 becomes 47, while a hit of 5 lets
// nothing through and leaves the overlay at 0. In SecondLifeThenDeath the first 1000 sets 40 and
// the second gives 40 - 1000 = -960. In the float row 29.9 counts as 29 and 0.9 as 0, leaving 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerDamage,
    ::testing::Values(
        // 20 % of the default maximum of 200, silently; the next such hit kills.
        DamageCase{"SecondLife", 50, 0, true, {1000}, 40, false, false, 0},
        DamageCase{"SecondLifeThenDeath", 50, 0, true, {1000, 1000}, -960, false, true, 2},
        // Spent before the armour is asked, although the armour would have held.
        DamageCase{"SecondLifeBeforeArmour", 5, 10, true, {8}, 40, false, false, 0},
        DamageCase{"SecondLifeKeptByAHitThatLeavesSome", 50, 0, true, {49}, 1, true, false, 2},
        DamageCase{"ArmourHoldsItsOwnValue", 50, 5, false, {5}, 50, false, false, 0},
        DamageCase{"ArmourTakesOnlyTheExcess", 50, 5, false, {8}, 47, false, false, 2},
        DamageCase{"ExactlyZeroKills", 30, 0, false, {30}, 0, false, true, 2},
        DamageCase{"DeadTakesNoMore", 0, 0, false, {10}, 0, false, false, 0},
        // Float amounts are cut toward zero, as every integer receiver gets them.
        DamageCase{"FloatAmountTruncated", 50, 0, false, {Payload(29.9f), Payload(0.9f)}, 21, false, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct RegenCase {
    const char* name;
    float hitPoints;
    float regeneration;
    float timeScale;
    float after;  // after two frames of 0.5 s
};

class PlayerRegeneration : public ::testing::TestWithParam<RegenCase> {};

TEST_P(PlayerRegeneration, OverTwoFrames) {
    const RegenCase& c = GetParam();
    PlayerRig rig;
    rig.health.hitPoints = c.hitPoints;
    rig.health.regenerationSpeed = c.regeneration;
    rig.engine.time().timeScale = c.timeScale;
    rig.frames(2, 0.5f);
    EXPECT_FLOAT_EQ(rig.health.hitPoints, c.after);
}

// The two frames make 1 s of unscaled time, so 10 a second gives 110, and 105 at half time scale.
// From 196 the first frame would reach 201 and is held at 200. The cut from 250 happens even with
// a regeneration of 0, so the cap does not depend on healing.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerRegeneration,
                         ::testing::Values(RegenCase{"Regenerates", 100, 10, 1, 110},
                                           RegenCase{"HalfTimeScaleHalfAsFast", 100, 10, 0.5f, 105},
                                           RegenCase{"CappedAtTheMaximum", 196, 10, 1, 200},
                                           RegenCase{"AboveTheMaximumCut", 250, 0, 1, 200},
                                           RegenCase{"PausedHoldsStill", 100, 10, 0, 100},
                                           RegenCase{"NeverFromZero", 0, 10, 1, 0},
                                           RegenCase{"NeverFromBelowZero", -5, 10, 1, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The alpha drops by 0.5 with each 0.5 s frame and stops at -0.5, reached in the fourth frame, 2 s
// after the hit. Halves are exact in binary, so the vectors can be compared without a tolerance.
TEST(PlayerHealth, OverlayShowsForTwoSecondsAfterAHit) {
    PlayerRig rig;
    rig.frames(1, 0.5f);
    rig.hit(10);
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        rig.frames(1, 0.5f);
        alphas.push_back(rig.health.alpha);
    }
    EXPECT_EQ(alphas, (std::vector<float>{1.0f, 0.5f, 0.0f, -0.5f, -0.5f}));
}

TEST(PlayerHealth, HurtSoundsAtTheTimeScalePitchAndTheLingeringOneOnlyWhenIdle) {
    PlayerRig rig;
    rig.engine.time().timeScale = 0.5f;
    rig.frames(1, 0.02f);

    // Either of the two hit clips is accepted below. No frame runs before the second hit, so the
    // lingering sound has had no time to finish.
    rig.hit(10);
    ASSERT_EQ(rig.oneShots().size(), 1u);
    const SoundEmitter& first = *rig.oneShots()[0];
    EXPECT_TRUE(first.clip == player_test::kHit0 || first.clip == player_test::kHit1);
    EXPECT_FLOAT_EQ(first.volume, 1);
    EXPECT_FLOAT_EQ(first.pitch, 0.5f);
    EXPECT_EQ(first.transform().position(), rig.player.transform().position());
    EXPECT_TRUE(rig.hurt.isPlaying());
    EXPECT_FLOAT_EQ(rig.hurt.volume, 0.4f);
    EXPECT_EQ(rig.hurt.playCount(), 1);

    // The lingering sound still plays: a second hit only adds a one-shot.
    rig.hit(10);
    EXPECT_EQ(rig.oneShots().size(), 2u);
    EXPECT_EQ(rig.hurt.playCount(), 1);
}

TEST(PlayerHealth, DeathSoundOnlyWhenTheVoiceIsIdle) {
    for (bool voiceBusy : {false, true}) {
        SCOPED_TRACE(voiceBusy ? "busy" : "idle");
        PlayerRig rig;
        // Without hit sounds the one-shots hold nothing but the death sound, so their count
        // answers the question directly.
        rig.health.hitSound.clear();
        rig.frames(1, 0.02f);
        if (voiceBusy) rig.voice.playOneShot(player_test::kBody);
        rig.hit(10000);
        std::vector<SoundEmitter*> sounds = rig.oneShots();
        ASSERT_EQ(sounds.size(), voiceBusy ? 0u : 1u);
        if (!voiceBusy) {
            EXPECT_EQ(sounds[0]->clip, player_test::kDie);
            EXPECT_FLOAT_EQ(sounds[0]->pitch, 1);
            EXPECT_EQ(sounds[0]->transform().position(), (Vec3{3, 0, -2}));
        }
        // A busy voice suppresses the sound alone; the death itself goes through in both rounds.
        EXPECT_FALSE(rig.player.activeSelf());
    }
}

TEST(PlayerHealth, WithoutADeadBodyThePlayerStaysAtZeroAndDoesNotHeal) {
    PlayerRig rig;
    rig.health.deadReplacement = {};
    rig.health.hitPoints = 20;
    rig.frames(1, 0.02f);
    rig.hit(20);
    rig.health.regenerationSpeed = 5;
    // Five seconds at 5 a second would add 25 hit points if a player at 0 could heal.
    rig.frames(10, 0.5f);
    EXPECT_TRUE(rig.player.activeSelf());
    EXPECT_FLOAT_EQ(rig.health.hitPoints, 0);
}

TEST(PlayerHealth, HealthVideoAsksTheHostAndItsRewardRefills) {
    PlayerRig rig;
    rig.health.hitPoints = 30;
    // A maximum other than the default 200 shows that the reward fills up to the current maximum,
    // not to a fixed amount.
    rig.health.maximumHitPoints = 400;
    rig.frames(1, 0.02f);

    rig.health.HealthGameVideo();
    EXPECT_EQ(rig.host.calls(), (std::vector<std::string>{"HealthGameVideo"}));
    EXPECT_FLOAT_EQ(rig.health.hitPoints, 30);

    // The reward is addressed by object name, so this must match the name the rig gives the
    // player. Until it arrives, the request alone must leave the hit points at 30.
    rig.host.deliver("PlayerController", "HealthCallBack");
    EXPECT_FLOAT_EQ(rig.health.hitPoints, 400);
}

}  // namespace
