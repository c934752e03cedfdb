// The level flow on the game scene, through frames, the on-screen buttons,
// the back key, damage messages, the store and the host: the chosen
// level's objects, the mission texts, the kill count, the completion
// reward, pause and resume, the resolution and the health text, the fade's
// same-frame failure and completion, and the boss ending the wave level.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "enemies/enemy_sences.h"
#include "engine/core/store.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "flow/canvas_scaler.h"
#include "flow/level_manager.h"
#include "flow/off_screen_indicator.h"
#include "flow/pause_menu.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "player/skill_manager.h"

namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so waits end on frame boundaries
constexpr int kMenuScene = 0, kGameScene = 1;
constexpr int kCampaignLevels = 9;
// Where scenes/game.json starts the player in the wave level.
constexpr float kWaveStartZ = -12;

// A campaign level's soldiers: the enemies among its defenders (beside them stand the cover points).
std::vector<eng::SceneObject*> soldiersOf(const eng::SceneObject& level) {
    // Only direct children of "Defenders" are looked at, in their order in the scene. The level
    // must have a child of that name, since the result of find() is dereferenced unchecked.
    std::vector<eng::SceneObject*> out;
    const eng::Transform& defenders = *level.transform().find("Defenders");
    for (std::size_t k = 0; k < defenders.childCount(); ++k)
        if (defenders.child(k).object().hasTag(eng::Name("Enemy"))) out.push_back(&defenders.child(k).object());
    return out;
}

// The parts of the game scene a test reads and taps, found by their paths.
struct GameParts {
    // The lookups need a loaded scene, so a GameParts is built only after loadGameScene(). The
    // handles belong to that load; a test that goes on to another scene must not read through them
    // any more.
    explicit GameParts(const eng::Engine& e) {
        using game_content::at;
        using game_content::componentAt;
        flow = e.findComponent<LevelManager>();
        environment = &at(e, "Campaign Environment");
        targets = &at(e, "Campaign Targets");
        waveObjects = &at(e, "Wave Level");
        // The position in the vector is the level number, which lets tests index it with
        // m_CurrentLevel.
        for (int n = 0; n < kCampaignLevels; ++n)
            campaignEnemies.emplace_back(&at(e, "Campaign Targets/Level " + std::to_string(n)));
        player = &at(e, "PlayerController");
        skills = player->getComponent<SkillManager>();
        boss = &at(e, "Wave Level/Boss");
        cards = &at(e, "Wave Level/Skill Select/Skill Parent");
        // The order matters: tests compare positions in this vector with LevelManager's panel
        // constants, so "Pause Panel" must stay at kPausePanel, "Complete Panel" at kCompletePanel
        // and so on.
        for (const char* p : {"Pause Panel", "Fail Panel", "Complete Panel", "Controls Panel", "Vehicle Panel"})
            panels.emplace_back(&at(e, std::string("Level Canvas/") + p));
        health = componentAt<eng::UiText>(e, "HUDManager/HUD_Main/Health");
        missionText = componentAt<eng::UiText>(e, "Level Canvas/Mission Panel/Mission Text");
        needToKill = componentAt<eng::UiText>(e, "Level Canvas/Controls Panel/Need To Kill");
        pause = componentAt<eng::UiButton>(e, "Level Canvas/Controls Panel/Pause");
        resume = componentAt<eng::UiButton>(e, "Level Canvas/Pause Panel/Resume");
        next = componentAt<eng::UiButton>(e, "Level Canvas/Complete Panel/Next");
        completeHome = componentAt<eng::UiButton>(e, "Level Canvas/Complete Panel/Home");
        failRestart = componentAt<eng::UiButton>(e, "Level Canvas/Fail Panel/Restart");
    }
    eng::Handle<LevelManager> flow;
    eng::Handle<eng::SceneObject> environment, targets, waveObjects, player, boss, cards;
    eng::Handle<SkillManager> skills;
    // Each campaign level's root (its place, props and defenders), by level number, 0 to 8.
    std::vector<eng::Handle<eng::SceneObject>> campaignEnemies;
    // Panels 0 to 4.
    std::vector<eng::Handle<eng::SceneObject>> panels;
    eng::Handle<eng::UiText> health, missionText, needToKill;
    eng::Handle<eng::UiButton> pause, resume, next, completeHome, failRestart;
};

struct LevelOptions {
    int level = 0;
    // Entries are written after SelectedLevel and before the scene loads, so a SelectedLevel given
    // here would win over `level`.
    std::vector<std::pair<std::string, int>> store{};
    eng::Screen screen{1920, 1080, true};
};

class Level : public GameScene {
public:
    // Optional because the parts can be found only after the constructor body has loaded the
    // scene, too late for a member initialiser.
    std::optional<GameParts> scene;
    LevelManager* flow = nullptr;

    // The store and the screen are filled in before the load, because the level's start depends on
    // them: which level to play, what is unlocked and which resolution to choose. Set afterwards,
    // they would miss that start.
    explicit Level(const LevelOptions& o = {}) : GameScene(kFrame) {
        engine.store().setInt("SelectedLevel", o.level);
        for (const auto& [key, value] : o.store) engine.store().setInt(key, value);
        engine.screen() = o.screen;
        loadGameScene(kGameScene, "Game");
        scene.emplace(engine);
        flow = scene->flow.get();
    }

    // The device's back button: down in one frame, up in the next.
    void back() {
        press(eng::Key::Escape);
        frames();
    }

    std::vector<int> shownPanels() const { return shownOf(scene->panels); }
    eng::SceneObject& player() const { return *scene->player; }
    HealthControllerPlayer& health() const { return *player().getComponent<HealthControllerPlayer>(); }
    eng::SceneObject* missionPanel() const { return &scene->missionText->transform().parent()->object(); }
    const std::string& missionText() const { return scene->missionText->text; }
    // The record of the level being played, as scenes/game.json gives it.
    const Levels& info() const { return flow->m_levels[static_cast<std::size_t>(LevelManager::m_CurrentLevel)]; }
    std::size_t enemiesPlaced() const { return soldiersOf(*info().EnemyObj).size(); }
    // The campaign enemies still standing in the level being played.
    std::vector<eng::SceneObject*> enemies() const {
        std::vector<eng::SceneObject*> out;
        // A killed enemy can still hang in the scene while its removal is pending. Without the
        // check below, killEnemies() could shoot the same one twice and the count would fall
        // short.
        for (eng::SceneObject* o :
             soldiersOf(*scene->campaignEnemies[static_cast<std::size_t>(LevelManager::m_CurrentLevel)]))
            if (!o->destroyRequested()) out.push_back(o);
        return out;
    }
    // A hit that kills: the damage message up from the enemy's body. The
    // death is reported in the next frame and shown in the one after.
    void shoot(eng::SceneObject& enemy) {
        // The first child must be the enemy's body. The message starts there and travels upward to
        // whatever takes the damage, the way a shot arrives, and 1000 points are meant to kill
        // with one hit.
        enemy.transform().child(0).object().send(msg::ApplyDamage, 1000.f, eng::Reach::Upward);
        frames(2);
    }
    void killEnemies(int n) {
        // The list is fetched anew for every shot, since the one just killed drops out of it. `n`
        // must not exceed the enemies still standing, or front() would be called on an empty list.
        for (int i = 0; i < n; ++i) shoot(*enemies().front());
    }
    // The lines from the first one equal to `from` on, among `kept`.
    std::vector<std::string> logFrom(const std::string& from, const std::vector<std::string>& kept) {
        std::vector<std::string> out;
        bool on = false;
        for (const std::string& line : engine.log().lines()) {
            // Once the starting line is seen the flag stays set, so later lines are kept by `kept`
            // alone. Repeats stay in, and the starting line itself appears only if `kept` names it
            // too.
            on = on || line == from;
            if (on && std::find(kept.begin(), kept.end(), line) != kept.end()) out.push_back(line);
        }
        return out;
    }
};

// Level 2 stands for the campaign: its own root is active, the other eight and the wave objects
// are not, and the player, drop marker and indicator all belong to it.
TEST(LevelFlow, ACampaignLevelShowsItsOwnObjectsAndPlacesThePlayerAtItsStart) {
    Level l({.level = 2});
    EXPECT_TRUE(l.scene->environment->activeSelf());
    EXPECT_TRUE(l.scene->targets->activeSelf());
    EXPECT_FALSE(l.scene->waveObjects->activeSelf());
    EXPECT_FALSE(l.scene->skills->toEnable);
    l.frames();
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kControlsPanel});
    l.seconds(0.5f);
    for (int n = 0; n < kCampaignLevels; ++n)
        EXPECT_EQ(l.scene->campaignEnemies[static_cast<std::size_t>(n)]->activeSelf(), n == 2) << n;
    // The campaign's levels start in the air, over their drop marker.
    const eng::Vec3 at = l.player().transform().position();
    EXPECT_NEAR(at.x, 1000, 0.1f);
    EXPECT_NEAR(at.z, 927, 0.1f);
    EXPECT_GT(at.y, 60);
    EXPECT_EQ(l.engine.findWithTag(eng::Name("MainCamera"))->getComponent<eng::Camera>()->farClip, 700);
    ASSERT_NE(l.engine.findObject("Drop Location"), nullptr);
    EXPECT_LT(eng::distance(l.engine.findObject("Drop Location")->transform().position(), {1000, 0, 940}), 1e-3f);
    // The indicator points at this level's enemies and nothing else.
    const auto& targets = l.flow->OffScree->targets();
    // The indicator may have more targets than there are soldiers, hence "at least". The loop then
    // makes sure that each of them lies below level 2's root.
    EXPECT_GE(targets.size(), l.enemiesPlaced());
    for (const auto& t : targets) EXPECT_TRUE(t->transform().isChildOf(l.scene->campaignEnemies[2]->transform()));
    // The start of the wave level makes this host call once; a campaign level must not make it.
    EXPECT_EQ(l.calls("TeShuCha"), 0);
}

TEST(LevelFlow, TheParachuteObjectiveIsMetAtCreationSoTheFirstMissionTextIsTheVehicles) {
    Level l({.level = 1});
    // A level that starts on foot.
    l.flow->m_levels[1].FlyAnimation = false;
    // Since this objective already holds, statement 0 is skipped and the first text to appear is
    // statement 1.
    EXPECT_TRUE(l.flow->m_levels[1].Parashot);
    EXPECT_FALSE(l.missionPanel()->activeSelf());
    // The player stands on the ground at once, which shows the text; the
    // level start shows it again 2 s after it placed the player.
    l.frames(2);
    EXPECT_TRUE(l.missionPanel()->activeSelf());
    EXPECT_EQ(l.missionText(), l.info().MissionStatements[1]);
    // This check falls 2.75 s after the start, after the second showing at about 2 s. Two further
    // seconds later, at 4.75 s, the panel must have closed again.
    l.seconds(2.5f);
    EXPECT_TRUE(l.missionPanel()->activeSelf());
    EXPECT_EQ(l.missionText(), l.info().MissionStatements[1]);
    l.seconds(2);
    EXPECT_FALSE(l.missionPanel()->activeSelf());
}

TEST(LevelFlow, KillsCountDownAndTheTargetLeadsToTheHelicopterObjective) {
    Level l({.level = 0});
    // Three seconds let the level's start run out, including its repeated mission text, so that
    // what the kills change is seen on its own.
    l.seconds(3);
    EXPECT_EQ(l.scene->needToKill->text, std::to_string(l.info().EnemyKills));
    l.killEnemies(1);
    EXPECT_EQ(l.flow->m_EnemiesKilled, 1);
    EXPECT_EQ(l.scene->needToKill->text, std::to_string(l.info().EnemyKills - 1));
    EXPECT_FALSE(l.flow->m_levels[0].GoCity);
    // The first kill is already counted, so EnemyKills - 1 more reach the target exactly and the
    // counter ends at 0.
    l.killEnemies(l.info().EnemyKills - 1);
    EXPECT_EQ(l.scene->needToKill->text, "0");
    // The last kill meets both objectives together, so the mission text moves on to statement 3.
    // The level is not completed yet, because the helicopter still has to be boarded.
    EXPECT_TRUE(l.flow->m_levels[0].GoCity);
    EXPECT_TRUE(l.flow->m_levels[0].GetinCar);
    EXPECT_TRUE(l.missionPanel()->activeSelf());
    EXPECT_EQ(l.missionText(), l.info().MissionStatements[3]);
    EXPECT_TRUE(l.engine.log().contains("hahah"));
    EXPECT_TRUE(l.flow->OffScree->targets().empty());
    EXPECT_FALSE(l.flow->m_Completed);
}

TEST(LevelFlow, AllObjectivesFadeOutAndReportFailureThenCompletionInOneFrame) {
    Level l({.level = 0});
    l.seconds(3);
    l.killEnemies(l.info().EnemyKills);
    // The helicopter's boarding.
    l.flow->PlayerInHeli();
    l.frames();
    EXPECT_TRUE(l.flow->m_Completed);
    // Nothing may show for 5.75 s, and half a second later everything has happened. The fade's end
    // is thus held between 5.75 s and 6.25 s without relying on an exact frame.
    l.seconds(5.75f);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kControlsPanel});
    EXPECT_EQ(l.calls("OnPanelCha"), 0);
    l.seconds(0.5f);
    // Failure reports first and completion second, each with its own panel line and host call.
    // Completion comes last, so its panel is the one left showing, while m_Failed stays true and
    // m_Completed is back to false.
    EXPECT_EQ(l.logFrom("失败", {"失败", "面板插屏"}), (std::vector<std::string>{"失败", "面板插屏", "面板插屏"}));
    EXPECT_EQ(l.calls("OnPanelCha"), 2);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kCompletePanel});
    EXPECT_TRUE(l.flow->m_Failed);
    EXPECT_FALSE(l.flow->m_Completed);
    EXPECT_EQ(l.engine.store().getInt("LevelUnlocked"), 1);
    // Further frames must not report again: the host calls stay at two, and the gold stays at the
    // 2 paid for a single completion.
    l.seconds(2);
    EXPECT_EQ(l.calls("OnPanelCha"), 2);
    EXPECT_EQ(l.engine.store().getInt("TotalGold"), 2);
}

TEST(LevelFlow, CompletionUnlocksTheNextCampaignLevelAndPaysOnceWhileEveryCompletionUnlocksTheMode) {
    struct Case {
        int level, unlocked, gold;
        int unlockedAfter, goldAfter;
    };
    // Only a completion with level equal to unlocked pays. {3, 3, 0} gives 4 unlocked and 2 gold,
    // and the second pass then finds 4 against 3 and changes nothing. With INT_MAX - 1 gold,
    // adding 2 would overflow, so the sum stops at INT_MAX. The wave level leaves both numbers
    // alone.
    const std::vector<Case> cases{
        {3, 3, 0, 4, 2},
        {3, 4, 5, 4, 5},
        {3, 7, 5, 7, 5},
        // Gold at the top of its range stays there.
        {3, 3, INT_MAX - 1, 4, INT_MAX},
        {3, 3, INT_MAX, 4, INT_MAX},
        {LevelManager::kWaveLevel, 2, 7, 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " unlocked " + std::to_string(c.unlocked));
        Level l({.level = c.level, .store = {{"LevelUnlocked", c.unlocked}, {"TotalGold", c.gold}}});
        l.seconds(1);
        // Twice, as the boss's death and a second report would.
        for (int i = 0; i < 2; ++i) {
            LevelManager::m_instance->PlayerCompletedLevel();
            l.frames();
            eng::Store& store = l.engine.store();
            // This mark is set by every completion, also by those that pay nothing, so it is
            // expected in each case and not part of the table.
            EXPECT_EQ(store.getInt("SurLock"), 1);
            EXPECT_EQ(store.getInt("LevelUnlocked"), c.unlockedAfter);
            EXPECT_EQ(store.getInt("TotalGold"), c.goldAfter);
            EXPECT_EQ(store.getInt("SelectedLevel"), c.level);
            EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kCompletePanel});
            EXPECT_FALSE(l.scene->waveObjects->activeSelf());
        }
        // Unlike the reward, the host call comes with each report, so two completions make two
        // calls.
        EXPECT_EQ(l.calls("OnPanelCha"), 2);
    }
}

TEST(LevelFlow, TheWaveLevelShowsItsObjectsOpensTheFirstCardsAndItsBossCompletesIt) {
    Level l({.level = LevelManager::kWaveLevel});
    EXPECT_FALSE(l.scene->environment->activeSelf());
    EXPECT_FALSE(l.scene->targets->activeSelf());
    EXPECT_TRUE(l.scene->waveObjects->activeSelf());
    EXPECT_TRUE(l.scene->skills->toEnable);
    // The first three cards lie ready before the test has run a frame of its own.
    EXPECT_EQ(l.scene->cards->transform().childCount(), 3u);
    EXPECT_EQ(l.calls("TeShuCha"), 1);
    l.seconds(3);
    EXPECT_NEAR(l.player().transform().position().z, kWaveStartZ, 0.1f);
    EXPECT_FALSE(l.missionPanel()->activeSelf());

    eng::SceneObject& boss = *l.scene->boss;
    // The test switches the boss on itself instead of playing through the waves, and gives it one
    // frame to start before it is hit.
    boss.setActive(true);
    l.frames();
    // Ten hits of 300 send 3000 points in all, without a frame between them.
    for (int i = 0; i < 10; ++i) boss.transform().find("Body")->object().send(msg::ApplyDamage, 300.f);
    // The boss's death completes the level after a delay: not yet at 1.75 s, done by 2.25 s.
    // Changing that delay means moving both waits.
    l.seconds(1.75f);
    EXPECT_EQ(l.engine.store().getInt("SurLock"), 0);
    l.seconds(0.5f);
    EXPECT_EQ(l.engine.store().getInt("SurLock"), 1);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kCompletePanel});
    EXPECT_FALSE(l.scene->waveObjects->activeSelf());
    // Completing the wave level must not advance the campaign, so the unlocked number stays at 0
    // although SurLock is now set.
    EXPECT_EQ(l.engine.store().getInt("LevelUnlocked"), 0);
    EXPECT_EQ(l.calls("OnPanelCha"), 1);
}

TEST(LevelFlow, PauseStopsTimeUntilResumedByTheButtonOrTheBackKey) {
    Level l({.level = 1});
    l.seconds(1);
    l.back();
    EXPECT_TRUE(l.flow->m_Paused);
    EXPECT_EQ(l.engine.time().timeScale, 0);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kPausePanel});
    EXPECT_TRUE(l.engine.log().contains("暂停"));
    EXPECT_EQ(l.calls("OnPanelCha"), 1);
    // While paused, frames still run but add nothing to the level's clock, so exact equality of
    // the two floats is right here.
    const float before = l.flow->time;
    l.seconds(1);
    EXPECT_EQ(l.flow->time, before);

    l.tap(l.scene->resume);
    EXPECT_FALSE(l.flow->m_Paused);
    EXPECT_EQ(l.engine.time().timeScale, 1);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kControlsPanel});
    // Resuming makes no host call, so the count stays at 1 until the pause button raises it to 2.
    // The log count at the end works the same way: two pauses, two lines.
    EXPECT_EQ(l.calls("OnPanelCha"), 1);

    l.tap(l.scene->pause);
    EXPECT_EQ(l.calls("OnPanelCha"), 2);
    l.back();
    EXPECT_EQ(l.engine.time().timeScale, 1);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kControlsPanel});
    EXPECT_EQ(l.engine.log().countStartingWith("暂停"), 2u);
}

TEST(LevelFlow, ResumingWhileThePlayerIsAwayShowsTheVehiclePanelToo) {
    Level l({.level = 1});
    l.seconds(1);
    // An inactive player is how the level looks while the player sits in a vehicle. Resuming then
    // has to bring back the vehicle panel beside the controls, and pausing again has to hide both.
    l.player().setActive(false);
    l.tap(l.scene->pause);
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kPausePanel});
    l.tap(l.scene->resume);
    EXPECT_EQ(l.shownPanels(), (std::vector<int>{LevelManager::kControlsPanel, LevelManager::kExtraPanel}));
    l.back();
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kPausePanel});
}

TEST(LevelFlow, TheVehicleControlsSwapTheFootControlsForTheSteering) {
    Level l({.level = 1});
    l.frames();
    LevelManager& f = *l.flow;
    // The pointers are collected once, before any switching, so both directions are checked on the
    // same eight objects. The ASSERT after it guards the dereferences that follow.
    const std::vector<eng::SceneObject*> foot{f.JumpButton.get(),    f.GrenadeButton.get(), f.MeleeButton.get(),
                                              f.FireButton.get(),    f.CrouchButton.get(),  f.JoystickButton.get(),
                                              f.AmmoTextother.get(), f.ZoomButton.get()};
    for (eng::SceneObject* o : foot) ASSERT_NE(o, nullptr);
    f.CarControls();
    EXPECT_EQ(LevelManager::m_CurrentPanel, LevelManager::kExtraPanel);
    EXPECT_TRUE(f.SteeringButton->activeSelf());
    for (eng::SceneObject* o : foot) EXPECT_FALSE(o->activeSelf()) << o->name();
    f.NormalControls();
    EXPECT_EQ(LevelManager::m_CurrentPanel, LevelManager::kControlsPanel);
    EXPECT_FALSE(f.SteeringButton->activeSelf());
    for (eng::SceneObject* o : foot) EXPECT_TRUE(o->activeSelf()) << o->name();
}

TEST(LevelFlow, SixteenByNineAndFourByThreeScreensGetTheirFixedResolutions) {
    struct Case {
        eng::Screen screen;
        int width, height;
        eng::Vec2 reference;
    };
    // 1920x1080 is 16:9 and becomes 1152x648, 1024x768 is 4:3 and becomes 800x600. 1280x800 fits
    // neither shape, so it keeps its size and the canvas works with a reference of 1280x720.
    const std::vector<Case> cases{
        {{1920, 1080, false}, 1152, 648, {1152, 648}},
        {{1024, 768, false}, 800, 600, {800, 600}},
        {{1280, 800, false}, 1280, 800, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        Level l({.level = 1, .screen = c.screen});
        l.frames();
        EXPECT_EQ(l.engine.screen().width, c.width);
        EXPECT_EQ(l.engine.screen().height, c.height);
        // A changed width tells that a fixed resolution was applied, which also turns on full
        // screen. The cases all start windowed, so full screen can only come from that.
        const bool fixed = c.width != c.screen.width;
        EXPECT_EQ(l.engine.screen().fullscreen, fixed);
        auto* scaler = l.scene->panels[0]->transform().parent()->object().getComponent<CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->referenceResolution.x, c.reference.x);
        EXPECT_EQ(scaler->referenceResolution.y, c.reference.y);
    }
}

TEST(LevelFlow, TheHealthTextShowsWholePercent) {
    Level l({.level = 1});
    l.frames();
    EXPECT_EQ(l.scene->health->text, "100");
    // 150 points of damage leave 50, so the player began with 200, and 50 of 200 is 25 percent.
    // One more point leaves 49, which is 24.5 percent and must show as 24.
    l.health().ApplyDamage(150);
    l.frames();
    EXPECT_EQ(l.health().hitPoints, 50);
    EXPECT_EQ(l.scene->health->text, "25");
    l.health().ApplyDamage(1);
    l.frames();
    EXPECT_EQ(l.scene->health->text, "24");
    // No maximum: no percentage to divide out.
    l.health().maximumHitPoints = 0;
    l.frames();
    EXPECT_EQ(l.scene->health->text, "0");
}

// What the game scene adds around a level: the chosen level's briefing
// until its button closes it, the pause settings placed on the first frame,
// and over level 5 a jet on its loop with its lock marker hidden, and the
// soldiers' eyes.
TEST(LevelFlow, TheBriefingShowsTheChosenLevelUntilClosedAndLevelFiveFliesAJet) {
    Level l({.level = 5});
    using game_content::at;
    using game_content::componentAt;
    l.frames();
    // The briefing counts levels from one, so level 5 announces itself as the sixth. The rest of
    // the text is that level's objective.
    EXPECT_EQ(componentAt<eng::UiText>(l.engine, "Briefing/Objective")->text, "第六关\n用火箭筒击落敌机\n锁定后再开火");
    l.tap(componentAt<eng::UiButton>(l.engine, "Briefing/Close"));
    EXPECT_FALSE(at(l.engine, "Briefing").activeSelf());
    EXPECT_TRUE(componentAt<PauseMenu>(l.engine, "Pause Menu")->hide);

    l.seconds(0.5f);
    eng::SceneObject& jet = at(l.engine, "Campaign Targets/Level 5/Sky/JetAI");
    ASSERT_TRUE(jet.activeInHierarchy());
    const eng::Vec3 from = jet.transform().position();
    l.seconds(1);
    // The measured value is the straight line between two points of the jet's loop, which is
    // slightly shorter than the path flown on a curve, hence the tolerance of one unit.
    EXPECT_NEAR(eng::distance(jet.transform().position(), from), 40, 1) << "40 units a second";
    EXPECT_FALSE(componentAt<eng::Renderer>(l.engine, "Campaign Targets/Level 5/Sky/JetAI/Lock Marker")->enabled());
    const eng::Transform& enemies = *l.scene->campaignEnemies[5]->transform().find("Defenders");
    for (std::size_t k = 0; k < enemies.childCount(); ++k) {
        const eng::Transform& soldier = enemies.child(k);
        // Other objects stand among the defenders too, and they have no eyes to check.
        if (soldier.object().name() != "Soldier") continue;
        const eng::Transform* eyes = soldier.find("Senses");
        ASSERT_TRUE(eyes);
        EXPECT_EQ(eyes->object().layer(), eng::kIgnoreRaysLayer);
        EXPECT_TRUE(eyes->object().getComponent<EnemySences>());
    }
}

// Such a level counts as a campaign level, so the targets' root is on, but none of the nine level
// roots matches it and no mission text appears. info() must not be used here, since it indexes
// m_levels with the level number.
TEST(LevelFlow, ALevelNumberWithoutARecordPlaysWithoutObjectives) {
    // What the completion panel's next button stores after the wave level.
    Level l({.level = LevelManager::kWaveLevel + 1});
    l.seconds(3);
    EXPECT_TRUE(l.scene->targets->activeSelf());
    EXPECT_FALSE(l.missionPanel()->activeSelf());
    for (const auto& enemies : l.scene->campaignEnemies) EXPECT_FALSE(enemies->activeSelf());
    EXPECT_EQ(l.shownPanels(), std::vector<int>{LevelManager::kControlsPanel});
}

TEST(LevelFlow, LeavingALevelAlwaysGoesThroughTheMainMenu) {
    struct Case {
        const char* button;
        eng::Handle<eng::UiButton> GameParts::*tap;
        // Only "next" moves the selection on, from 4 to 5. Home and restart keep 4, and all three
        // land in the menu scene.
        int selectedAfter;
    };
    const std::vector<Case> cases{
        {"next", &GameParts::next, 5},
        {"home", &GameParts::completeHome, 4},
        {"restart", &GameParts::failRestart, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Level l({.level = 4});
        l.seconds(1);
        // Each button sits on a panel of its own, so the level has to end in the matching way
        // first: failure for restart, completion for next and home.
        if (c.tap == &GameParts::failRestart) l.flow->PlayerFaildLevel();
        else LevelManager::m_instance->PlayerCompletedLevel();
        l.tap((*l.scene).*c.tap);
        EXPECT_EQ(l.engine.activeScene(), 0);
        EXPECT_EQ(l.engine.store().getInt("SelectedLevel"), c.selectedAfter);
        EXPECT_EQ(l.engine.time().timeScale, 1);
    }
}

TEST(GameScenes, TheContentsScenesAreRegisteredByBuildIndexAndTheMenuObjectTakesTheRewards) {
    // A plain GameScene is used in place of Level, because the scenes are to be loaded through the
    // content's own registration and by build index.
    GameScene s(kFrame);
    game_content::content().registerScenes(s.engine);
    // The menu, the game and the firing range.
    EXPECT_EQ(s.engine.sceneCount(), 3);
    s.engine.loadSceneNow(kMenuScene);
    s.frames();
    ASSERT_NE(s.engine.findObject("MainmenuManager"), nullptr);
    // The reward arrives from the host as a message addressed to the object by name, so the menu
    // must keep an object called exactly that. From an empty store the gold goes from 0 to 5.
    s.host.deliver("MainmenuManager", "RewarGold");
    EXPECT_EQ(s.engine.store().getInt("TotalGold"), 5);
    s.engine.store().setInt("SelectedLevel", LevelManager::kWaveLevel);
    s.engine.loadSceneNow(kGameScene);
    s.frames();
    // Loading the game scene replaces the menu, whose object must not survive. The store does
    // carry over, and that is how the level chosen before the load reaches LevelManager.
    EXPECT_EQ(s.engine.findObject("MainmenuManager"), nullptr);
    ASSERT_NE(s.engine.findObject("LevelManager"), nullptr);
    EXPECT_EQ(LevelManager::m_CurrentLevel, LevelManager::kWaveLevel);
    EXPECT_EQ(s.engine.log().countStartingWith("Fault in"), 0u);
}

}  // namespace
