// The wave spawner through the start button, frames and kills: the label,
// the spawn timeline, the two enemy kinds, the spawn points, the kill count
// opening the next selection, the boss at the fourth wave, the bloodsuck
// bonus, and what happens once the last wave is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/flow_scene.h"

namespace flow_test {
namespace {

// Plays waves until `Curwave` reaches `wave`: choose, start, kill the quota.
void playUntil(FlowScene& s, int wave) {
    // The wave is read again each round because the last kill of a quota is what advances Curwave.
    // It also indexes levelwave, so the target must not exceed the number of waves.
    while (s.creator->Curwave < wave) {
        s.chooseAndStart();
        // The quota is taken before the kills, since afterwards Curwave already points at the next
        // wave.
        const int quota = s.creator->levelwave[static_cast<std::size_t>(s.creator->Curwave)].CreateEnemyCount;
        s.frames(1);
        for (int k = 0; k < quota; ++k) s.kill();
    }
}

TEST(WaveLabel, ReadsTheFirstWaveAndNothingSpawnsBeforeTheStart) {
    FlowScene s;
    // The label counts from 1 while Curwave counts from 0, so wave 0 reads 1/4.
    s.frames(1);
    EXPECT_EQ(s.label(), "当前回合:1/4");
    EXPECT_EQ(s.creator->Curwave, 0);
    s.frames(40);
    EXPECT_EQ(s.enemies(), 0);
}

TEST(WaveSpawns, FiveEveryTwoSecondsFromTheStart) {
    SceneOptions o;
    // Five enemies, all of the first kind, two seconds apart.
    o.waves = {Wave{1, 5, 10, 0, 2}};
    FlowScene s(o);
    s.frames(2);
    s.chooseAndStart();
    const double start = s.engine.time().time;
    std::vector<double> at;
    // An enemy that appears during the start itself is recorded as time 0, because the loop below
    // only notices later arrivals.
    if (s.enemies() == 1) at.push_back(0);
    for (int i = 0; i < 60; ++i) {
        const int before = s.enemies();
        s.frames(1);
        // One entry is added for each new enemy, so two arriving in the same frame would give a
        // repeated time and fail the comparison.
        for (int k = before; k < s.enemies(); ++k) at.push_back(s.engine.time().time - start);
    }
    // The times are compared exactly, which needs a frame length that binary fractions can hold.
    EXPECT_EQ(at, (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(s.label(), "当前回合:1/4");
}

struct KindCase {
    const char* name;
    float probability;
    int walkers, runners;
};

class WaveKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(WaveKinds, FirstKindByTheProbability) {
    const KindCase& c = GetParam();
    SceneOptions o;
    // The two kind values add up to 10. The cases use the ends of that range, 10 and 0, where the
    // outcome does not depend on the random draw.
    o.waves = {Wave{1, 40, c.probability, 10 - c.probability, 0}};
    FlowScene s(o);
    s.frames(1);
    s.chooseAndStart();
    // With no delay between spawns, 45 frames are enough for 40 enemies even at one a frame.
    s.frames(45);
    EXPECT_EQ(s.enemies("Walker"), c.walkers);
    EXPECT_EQ(s.enemies("Runner"), c.runners);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveKinds, ::testing::Values(KindCase{"Ten", 10, 40, 0}, KindCase{"Zero", 0, 0, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveSpawns, OnlyTheFirstThreeSpawnPointsAndAsTheirChildren) {
    SceneOptions o;
    o.waves = {Wave{1, 60, 5, 5, 0}};
    FlowScene s(o);
    s.frames(1);
    s.chooseAndStart();
    s.frames(65);
    EXPECT_EQ(s.enemies(), 60);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(s.enemiesAt(p).empty()) << "point " << p + 1;
        for (eng::SceneObject* e : s.enemiesAt(p))
            EXPECT_EQ(e->transform().position(), s.points[static_cast<std::size_t>(p)]->transform().position());
    }
    // The fourth point exists in the scene but must stay without children.
    EXPECT_TRUE(s.enemiesAt(3).empty());
    EXPECT_GT(s.enemies("Walker"), 0);
    EXPECT_GT(s.enemies("Runner"), 0);
}

TEST(WaveSpawns, AnEnemyKeepsItsTemplatesLocalPoseUnderItsSpawnPoint) {
    SceneOptions o;
    o.waves = {Wave{1, 30, 5, 5, 0}};
    FlowScene s(o);
    const eng::Vec3 offset{0.5f, 0.25f, 1};
    const eng::Quat turn = eng::Quat::euler(0, 30, 0);
    const auto posed = [&](const std::string& name) {
        // The template builds its object later, at each spawn, so the name and pose are captured
        // by value.
        return eng::Template(name, [name, offset, turn](eng::Engine& e) -> eng::SceneObject& {
            eng::SceneObject& o = e.createObject(name);
            o.transform().setLocalPosition(offset);
            o.transform().setLocalRotation(turn);
            return o;
        });
    };
    s.creator->Enemy = {posed("Walker"), posed("Runner")};
    // The points face 0, 90, 180 degrees and so on, so an enemy that kept its pose in world space
    // instead of under its point would be noticed.
    for (std::size_t p = 0; p < s.points.size(); ++p)
        s.points[p]->transform().setRotation(eng::Quat::euler(0, 90.f * static_cast<float>(p), 0));
    s.frames(1);
    s.chooseAndStart();
    s.frames(35);
    ASSERT_EQ(s.enemies(), 30);
    for (int p = 0; p < 3; ++p) {
        const eng::Transform& point = s.points[static_cast<std::size_t>(p)]->transform();
        for (eng::SceneObject* e : s.enemiesAt(p)) {
            // The local position must match exactly, while the world position below passes through
            // a rotation and gets a small tolerance.
            EXPECT_EQ(e->transform().localPosition(), offset) << "point " << p + 1;
            EXPECT_LT(eng::angle(e->transform().localRotation(), turn), 0.01f) << "point " << p + 1;
            EXPECT_LT(eng::distance(e->transform().position(), point.toWorldPoint(offset)), 1e-5f);
        }
    }
}

TEST(WaveKills, TheFifthKillOfFiveOpensTheSelectionOnceAndAdvancesTheWave) {
    FlowScene s;
    s.frames(1);
    playUntil(s, 1);
    s.chooseAndStart();
    EXPECT_EQ(s.label(), "当前回合:2/4");
    s.frames(1);
    // Earlier selections have already asked for the interstitial, so the test compares against
    // this count rather than a fixed number.
    const int selections = s.calls("TeShuCha");
    for (int k = 0; k < 4; ++k) s.kill();
    EXPECT_EQ(s.creator->Curwave, 1);
    // Four kills of five fill the bar to 4 / 5 = 0.8.
    EXPECT_FLOAT_EQ(s.hud.bar->value(), 0.8f);
    EXPECT_TRUE(s.engine.log().contains("进度条的值0.8"));
    EXPECT_EQ(s.calls("TeShuCha"), selections);
    EXPECT_TRUE(s.cards().empty()) << "the last selection's cards went at the start";

    s.kill();
    EXPECT_FLOAT_EQ(s.hud.bar->value(), 1);
    EXPECT_TRUE(s.engine.log().contains("进度条的值1"));
    EXPECT_EQ(s.creator->Curwave, 2);
    EXPECT_EQ(s.calls("TeShuCha"), selections + 1);
    EXPECT_EQ(s.cards().size(), 3u);
    EXPECT_TRUE(s.panel.panel->activeSelf());
    // The wave has advanced, but the label changes only with the next start, and further frames
    // open no second selection.
    s.frames(8);
    EXPECT_EQ(s.label(), "当前回合:2/4");
    EXPECT_EQ(s.calls("TeShuCha"), selections + 1);

    s.chooseAndStart();
    EXPECT_EQ(s.label(), "当前回合:3/4");
    EXPECT_FLOAT_EQ(s.hud.bar->value(), 0);
    EXPECT_FALSE(s.panel.panel->activeSelf());
}

TEST(WaveKills, TheFourthStartWakesTheBoss) {
    FlowScene s;
    s.frames(1);
    // Three waves are finished, yet the label still reads 3/4 and the boss sleeps until the fourth
    // start.
    playUntil(s, 3);
    EXPECT_FALSE(s.boss->activeSelf());
    EXPECT_EQ(s.label(), "当前回合:3/4");
    s.chooseAndStart();
    EXPECT_EQ(s.label(), "当前回合:4/4");
    EXPECT_TRUE(s.boss->activeSelf());
}

TEST(WaveKills, BloodsuckPaysOnEveryKillAndOnTheReset) {
    SceneOptions o;
    // The draw then shows 1, 3 and 5.
    o.chosen = {0, 2, 4};
    FlowScene s(o);
    s.frames(1);
    s.health->hitPoints = 100;
    ASSERT_TRUE(s.choose(1));
    ASSERT_TRUE(s.skills->bloodsuckOpen);
    ASSERT_TRUE(s.tap(*s.panel.startButton));
    // The start pays 10 by itself, 100 to 110, before a single kill. Five kills then lead to 160.
    EXPECT_FLOAT_EQ(s.health->hitPoints, 110);
    for (int k = 1; k <= 5; ++k) {
        s.kill();
        EXPECT_FLOAT_EQ(s.health->hitPoints, 110 + 10.f * k) << "kill " << k;
    }
}

TEST(WaveEnd, TheLastWaveOpensNoSelectionAndAnotherStartDoesNothing) {
    SceneOptions o;
    // Four equal waves of one enemy each, so a single kill finishes a wave.
    o.waves = {4, Wave{0, 1, 10, 0, 1}};
    FlowScene s(o);
    s.frames(1);
    playUntil(s, 3);
    s.chooseAndStart();
    s.frames(1);
    const int selections = s.calls("TeShuCha");
    // One selection at creation and one after each of the first three waves make four.
    EXPECT_EQ(selections, 4);
    const eng::UiButton& start = *s.panel.startButton->getComponent<eng::UiButton>();

    s.kill();
    // Curwave now stands one past the last index, 3, so it no longer names a wave.
    EXPECT_EQ(s.creator->Curwave, 4);
    EXPECT_EQ(s.calls("TeShuCha"), selections);
    EXPECT_FALSE(s.panel.panel->activeSelf());
    EXPECT_TRUE(s.cards().empty());
    s.frames(8);
    EXPECT_EQ(s.label(), "当前回合:4/4");

    // The start once more (its last binding, if the panel were shown).
    s.skills->bloodsuckOpen = true;
    const float hitPoints = s.health->hitPoints = 100;
    const int spawned = s.enemies();
    // The panel is hidden, so the handler is invoked directly instead of through a tap.
    start.onClick.invoke(s.engine);
    s.frames(8);
    EXPECT_EQ(s.label(), "当前回合:4/4");
    EXPECT_EQ(s.enemies(), spawned);
    // A reset would have cleared the kill count and the bar, so both staying at 1 shows that the
    // start did nothing.
    EXPECT_FLOAT_EQ(s.creator->killcount, 1);
    EXPECT_FLOAT_EQ(s.health->hitPoints, hitPoints);
    EXPECT_FLOAT_EQ(s.hud.bar->value(), 1);
    EXPECT_EQ(s.creator->Curwave, 4);
    EXPECT_EQ(s.engine.log().countStartingWith("Fault"), 0u);
}

}  // namespace
}  // namespace flow_test
