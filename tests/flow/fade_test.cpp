// The end of a level through the fade, both ways it comes into play: on the
// body the player turns into when killed, and on the level flow once every
// objective is met. The level flow, the display and the player are the
// game's own; the host records the interstitials.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/display.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "flow/reload_current_level_new.h"
#include "game/damage.h"
#include "game_scene.h"
#include "player/health_controller_player.h"

namespace {

constexpr float kFrame = 0.25f;  // exact in binary: the fade's seconds end on frame boundaries

// The dead body template with the fade on it, as the level designer finishes it.
eng::Template deadBodyWithFade(float fadeTime) {
    const eng::Template body = game_content::named("player/dead-body");
    return eng::Template(body.name(), [body, fadeTime](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& root = e.spawn(body);
        root.getComponent<ReloadCurrentLevelNew>()->fadeTime = fadeTime;
        return root;
    });
}

// Campaign level 0 with one kill to make, the player, and the display with the level's panels.
class FadeScene : public GameScene {
public:
    explicit FadeScene(float fadeTime = 5) : GameScene(kFrame) {
        engine.store().setInt("SelectedLevel", 0);
        {
            eng::Engine::BuildScope scope(engine);
            ground(60);
            flow = &engine.createObject("LevelManager").addComponent<LevelManager>();
            flow->m_levels.resize(1);
            flow->m_levels[0].EnemyKills = 1;
            player = &engine.spawn(game_content::named("player/player"), {0, 1.02f, 0}, {});
            player->getComponent<HealthControllerPlayer>()->deadReplacement = deadBodyWithFade(fadeTime);
            flow->m_Player = player;
            hud = flow_test::spawnDisplay(engine, player, flow);
        }
        frames(2);
    }

    ReloadCurrentLevelNew* fade() const { return engine.findComponent<ReloadCurrentLevelNew>(); }
    bool panelShown(int i) const { return hud.panels[static_cast<std::size_t>(i)]->activeSelf(); }
    int logged(std::string_view line) {
        int n = 0;
        for (const std::string& l : engine.log().lines()) n += l == line;
        return n;
    }

    // What ends the level: a death, or the last objectives met as the soldier AI and the helicopter report them.
    void kill() { player->send(msg::ApplyDamage, 1000); }
    void completeObjectives() {
        flow->PlayerKilledAnEnemy();
        flow->PlayerInHeli();
    }

    LevelManager* flow = nullptr;
    eng::SceneObject* player = nullptr;
    flow_test::Display hud;
};

TEST(ReloadCurrentLevelNewTest, TheOutcomePanelOpensSixSecondsInAndIsReportedOnce) {
    struct Case {
        const char* what;
        void (FadeScene::*end)();
        int panel;
        int panelRequests;
    } cases[] = {
        {"death", &FadeScene::kill, LevelManager::kFailPanel, 1},
        // Failure first, in the same frame; the completion panel then replaces it.
        {"objectives met", &FadeScene::completeObjectives, LevelManager::kCompletePanel, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FadeScene s;
        (s.*c.end)();
        for (int i = 0; i < 2 && !s.fade(); ++i) s.frames(1);
        ASSERT_NE(s.fade(), nullptr);

        s.frames(1);  // the fade's first frame: the displays go
        EXPECT_FALSE(s.hud.main->object().activeSelf());
        EXPECT_FALSE(s.hud.vehicle->object().activeSelf());
        s.frames(4 + 10);  // the wait, then 2.5 s of fading
        EXPECT_FLOAT_EQ(s.hud.fade->color.a, 0.5f);
        EXPECT_FLOAT_EQ(s.engine.globalVolume(), 0.5f);
        s.frames(9);  // 5.75 s
        EXPECT_FALSE(s.panelShown(c.panel));
        s.frames(1);  // 6 s
        EXPECT_TRUE(s.panelShown(c.panel));
        if (c.panel != LevelManager::kFailPanel) {
            EXPECT_FALSE(s.panelShown(LevelManager::kFailPanel));
        }
        EXPECT_EQ(s.hud.fade->color.a, 1);
        EXPECT_EQ(s.engine.globalVolume(), 1);

        s.frames(40);
        EXPECT_EQ(s.logged("失败"), 1);
        EXPECT_EQ(s.calls("OnPanelCha"), c.panelRequests);
        EXPECT_TRUE(s.panelShown(c.panel));
        EXPECT_EQ(s.engine.store().getInt("SurLock"), c.panel == LevelManager::kCompletePanel ? 1 : 0);
    }
}

TEST(ReloadCurrentLevelNewTest, WhileNoCompletionIsPendingTheDamageOverlayIsHeldAtHalf) {
    FadeScene s;
    s.kill();
    for (int i = 0; i < 12; ++i) {
        s.hud.damage->color = {1, 0, 0, 0.9f};
        s.frames(1);
        EXPECT_EQ(s.hud.damage->color, (eng::Color{1, 1, 1, 0.5f}));
    }
}

TEST(ReloadCurrentLevelNewTest, AFadeOfNoLengthIsFullAsSoonAsTheWaitEnds) {
    FadeScene s(0);
    s.kill();
    s.frames(5);  // its first frame and the one-second wait
    EXPECT_FALSE(s.panelShown(LevelManager::kFailPanel));
    s.frames(1);
    EXPECT_TRUE(s.panelShown(LevelManager::kFailPanel));
    EXPECT_EQ(s.hud.fade->color.a, 1);
    EXPECT_EQ(s.logged("失败"), 1);
}

}  // namespace
