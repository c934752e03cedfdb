// The score keeper: collected kills with the multi-kill bonus, the counting
// score, purchases and the hit marker, driven through frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/manager_score.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_scene.h"

namespace {

// Quarter-second frames add up exactly, so "one second later" is four frames.
constexpr float kFrame = 0.25f;

// A score keeper wired by hand, without the game's content. Members are built in the order
// written, so object must stay above the components and children made from it. The reward and
// announcer emitters sit on child objects, which keeps their histories apart from the keeper's own
// sounds.
struct ScoreScene : GameScene {
    eng::SceneObject& object = engine.createObject("Score");
    eng::SoundEmitter& own = object.addComponent<eng::SoundEmitter>();
    eng::SoundEmitter& reward = engine.createObject("Reward", &object.transform()).addComponent<eng::SoundEmitter>();
    eng::SoundEmitter& announcer = engine.createObject("Quake", &object.transform()).addComponent<eng::SoundEmitter>();
    ManagerScore& score = object.addComponent<ManagerScore>();

    // The tag, emitters and clips are all set before the first frame, so the keeper finds them in
    // place when it starts.
    ScoreScene() : GameScene(kFrame) {
        object.setTag(tag::ScoreManager);
        score.aSource = &reward;
        score.quakeASource = &announcer;
        score.rewardSound = eng::makeSound("reward", 1);
        score.hitSound = eng::makeSound("hit", 0.2f);
        score.buySound = eng::makeSound("buy", 0.5f);
        // The first clip is for two kills and the second for three. Four kills have no clip, so
        // the announcer stays silent.
        score.UTKillSounds = {eng::makeSound("double kill", 1), eng::makeSound("triple kill", 1)};
        frames(1);
    }
};

TEST(ManagerScoreTest, FindsItselfByTagAndStartsAtBaseSize) {
    ScoreScene s;
    EXPECT_EQ(findScoreManager(s.engine), &s.score);
    EXPECT_EQ(s.score.scoreSize, 40);
}

// From two kills on, the sum gains 100 for each kill: 200 + 2 × 100 = 400, 250 + 3 × 100 = 550, 40
// + 4 × 100 = 440. A single kill adds its bare 100.
TEST(ManagerScoreTest, KillsCollectForASecondThenAddWithTheMultiKillBonus) {
    struct Kill {
        int framesBefore;
        int points;
    };
    struct Case {
        const char* name;
        std::vector<Kill> kills;
        float added;
        const char* announcer;  // "" for none
    } cases[] = {
        {"two kills half a second apart", {{0, 100}, {2, 100}}, 400, "double kill"},
        {"one kill", {{0, 100}}, 100, ""},
        {"three kills", {{0, 100}, {1, 50}, {3, 100}}, 550, "triple kill"},
        {"more kills than announcer clips", {{0, 10}, {0, 10}, {0, 10}, {0, 10}}, 440, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreScene s;
        for (const Kill& k : c.kills) {
            s.frames(k.framesBefore);
            s.score.addScore(k.points);
        }
        // Each kill restarts the one-second wait. In the three-kill case the last comes a full
        // second after the first, and all three still count together.
        EXPECT_EQ(s.score.waitTime, 1);
        s.frames(3);
        EXPECT_EQ(s.score.tempScore, 0) << "still collecting";
        s.frames(1);
        EXPECT_EQ(s.score.tempScore, c.added);
        EXPECT_EQ(s.score.pointToAdd, static_cast<int>(c.added));
        // The collected sum and kill count are back at zero, so the next kill starts a new group.
        EXPECT_EQ(s.score.finalScore, 0);
        EXPECT_EQ(s.score.killedEnemies, 0);
        EXPECT_TRUE(s.score.show);
        ASSERT_EQ(s.reward.history().size(), 1u);
        EXPECT_EQ(s.reward.history()[0].clip->name, "reward");
        EXPECT_EQ(s.reward.history()[0].volume, 1);
        auto announced = s.announcer.history();
        if (*c.announcer) {
            ASSERT_EQ(announced.size(), 1u);
            EXPECT_EQ(announced[0].clip->name, c.announcer);
            EXPECT_FLOAT_EQ(announced[0].volume, 0.7f);
        } else {
            EXPECT_TRUE(announced.empty());
        }
    }
}

TEST(ManagerScoreTest, ShownScoreCountsUpOverThreeSecondsAndPurchasesSubtractAtOnce) {
    ScoreScene s;
    s.score.addScore(100);
    s.score.addScore(100);
    s.frames(4);  // 400 reached
    s.frames(6);
    // 400 points over 3 s are about 33.3 a frame, so six frames bring half.
    EXPECT_NEAR(s.score.currentScore, 200, 1e-3);
    EXPECT_TRUE(s.score.updatingScore);
    // One frame more than the twelve the count needs, to show that it stops at exactly 400.
    s.frames(7);
    EXPECT_EQ(s.score.currentScore, 400);
    EXPECT_EQ(s.score.tempSpeed, 0);
    s.frames(1);
    EXPECT_FALSE(s.score.updatingScore);

    s.score.DecreaseScore(50);
    EXPECT_EQ(s.score.currentScore, 350);
    // The target drops together with the shown score. Were it left at 400, the display would count
    // up again and undo the purchase.
    EXPECT_EQ(s.score.tempScore, 350);
    EXPECT_EQ(s.own.clip->name, "buy");
    EXPECT_TRUE(s.own.isPlaying());
    s.frames(1);
    EXPECT_EQ(s.score.currentScore, 350) << "no counting down";
    EXPECT_FALSE(s.score.updatingScore);
}

TEST(ManagerScoreTest, GainShowsForItsTimeThenSettlesAtBaseSize) {
    ScoreScene s;
    s.score.addScore(100);
    s.frames(4);
    EXPECT_TRUE(s.score.show);
    float largest = 0;
    for (int i = 0; i < 8; ++i) {
        s.frames(1);
        // Keeping the largest size catches an overshoot in any of the eight frames, not just at
        // the end.
        largest = std::max(largest, s.score.scoreSize);
        EXPECT_EQ(s.score.alpha, s.score.tempTimeToShow);
    }
    EXPECT_EQ(largest, 60) << "grows, held at base + 20";
    EXPECT_TRUE(s.score.show);
    // The ninth frame, 2.25 s after the gain appeared, ends the display and resets the size.
    s.frames(1);
    EXPECT_FALSE(s.score.show);
    EXPECT_EQ(s.score.scoreSize, 40);
}

TEST(ManagerScoreTest, HitMarkerShowsAtOnceAndFadesOverASecond) {
    ScoreScene s;
    s.score.DrawCrosshair();
    EXPECT_EQ(s.score.time, 1);
    EXPECT_EQ(s.own.clip->name, "hit");
    EXPECT_FLOAT_EQ(s.own.volume, 0.3f);
    EXPECT_TRUE(s.own.isPlaying());
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        s.frames(1);
        alphas.push_back(s.score.alphaHit);
    }
    // A quarter is lost each frame, beginning with the first. The fifth value shows that the fade
    // stops at 0 and doesn't go negative.
    EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0, 0}));
}

}  // namespace
