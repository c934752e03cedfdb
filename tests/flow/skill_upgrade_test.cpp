// The game display's skill screen with the player: a row bound to one skill
// shows it, buys levels with the display's points, warns when they run
// short, ignores a skill at its highest level and opens the info panel;
// each of the seven skills changes the motor or the health.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/display.h"
#include "flow/hud_manager.h"
#include "flow/skill_item.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"

namespace {

// The tests click the buttons of one skill row and follow the result through the HUDManager to the
// player's motor and health. SkillScene prepares ground, player, display and points, and shows the
// screen before it looks up the row. A purchase is visible in the manager right after the click,
// while the row's own text and slider are read after a further frame. Skill levels are read from
// the manager's Skills through the index held by the row's SkillItem.
constexpr float kFrame = 0.25f;

struct SkillRow {
    // The pointers are borrowed from the scene's objects and must not be used after the scene is
    // gone.
    eng::UiImage* picture;
    eng::UiButton* info;
    eng::UiText* name;
    eng::UiText* level;
    eng::UiSlider* progress;
    eng::UiButton* upgrade;
    SkillItem* item;
};

// The parts of a row of the skill screen (flow/skill_row).
SkillRow rowAt(eng::SceneObject& row) {
    // The result of find is dereferenced unchecked, so each part named below must exist as a child
    // of the row.
    auto part = [&](const char* name) -> eng::SceneObject& { return row.transform().find(name)->object(); };
    SkillRow r;
    r.picture = part("Picture").getComponent<eng::UiImage>();
    r.info = part("Info").getComponent<eng::UiButton>();
    r.name = part("Name").getComponent<eng::UiText>();
    r.level = part("Level").getComponent<eng::UiText>();
    r.progress = part("Progress").getComponent<eng::UiSlider>();
    r.upgrade = part("Upgrade").getComponent<eng::UiButton>();
    // The SkillItem sits on the row object itself, unlike the other parts.
    r.item = row.getComponent<SkillItem>();
    return r;
}

// The player and the game's display, its skill screen shown with `points`
// points; `row` is the screen's row of skill `skill`.
struct SkillScene : GameScene {
    flow_test::Display hud;
    HUDManager* manager = nullptr;
    PlayerController* motor = nullptr;
    HealthControllerPlayer* health = nullptr;
    SkillRow row{};

    // The order matters: the display is spawned with the player it serves, and the manager must
    // exist before its points are set and its screen is searched. One frame then runs with the
    // screen active, before the test acts.
    explicit SkillScene(int points = 3, int skill = 0) : GameScene(kFrame) {
        ground(60);
        eng::SceneObject& player = engine.spawn(game_content::named("player/player"), {0, 1.02f, 0}, {});
        motor = &player.requireComponent<PlayerController>();
        health = &player.requireComponent<HealthControllerPlayer>();
        hud = flow_test::spawnDisplay(engine, &player, nullptr);
        manager = hud.manager.get();
        manager->skillPoints = points;
        eng::SceneObject& screen = manager->transform().find("Skill Screen")->object();
        screen.setActive(true);
        row = rowAt(screen.transform().find("Skill " + std::to_string(skill))->object());
        frames(1);
    }
    // Looks the skill up anew on each call and returns a reference into the manager's list, so it
    // shows the level after the latest click.
    const SkillConfig& skill() const { return manager->Skills[static_cast<std::size_t>(row.item->SkillIndex)]; }
};

TEST(SkillItemTest, ThreePointsBuyThreeLevelsThenTheWarningTellsWhatIsMissing) {
    SkillScene s(3);
    // Each click costs one point and adds one level, so 3 points and level 0 become 0 points and
    // level 3.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(s.row.upgrade->click());
    EXPECT_EQ(s.skill().currentSkillLevel, 3);
    EXPECT_EQ(s.manager->skillPoints, 0);
    EXPECT_EQ(s.manager->PointsWarning->text, "");
    EXPECT_FALSE(s.manager->showNotEnoughPoints);

    // The fourth click finds no points left: the level stays at 3 and the warning is filled in.
    s.row.upgrade->click();
    EXPECT_EQ(s.skill().currentSkillLevel, 3);
    EXPECT_TRUE(s.manager->showNotEnoughPoints);
    EXPECT_EQ(s.manager->PointsWarning->text, "Points required: 1  |  Points available: 0");

    // The row is read after this frame, which lets it show the new level.
    s.frames(1);
    EXPECT_EQ(s.row.name->text, "奔跑速度");
    EXPECT_EQ(s.row.picture->sprite->name, "UpgradeIcon0");
    EXPECT_EQ(s.row.level->text, "LVL  3 / 50");
    EXPECT_EQ(s.row.progress->value(), 3);
    EXPECT_EQ(s.row.progress->maxValue, 50);
}

TEST(SkillItemTest, ASkillAtItsHighestLevelIgnoresTheButton) {
    SkillScene s(5);
    // Setting the level directly spares fifty purchases. The 5 points in hand rule out a shortage
    // as the reason for the refusal.
    s.manager->Skills[0].currentSkillLevel = 50;
    s.row.upgrade->click();
    EXPECT_EQ(s.skill().currentSkillLevel, 50);
    EXPECT_EQ(s.manager->skillPoints, 5);
    EXPECT_EQ(s.manager->PointsWarning->text, "");
    EXPECT_FALSE(s.manager->showNotEnoughPoints);
    s.frames(1);
    EXPECT_EQ(s.row.level->text, "LVL  50 / 50");
}

TEST(SkillItemTest, TheInfoButtonOpensThePanelWithTheSkillsPictureAndDescription) {
    // Zero points show that opening the description costs nothing.
    SkillScene s(0, 2);
    ASSERT_TRUE(s.row.info->click());
    EXPECT_TRUE(s.manager->SkillInfo->activeInHierarchy());
    EXPECT_EQ(s.manager->SkillDescription->text, "每级生命恢复速度加一");
    EXPECT_EQ(s.manager->SkillInfoTexture->sprite->name, "UpgradeIcon2");
}

TEST(SkillItemTest, ARowWithoutADisplayShowsAndDoesNothing) {
    GameScene s(kFrame);
    SkillRow row = rowAt(s.engine.spawn(game_content::named("flow/skill_row")));
    // A placeholder that would be overwritten if the row tried to show a skill without a display.
    row.name->text = "unset";
    s.frames();
    row.upgrade->click();
    row.info->click();
    s.frames();
    EXPECT_EQ(row.name->text, "unset");
    EXPECT_EQ(row.level->text, "");
    EXPECT_EQ(s.engine.log().countStartingWith("Fault"), 0u);
}

TEST(UpdateSkillsTest, EachSkillRaisesItsPartOfTheMotorOrTheHealth) {
    struct Case {
        int skill;
        // Each check compares a scene after two clicks with an untouched one, so the expected
        // differences cover two levels.
        std::function<void(const SkillScene&, const SkillScene&)> check;  // after, before
    };
    const std::vector<Case> cases{
        {0, [](const SkillScene& a, const SkillScene& b) { EXPECT_EQ(a.motor->runSpeed, b.motor->runSpeed + 2); }},
        {1,
         [](const SkillScene& a, const SkillScene& b) { EXPECT_EQ(a.motor->baseGravity, b.motor->baseGravity - 2); }},
        {2, [](const SkillScene& a,
               const SkillScene& b) { EXPECT_EQ(a.health->regenerationSpeed, b.health->regenerationSpeed + 2); }},
        {3, [](const SkillScene& a, const SkillScene& b) { EXPECT_EQ(a.motor->jumpSpeed, b.motor->jumpSpeed + 2); }},
        // The maximum, not the hit points.
        {4,
         [](const SkillScene& a, const SkillScene& b) {
             // Two levels add 20, which is 10 a level.
             EXPECT_EQ(a.health->maximumHitPoints, b.health->maximumHitPoints + 20);
             EXPECT_EQ(a.health->hitPoints, b.health->hitPoints);
         }},
        {5, [](const SkillScene& a,
               const SkillScene& b) { EXPECT_EQ(a.health->protectFromDamage, b.health->protectFromDamage + 2); }},
        // Air control has one level: the second click is ignored.
        {6, [](const SkillScene& a, const SkillScene&) { EXPECT_TRUE(a.motor->airControl); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        // Both scenes are built alike with 2 points, and only one is clicked, so a difference
        // between them comes from the purchases.
        SkillScene before(2, c.skill), after(2, c.skill);
        after.row.upgrade->click();
        after.row.upgrade->click();
        // Two clicks give level 2, except for skill 6, whose maximum of 1 caps the expectation at
        // 1.
        EXPECT_EQ(after.skill().currentSkillLevel, std::min(2.f, after.skill().maxSkillLevel));
        c.check(after, before);
    }
    // Any other skill changes nothing, and faults nowhere.
    SkillScene s(2);
    // Skills run from 0 to 6, so 7 and -1 lie just outside either end. The scene's destructor
    // checks the log for faults.
    s.manager->UpdateSkills(7);
    s.manager->UpdateSkills(-1);
    EXPECT_EQ(s.motor->runSpeed, 7);
}

}  // namespace
