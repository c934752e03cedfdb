// What the game's scenes place beyond the fight, met as a player meets it:
// the wave level's crates, buy stations and kill zone, the level's opening
// fade, the rushing air of a fall and the display's look-ups; the buttons
// bound to the rewarded videos in the level and the menu; the channel
// notice on the menu's customer-service button; the helpers on the shells
// and the blast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "combat/manager_score.h"
#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "flow/mainmenu_manager.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "player/mouse_look_new.h"
#include "player/parkour_controller_new.h"
#include "weapons/weapons_player.h"

namespace {

using eng::Vec3;
using game_content::at;
using game_content::componentAt;

constexpr float kFrame = 0.125f;

// One of the game's scenes, built from the content as the game loads it.
class Scene : public GameScene {
public:
    Scene(int index, std::vector<std::pair<std::string, int>> store = {}) : GameScene(kFrame) {
        for (const auto& [key, value] : store) engine.store().setInt(key, value);
        engine.registerScene(0, "MainMenu", [](eng::Engine& e) { game_content::content().buildScene(e, "MainMenu"); });
        engine.registerScene(1, "Game", [](eng::Engine& e) { game_content::content().buildScene(e, "Game"); });
        engine.loadSceneNow(index);
        frames();
    }
    void tap(std::string_view path) {
        auto* button = componentAt<eng::UiButton>(engine, path);
        ASSERT_TRUE(button && button->click()) << path << " cannot be tapped";
        frames();
    }
};

// The wave level with the player placed at its start.
class WaveLevel : public Scene {
public:
    WaveLevel() : Scene(1, {{"SelectedLevel", LevelManager::kWaveLevel}}) { seconds(1); }

    eng::SceneObject& player() { return at(engine, "PlayerController"); }
    WeaponsPlayer& inventory() {
        return *componentAt<WeaponsPlayer>(
            engine, "PlayerController/Camera Holder/Camera Animations/kickGO/Main Camera/Weapon Holder");
    }
    ManagerScore& score() { return *engine.findComponent<ManagerScore>(); }
    // Stands the player at `where`, turned `yaw` degrees, and lets it settle.
    void standAt(Vec3 where, float yaw) {
        player().getComponent<MouseLookNew>()->rotationX = yaw;
        player().transform().setPosition(where);
        frames(2);
    }
    // The key down for a frame, then up for one.
    void pressAndRelease(eng::Key key) {
        press(key);
        frames();
    }
};

TEST(WaveLevelProps, BrokenCratesPayForASentryGunAtTheStationsBehindTheStartAndNoMore) {
    WaveLevel w;
    std::vector<eng::Handle<eng::SceneObject>> crates;
    for (const auto& o : w.engine.allObjects())
        if (o->name() == "Breakable Crate") crates.emplace_back(o.get());
    ASSERT_EQ(crates.size(), 2u);
    // One at a time, so no multi-kill bonus adds to their points.
    for (const auto& crate : crates) {
        crate->send(msg::ApplyDamage, 100.f, eng::Reach::Upward);
        w.seconds(5);
        EXPECT_FALSE(crate);
    }
    EXPECT_EQ(w.count("Crate wreck"), 2u);
    EXPECT_EQ(w.score().currentScore, 200);
    // The wrecks crash down once and are cleared away 10 s later.
    w.seconds(6);
    EXPECT_EQ(w.count("Crate wreck"), 0u);

    // Facing the sentry gun's station, an arm's length from it.
    w.standAt({6, 1.02f, -17.8f}, 180);
    EXPECT_TRUE(w.inventory().buyWepGUI);
    EXPECT_EQ(w.inventory().textWepName, "哨戒炮");
    EXPECT_TRUE(w.inventory().enoughMoney);
    w.pressAndRelease(eng::Key::E);
    w.seconds(2);
    EXPECT_EQ(w.inventory().sentrygunUnits, 1);
    EXPECT_EQ(w.score().currentScore, 0);

    // The shotgun's station offers it, but the points are spent.
    w.standAt({-3, 1.02f, -17.8f}, 180);
    EXPECT_EQ(w.inventory().textWepName, "霰弹枪");
    EXPECT_FALSE(w.inventory().enoughMoney);
    const bool hadShotgun = w.inventory().weaponList[4]->inUse;
    w.pressAndRelease(eng::Key::E);
    EXPECT_EQ(w.inventory().weaponList[4]->inUse, hadShotgun);
    EXPECT_EQ(w.inventory().sentrygunUnits, 1);
}

TEST(WaveLevelProps, FallingOutOfTheArenaRushesAirAndTheKillZoneEndsThePlayer) {
    WaveLevel w;
    auto& air = *componentAt<eng::SoundEmitter>(w.engine, "Pause Menu/Air Rush");
    EXPECT_NEAR(air.volume, 0.25f, 0.05f);
    // Dropped from high above the arena's edge, outside its walls.
    w.player().transform().setPosition({30, 40, 0});
    w.seconds(2);
    EXPECT_GT(air.volume, 0.8f);
    w.seconds(6);
    EXPECT_FALSE(w.player().activeSelf());
    EXPECT_LE(w.player().getComponent<HealthControllerPlayer>()->hitPoints, 0);
}

TEST(WaveLevelProps, AfterTheFallTheDeadBodysViewStillTurnsWithTheFinger) {
    WaveLevel w;
    // The aim point the drivers' head-look rigs follow stays ahead of the view.
    const eng::Transform& view =
        at(w.engine, "PlayerController/Camera Holder/Camera Animations/kickGO/Main Camera").transform();
    const eng::Transform& cursor = view.find("Cursor Hit")->object().transform();
    EXPECT_NEAR(eng::distance(cursor.position(), view.position() + view.forward() * 20), 0, 0.01f);

    w.player().transform().setPosition({30, 5, 0});
    w.seconds(4);
    ASSERT_FALSE(w.player().activeSelf());
    eng::SceneObject* body = w.engine.findObject("Player Dead Body");
    ASSERT_TRUE(body);
    eng::Transform& holder = *body->transform().find("Camera Holder");
    // Its own turn, whatever the falling body does: 2 degrees a frame for ten frames.
    const eng::Quat before = holder.localRotation();
    w.engine.input().setAxis(eng::Name("Mouse X"), 1);
    w.frames(10);
    w.engine.input().setAxis(eng::Name("Mouse X"), 0);
    w.frames();
    const eng::Quat after = holder.localRotation();
    const float cosHalf = std::abs(before.x * after.x + before.y * after.y + before.z * after.z + before.w * after.w);
    EXPECT_NEAR(2 * std::acos(std::min(cosHalf, 1.f)) * 180 / 3.14159265f, 20, 1);
}

TEST(WaveLevelProps, TheLaunchersTubeLagsBehindATurnAndSettlesBack) {
    Scene s(1, {{"SelectedLevel", LevelManager::kWaveLevel}, {"SelectedWeapon", 5}});
    s.seconds(2);
    const eng::Transform* tube = nullptr;
    for (const auto& o : s.engine.allObjects())
        if (o->name() == "Model" && o->transform().parent() && o->transform().parent()->parent() &&
            o->transform().parent()->parent()->object().name() == "榴弹发射器")
            tube = &o->transform();
    ASSERT_TRUE(tube && tube->object().activeInHierarchy());
    s.engine.input().setAxis(eng::Name("Mouse X"), 3);
    s.frames(4);
    const Vec3 turning = tube->localPosition();
    EXPECT_LT(turning.x, -0.005f);
    EXPECT_GE(turning.x, -0.02f);
    s.engine.input().setAxis(eng::Name("Mouse X"), 0);
    s.seconds(3);
    EXPECT_NEAR(tube->localPosition().x, 0, 0.001f);
}

TEST(LevelDisplay, TheLevelOpensOutOfWhiteAndTheDisplayFindsThePlayersParkour) {
    Scene s(1, {{"SelectedLevel", LevelManager::kWaveLevel}});
    auto& fade = *componentAt<eng::UiImage>(s.engine, "HUDManager/Overlay/Fade Texture");
    EXPECT_GT(fade.color.a, 0.8f);
    s.seconds(0.5f);
    EXPECT_NEAR(fade.color.a, 0.4f, 0.15f);
    s.seconds(1);
    EXPECT_FLOAT_EQ(fade.color.a, 0);
    EXPECT_EQ(s.engine.findComponent<HUDManager>()->PlayerParkour.get(),
              at(s.engine, "PlayerController").getComponent<ParkourControllerNew>());
}

TEST(RewardButtons, TheLevelsHealthButtonAsksForTheVideoWhoseRewardRefillsTheHealth) {
    WaveLevel w;
    auto& health = *w.player().getComponent<HealthControllerPlayer>();
    health.hitPoints = 20;
    w.tap("Level Canvas/Controls Panel/Health Video");
    EXPECT_EQ(w.calls("HealthGameVideo"), 1);
    w.host.deliver("PlayerController", "HealthCallBack");
    EXPECT_FLOAT_EQ(health.hitPoints, health.maximumHitPoints);
}

TEST(RewardButtons, TheMenusGoldBuysTheGoldGunOnShowOrAsksForTheGoldVideo) {
    struct Case {
        int gun, gold;
        bool bought;
        int video;
    };
    for (const Case c : {Case{4, 12, true, 0}, Case{4, 8, false, 1}, Case{5, 15, true, 0}, Case{1, 30, false, 1}}) {
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << ", gold " << c.gold);
        Scene s(0, {{"first", 1}, {"FirstStart", 1}, {"TotalGold", c.gold}});
        s.tap("Menu Canvas/Top Bar/Guns");
        for (int i = 0; i < c.gun; ++i) s.tap("Menu Canvas/Gun Shop Panel/Next");
        s.tap("Menu Canvas/Top Bar/Gold");
        EXPECT_EQ(s.engine.store().getInt("Gun" + std::to_string(c.gun)), c.bought ? 1 : 0);
        EXPECT_EQ(s.calls("TotalGoldReward"), c.video);
    }
}

TEST(MenuChannel, TheNoticeShowsOnTheCustomerServiceImageAndTheLoadingPanelShowsAnInterstitial) {
    Scene s(0, {{"first", 1}, {"FirstStart", 1}});
    auto& picture = *componentAt<eng::UiImage>(s.engine, "Menu Canvas/Main Panel/Qudao/Customer Service");
    EXPECT_FALSE(picture.sprite);
    s.host.deliver("Qudao", "QudaoReward", "1");
    ASSERT_TRUE(picture.sprite);
    EXPECT_EQ(picture.sprite->name, "KefuNotice");

    const int before = s.calls("ChaPing");
    s.tap("Menu Canvas/Main Panel/Campaign");
    s.tap("Menu Canvas/Level Select/Levels/第一关 空降突袭");
    const int afterLevel = s.calls("ChaPing");
    EXPECT_GT(afterLevel, before);
    s.tap("Menu Canvas/Briefing Panel/Play");
    EXPECT_EQ(s.calls("ChaPing"), afterLevel + 1);
}

TEST(EffectHelpers, AShellClinksOnceAndABlastsFlashDiesDown) {
    WaveLevel w;
    // Dropped on the arena's ground, it bounces but is heard once.
    w.engine.spawn(game_content::named("weapons/shell"), {0, 1.5f, 5}, {});
    std::set<const eng::SceneObject*> clinks;
    for (int i = 0; i < 60; ++i) {
        w.engine.frame(0.05f);
        for (const auto& o : w.engine.allObjects())
            if (o->name() == "One shot audio" && eng::distance(o->transform().position(), {0, 0, 5}) < 1)
                clinks.insert(o.get());
    }
    EXPECT_EQ(clinks.size(), 1u);

    eng::SceneObject& blast = w.engine.spawn(game_content::named("explosives/explosion"), {0, 1, 18}, {});
    auto& light = *blast.getComponent<eng::LightSource>();
    w.frames();
    EXPECT_NEAR(light.intensity, 8, 0.01f);
    w.seconds(0.5f);
    EXPECT_LT(light.intensity, 8);
    EXPECT_GT(light.intensity, 0);
    w.seconds(1);
    EXPECT_LE(light.intensity, 0);
}

}  // namespace
