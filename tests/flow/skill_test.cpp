// The skill selection through the card panel, taps, the store and the host:
// the seeded card draw and its bias toward low ids, the fourth selection's
// remaining three, what a choice closes and opens, each card's effect and
// log line, the lock buttons and the breath heal, and the special
// interstitial of each selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "flow/flow_scene.h"
#include "player/player_controller.h"

namespace flow_test {
namespace {

// Scenes are built from SceneOptions, which fix the cards already chosen, the stored unlocks and
// whether the level has cards. A test then acts on that scene through card choices, taps, frames,
// kills or messages from the host. Results are read back from several places: the skill object,
// the player's health and controller, the state names of the panel's objects, the engine log and
// the host's call counts. Seeding the chosen ids is what makes a selection predictable, since with
// three ids left the draw has no choice to make.
const eng::Name kOpen{"open"}, kClose{"close"};

TEST(SkillDraw, LowIdsComeUpMoreOftenOverTenThousandSeededDraws) {
    SceneOptions o;
    // Without cards no selection opens at creation, so the sequence is drawn here by direct calls
    // only.
    o.cards = false;
    FlowScene s(o);
    constexpr int kDraws = 10000;
    std::array<int, 6> seen{};
    for (int i = 0; i < kDraws; ++i) {
        const std::array<int, 3> ids = s.skills->GetRandomSequence3(s.skills->RandomArr, 3);
        for (int id : ids) {
            ASSERT_GE(id, 0);
            ASSERT_LT(id, 6);
            // The two range checks above must stay fatal and come first, because the id indexes a
            // six-element array.
            ++seen[static_cast<std::size_t>(id)];
        }
        ASSERT_TRUE(ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]);
    }
    // A pass ends at the first taken id it draws and the next starts again
    // at 0. The shares of that rule; the standard error is under 0.005, and
    // a draw that skips taken ids instead (0.64 for id 0) or draws evenly
    // (0.5 each) falls outside.
    const std::array<double, 6> expected{0.664, 0.622, 0.584, 0.489, 0.374, 0.267};
    // Each draw yields three different ids, so the six shares add up to 3. The tolerance of 0.015
    // is three times the standard error bound, yet smaller than the gap of 0.024 between 0.664 and
    // 0.64 for id 0.
    for (std::size_t id = 0; id < 6; ++id)
        EXPECT_NEAR(seen[id] / static_cast<double>(kDraws), expected[id], 0.015) << "id " << id;
    // Drawing alone records nothing as taken; an id is added when its card is chosen.
    EXPECT_TRUE(s.skills->areadlySkill.empty());
}

TEST(SkillDraw, TheFourthSelectionShowsTheRemainingThreeInIdOrder) {
    SceneOptions o;
    o.chosen = {1, 3, 5};
    FlowScene s(o);
    EXPECT_EQ(s.shownIds(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(s.skills->curCreateSkill, (std::array<int, 3>{0, 2, 4}));
    // This refers to the live log, so nothing that logs may run while the iterators below are in
    // use.
    const std::vector<std::string>& log = s.engine.log().lines();
    auto first = std::find(log.begin(), log.end(), "未包含的0");
    ASSERT_NE(first, log.end());
    // Guards the two reads past first, which need three lines from there to the end.
    ASSERT_GE(log.end() - first, 3);
    EXPECT_EQ(*(first + 1), "未包含的2");
    EXPECT_EQ(*(first + 2), "未包含的4");
    EXPECT_EQ(s.engine.log().countStartingWith("未包含的"), 3u);
}

TEST(SkillDraw, WithFewerThanThreeLeftTheSelectionShowsThoseLeftAndEnds) {
    SceneOptions o;
    // Four taken ids leave 3 and 5, so cards()[0] carries id 3 and cards()[1] carries id 5.
    o.chosen = {0, 1, 2, 4};
    FlowScene s(o);
    EXPECT_EQ(s.shownIds(), (std::vector<int>{3, 5}));
    ASSERT_TRUE(s.choose(5));
    EXPECT_TRUE(s.skills->relifeState);
    EXPECT_EQ(FlowScene::state(*s.cards()[0]), kClose);
    EXPECT_EQ(FlowScene::state(*s.cards()[1]), kOpen);
    ASSERT_TRUE(s.tap(*s.panel.startButton));
    EXPECT_EQ(s.label(), "当前回合:1/4");

    // Every card taken: an empty selection, then a start that still works.
    s.skills->areadlySkill = {0, 1, 2, 3, 4, 5};
    s.skills->StartSkillSelect();
    EXPECT_TRUE(s.cards().empty());
    // Slots without a card hold 99, which lies outside the id range 0 to 5.
    EXPECT_EQ(s.skills->curCreateSkill, (std::array<int, 3>{99, 99, 99}));
    EXPECT_EQ(s.engine.log().countStartingWith("Fault"), 0u);
}

TEST(SkillChoice, ClosesTheOtherTwoRecordsTheIdOnceAndOpensTheStartButton) {
    SceneOptions o;
    // With 0, 2 and 4 as the only ids left, the middle card is id 2 and the indexes used below are
    // fixed.
    o.chosen = {1, 3, 5};
    FlowScene s(o);
    ASSERT_EQ(s.shownIds(), (std::vector<int>{0, 2, 4}));
    EXPECT_FALSE(s.tap(*s.panel.startButton)) << "the start waits for a choice";

    ASSERT_TRUE(s.choose(2));
    const std::vector<eng::SceneObject*> cards = s.cards();
    EXPECT_EQ(FlowScene::state(*cards[0]), kClose);
    EXPECT_EQ(FlowScene::state(*cards[1]), kOpen);
    EXPECT_EQ(FlowScene::state(*cards[2]), kClose);
    EXPECT_EQ(FlowScene::state(*s.panel.startButton), kOpen);
    EXPECT_EQ(s.skills->areadlySkill, (std::vector<int>{1, 3, 5, 2}));

    // The same card again records nothing more; a closed one cannot be chosen.
    ASSERT_TRUE(s.choose(2));
    EXPECT_EQ(s.skills->areadlySkill, (std::vector<int>{1, 3, 5, 2}));
    s.frames(1);
    EXPECT_FALSE(cards[0]->getComponent<eng::UiButton>()->click());
    // Card 0 would have raised the maximum to 400, so 200 shows that the refused click had no
    // effect, while noExplosion comes from card 2.
    EXPECT_FLOAT_EQ(s.health->maximumHitPoints, 200);
    EXPECT_TRUE(s.health->noExplosion);
    EXPECT_TRUE(s.tap(*s.panel.startButton));
}

// What the cards change, read back from the player.
struct PlayerState {
    // The defaults describe the player just before a choice. Hit points start at 50 rather than
    // 200 so that a card that heals shows up.
    float maximumHitPoints = 200, hitPoints = 50;
    bool bloodsuck = false, noExplosion = false, crit = false;
    int runSpeed = 7;
    bool relife = false;
    // Comparing all fields at once also catches a card that changes something besides its own
    // effect.
    bool operator==(const PlayerState&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const PlayerState& p) {
        return os << p.hitPoints << "/" << p.maximumHitPoints << " bloodsuck " << p.bloodsuck << " noExplosion "
                  << p.noExplosion << " crit " << p.crit << " run " << p.runSpeed << " relife " << p.relife;
    }
};

PlayerState read(const FlowScene& s) {
    // The values are matched to the fields by position, so this order must follow the declaration
    // order in PlayerState.
    return {s.health->maximumHitPoints, s.health->hitPoints, s.skills->bloodsuckOpen,
            s.health->noExplosion,      s.skills->CritOpen,  s.player->getComponent<PlayerController>()->runSpeed,
            s.skills->relifeState};
}

struct EffectCase {
    const char* name;
    int id;
    std::vector<int> chosen;  // so that the card is on screen
    const char* log;
    PlayerState after;
};

class SkillEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SkillEffects, TheChosenCardChangesThePlayerAndLogsIt) {
    const EffectCase& c = GetParam();
    SceneOptions o;
    o.chosen = c.chosen;
    FlowScene s(o);
    // Brings the player to the defaults of PlayerState, which the next line confirms before the
    // card is chosen.
    s.health->hitPoints = 50;
    ASSERT_EQ(read(s), PlayerState{});
    ASSERT_TRUE(s.choose(c.id));
    EXPECT_EQ(read(s), c.after);
    // The effect's message must be the last line logged by the choice, not merely one of them.
    EXPECT_EQ(s.engine.log().lines().back(), c.log);
    EXPECT_EQ(s.skills->areadlySkill.back(), c.id);
}

// Builds an expected state by applying one change to the defaults. The parameter is a plain
// function pointer, so only lambdas without captures can be passed.
PlayerState with(void (*change)(PlayerState&)) {
    PlayerState p;
    change(p);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SkillEffects,
    ::testing::Values(
        EffectCase{"MaxHealth", 0, {3, 4, 5}, "获得防御力强化效果", with([](PlayerState& p) {
                       // This card both doubles the maximum and refills to it, so 50 of 200
                       // becomes 400 of 400.
                       p.maximumHitPoints = 400;
                       p.hitPoints = 400;
                   })},
        EffectCase{"Bloodsuck", 1, {3, 4, 5}, "获得吸血效果", with([](PlayerState& p) { p.bloodsuck = true; })},
        EffectCase{"Shield", 2, {3, 4, 5}, "获得免疫爆炸效果", with([](PlayerState& p) { p.noExplosion = true; })},
        EffectCase{"Crit", 3, {0, 1, 2}, "获得伤害强化效果", with([](PlayerState& p) { p.crit = true; })},
        EffectCase{"Speeding", 4, {0, 1, 2}, "获得急速效果", with([](PlayerState& p) { p.runSpeed = 14; })},
        EffectCase{"Relife", 5, {0, 1, 2}, "获得重生效果", with([](PlayerState& p) { p.relife = true; })}),
    [](const auto& info) { return std::string(info.param.name); });

struct LockCase {
    const char* name;
    int bhearth, zhanji;
    float regeneration;
    bool breathUnlocked, slashUnlocked;
};

class SkillLocksAtCreation : public ::testing::TestWithParam<LockCase> {};

// Reads the lock from its button and expects the text in child 0 and the marker in child 1 to
// agree with it. The checks are not fatal, so a disagreement is reported and the button's answer
// is still returned. The order of the children matters.
bool showsUnlocked(const eng::SceneObject& lock) {
    const eng::Transform& t = lock.transform();
    const bool tappable = lock.getComponent<eng::UiButton>()->interactable;
    const std::string& text = t.child(0).object().getComponent<eng::UiText>()->text;
    const bool marker = t.child(1).object().activeSelf();
    EXPECT_EQ(!tappable, text == "已解锁");
    EXPECT_EQ(!tappable, !marker);
    return !tappable;
}

TEST_P(SkillLocksAtCreation, FollowTheStore) {
    const LockCase& c = GetParam();
    SceneOptions o;
    // The store is filled through the options so that the values are there when the scene is
    // created.
    o.store = {{"bhearth", c.bhearth}, {"zhanji", c.zhanji}};
    FlowScene s(o);
    EXPECT_FLOAT_EQ(s.health->regenerationSpeed, c.regeneration);
    EXPECT_EQ(showsUnlocked(*s.panel.breathLock), c.breathUnlocked);
    EXPECT_EQ(showsUnlocked(*s.panel.slashLock), c.slashUnlocked);
    // Regeneration runs on the player's own frames.
    s.health->hitPoints = 50;
    // Four frames at a regenerationSpeed of 1 add one point, 50 to 51; at 0 the hit points stay at
    // 50.
    s.frames(4);
    EXPECT_FLOAT_EQ(s.health->hitPoints, 50 + c.regeneration);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkillLocksAtCreation,
                         ::testing::Values(LockCase{"Neither", 0, 0, 0, false, false},
                                           LockCase{"BreathHeal", 1, 0, 1, true, false},
                                           LockCase{"Slash", 0, 1, 0, false, true},
                                           LockCase{"Both", 1, 1, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkillLocks, TheBreathHealVideoAndItsRewardUnlockForGood) {
    FlowScene s;
    // The tap only asks the host for the video. The lock stays until the host's message arrives
    // below.
    ASSERT_TRUE(s.tap(*s.panel.breathLock));
    EXPECT_EQ(s.calls("GameVideobreathheal"), 1);
    EXPECT_FALSE(showsUnlocked(*s.panel.breathLock));

    s.host.deliver("PlayerController", "breathCallBack");
    EXPECT_EQ(s.engine.store().getInt("bhearth"), 1);
    EXPECT_FLOAT_EQ(s.health->regenerationSpeed, 1);
    EXPECT_TRUE(showsUnlocked(*s.panel.breathLock));
    // Once unlocked the button refuses clicks, so the video count stays at 1.
    EXPECT_FALSE(s.panel.breathLock->getComponent<eng::UiButton>()->click());
    EXPECT_EQ(s.calls("GameVideobreathheal"), 1);
}

TEST(SkillLocks, TheHealthVideoRefillsAndRegeneratesThroughTheSameCall) {
    FlowScene s;
    s.health->hitPoints = 30;
    s.host.deliver("PlayerController", "HealthCallBack");
    EXPECT_FLOAT_EQ(s.health->hitPoints, 200);
    EXPECT_FLOAT_EQ(s.health->regenerationSpeed, 1);
}

TEST(SkillSelection, AsksForTheSpecialInterstitialOnceTheCardsAreOnScreen) {
    FlowScene s;
    EXPECT_EQ(s.calls("TeShuCha"), 1);
    EXPECT_EQ(s.cards().size(), 3u);
    EXPECT_TRUE(s.panel.panel->activeSelf());
    EXPECT_EQ(FlowScene::state(*s.panel.panel), kOpen);

    // A failing request ends the opening, and the enemy's report of the
    // kill, after the cards are out and the wave has moved on.
    s.host.fail("TeShuCha");
    s.chooseAndStart();
    s.frames(1);
    // The first wave has a quota of five, so four kills pass and the fifth opens the selection
    // whose request throws.
    for (int k = 0; k < 4; ++k) s.kill();
    EXPECT_THROW(s.kill(), host::HostCallError);
    // The failed request is counted and logged like the first one, which was made at creation.
    EXPECT_EQ(s.calls("TeShuCha"), 2);
    EXPECT_EQ(s.creator->Curwave, 1);
    EXPECT_EQ(s.cards().size(), 3u);
    EXPECT_TRUE(s.panel.panel->activeSelf());
    EXPECT_EQ(s.engine.log().countStartingWith("特殊插屏"), 2u);
}

TEST(SkillSelection, WithoutCardsInTheLevelNothingOpensAtCreation) {
    SceneOptions o;
    o.cards = false;
    FlowScene s(o);
    s.frames(2);
    EXPECT_EQ(s.calls("TeShuCha"), 0);
    EXPECT_TRUE(s.cards().empty());
    EXPECT_FALSE(s.panel.panel->activeSelf());
    EXPECT_TRUE(s.skills->Skillbtns.empty());
}

}  // namespace
}  // namespace flow_test
