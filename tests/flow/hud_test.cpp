// The heads-up display as the game scene builds it, on the player template:
// what it finds on the first frame, the displays it switches, the score and
// hit marker it shows for hits on enemies, the armed player's ammunition,
// prices and purchases, the damage overlay, and the on-screen controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/damage.h"
#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/health_controller_player.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "flow/display.h"
#include "flow/hud_manager.h"
#include "flow/manager_score.h"
#include "player/player_controller.h"
#include "weapons/info_weapon.h"
#include "weapons/weapons_player.h"

namespace {

using eng::Vec3;

constexpr float kFrame = 0.25f;  // exact in binary, so one second is four frames

// A floor, the player (armed or not) and the display built on it. No frame
// has run: the display's first frame is the test's first.
class HudScene {
public:
    explicit HudScene(bool armed = false) {
        eng::SceneObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<eng::BoxCollider>().setSize({60, 1, 60});
        player = &engine.spawn(game_content::named(armed ? "player/armed-player" : "player/player"), {0, 1.02f, 0}, {});
        hud = flow_test::spawnDisplay(engine, player, nullptr);
    }
    ~HudScene() {
        for (const std::string& line : engine.log().lines()) EXPECT_EQ(line.rfind("Fault in", 0), std::string::npos) << line;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // A figure that scores `points` for each body hit, far enough not to be in the way.
    eng::SceneObject& enemy(int points, Vec3 at) {
        eng::SceneObject& o = engine.spawn(game_content::named("combat/ragdoll-enemy"), at, {});
        auto& health = *o.getComponent<EnemyDamageRagdollNew>();
        health.hitPoints = 1000;
        health.pointsToAdd = points;
        return o;
    }
    // A body hit, sent as a bullet sends it.
    void hit(eng::SceneObject& target) { target.send(msg::ApplyDamage, 10.f, eng::Reach::Upward); }
    std::vector<std::string> announced() const {
        std::vector<std::string> clips;
        for (const eng::PlayedSound& s : hud.score->quakeASource->history()) clips.push_back(s.clip->name);
        return clips;
    }
    bool shown(const eng::Handle<eng::Canvas>& canvas) const { return canvas->object().activeInHierarchy(); }

    eng::Engine engine;
    eng::SceneObject* player = nullptr;
    flow_test::Display hud;
};

TEST(HudManagerTest, FindsThePlayerAndTheScoreKeeperOnTheFirstFrameUnlessThePlayerWasSetBefore) {
    struct Case {
        const char* what;
        bool playerPreset;
        std::vector<std::string> log;
    } cases[] = {
        {"found", false, {"Car not found", "Helicopter not found"}},
        {"set in the editor", true, {"Player not found", "Car not found", "Helicopter not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudScene s(true);
        auto* motor = s.player->getComponent<PlayerController>();
        if (c.playerPreset) s.hud.manager->Player = motor;
        s.frames(1);
        EXPECT_EQ(s.engine.log().lines(), c.log);
        HUDManager& hud = *s.hud.manager;
        EXPECT_EQ(hud.Player.get(), motor);
        EXPECT_EQ(hud.ManagerWeapon.get(), c.playerPreset ? nullptr : s.player->getComponentInChildren<WeaponsPlayer>());
        EXPECT_EQ(hud.ScoreManager.get(), s.hud.score.get());
        EXPECT_EQ(s.shown(s.hud.main), !c.playerPreset);
        EXPECT_FALSE(s.shown(s.hud.vehicle));
        EXPECT_TRUE(s.shown(s.hud.scoreCanvas));
    }
}

TEST(HudManagerTest, SwitchHudShowsOneDisplayOrNoneAndIgnoresOtherValues) {
    struct Case {
        int state;
        bool main, vehicle;
    } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        HudScene s;
        s.frames(1);
        // Both shown, so that a value that changes nothing shows as such.
        s.hud.vehicle->object().setActive(true);
        s.hud.manager->SwitchHUD(static_cast<StateHUD>(c.state));
        EXPECT_EQ(s.shown(s.hud.main), c.main);
        EXPECT_EQ(s.shown(s.hud.vehicle), c.vehicle);
        EXPECT_EQ(s.hud.manager->_StateHud, StateHUD::Default) << "not stored";
    }
}

TEST(HudManagerTest, KillsShowOnTheScoreASecondAfterTheLastWithTheMultiKillBonus) {
    struct Case {
        const char* what;
        int kills;
        const char* gain;
        std::vector<std::string> announcer;
    } cases[] = {
        {"two kills half a second apart", 2, "400", {"double kill"}},
        {"one kill", 1, "100", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudScene s;
        eng::SceneObject& first = s.enemy(100, {-2, 0, 8});
        eng::SceneObject& second = s.enemy(100, {2, 0, 8});
        s.frames(1);
        s.hit(first);
        if (c.kills == 2) {
            s.frames(2);
            s.hit(second);
        }
        // Each hit scores half a second later; the score waits a second after the last.
        s.frames(5);
        EXPECT_EQ(s.hud.scoreText->text, "0");
        EXPECT_EQ(s.hud.points->color.a, 0);
        s.frames(1);
        EXPECT_EQ(s.hud.points->text, c.gain);
        EXPECT_EQ(s.announced(), c.announcer);
        if (!c.announcer.empty()) {
            EXPECT_FLOAT_EQ(s.hud.score->quakeASource->history()[0].volume, 0.7f);
        }
        s.frames(1);
        EXPECT_EQ(s.hud.points->color.a, 1) << "the gain shows from the next frame";
        // The shown score counts up to the gain over three seconds.
        s.frames(12);
        EXPECT_EQ(s.hud.scoreText->text, c.gain);
    }
}

TEST(HudManagerTest, TheHitMarkerShowsOnAHitAndFadesOverASecond) {
    HudScene s;
    eng::SceneObject& target = s.enemy(10, {0, 0, 8});
    s.frames(1);
    EXPECT_EQ(s.hud.hitCross->color.a, 0);
    s.hit(target);
    std::vector<float> alphas;
    for (int i = 0; i < 5; ++i) {
        s.frames(1);
        alphas.push_back(s.hud.hitCross->color.a);
        EXPECT_EQ(s.hud.hitCross->color.r, 1);
    }
    // The frame of the hit already counts against the second.
    EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0, 0}));
}

TEST(HudManagerTest, TheArmedPlayerSeesItsClipAndThePriceAndAPurchaseLowersTheScoreAtOnce) {
    HudScene s(true);
    eng::SceneObject& target = s.enemy(600, {0, 0, 8});
    s.frames(1);
    s.hit(target);
    s.frames(30);
    ASSERT_EQ(s.hud.scoreText->text, "600");
    auto& inventory = *s.player->getComponentInChildren<WeaponsPlayer>();
    EXPECT_EQ(s.hud.ammo->text, "<size=30><color=#FFF24D>" + std::to_string(inventory.bullets) + "</color></size>");

    // A station within the inventory's look-at ray.
    eng::SceneObject& station = s.engine.spawn(game_content::named("weapons/buy-station"), {0, 1, 1.5f}, {});
    auto& offer = *station.getComponent<InfoBuyWeapon>();
    offer.weaponIndex = 5;  // the sniper rifle
    offer.weaponName = "狙击枪";
    s.frames(1);
    ASSERT_TRUE(inventory.showInfo);
    HUDManager& hud = *s.hud.manager;
    EXPECT_TRUE(hud.WeaponInfo->object().activeSelf());
    EXPECT_EQ(hud.WeaponInfo_Text->text, inventory.weaponInfoText());

    s.engine.input().setKey(eng::Key::E, true);
    s.frames(1);
    s.engine.input().setKey(eng::Key::E, false);
    EXPECT_EQ(s.hud.scoreText->text, "100");
    EXPECT_EQ(s.hud.score->getComponent<eng::SoundEmitter>()->clip->name, "buy");
    s.frames(4);
    EXPECT_EQ(s.hud.scoreText->text, "100") << "no counting down";
}

TEST(HudManagerTest, TheDamageOverlayFollowsThePlayersHurt) {
    HudScene s;
    s.frames(1);
    auto& health = *s.player->getComponent<HealthControllerPlayer>();
    s.player->send(msg::ApplyDamage, 10);
    s.frames(1);
    EXPECT_FLOAT_EQ(s.hud.damage->color.a, health.alpha - 1);
    EXPECT_FLOAT_EQ(s.hud.damage->color.a, 0.25f);
}

TEST(HudManagerTest, TheFrameRateAveragesTheFramesOfEachIntervalAndSkipsPausedOnes) {
    HudScene s;
    HUDManager& hud = *s.hud.manager;
    hud.showFrameRate = 1;
    hud.updateInterval = 1;
    s.frames(5);
    EXPECT_EQ(hud.framerate, "4");
    s.engine.time().timeScale = 0;
    s.frames(3);
    s.engine.time().timeScale = 1;
    s.frames(4);
    EXPECT_EQ(hud.framerate, "4");
}

TEST(OnScreenControlTest, ATapHoldsItsButtonOrKeyForOneFrame) {
    struct Case {
        const char* what;
        eng::Handle<eng::UiButton> flow_test::Display::*control;
        const char* button;
        eng::Key key;
    } cases[] = {
        {"fire", &flow_test::Display::fire, "Fire1", eng::Key::None},
        {"zoom", &flow_test::Display::zoom, "Fire2", eng::Key::None},
        {"jump", &flow_test::Display::jump, "Jump", eng::Key::None},
        {"crouch", &flow_test::Display::crouch, "Crouch", eng::Key::None},
        {"switch", &flow_test::Display::switchWeapon, "Select Next Weapon", eng::Key::None},
        {"reload", &flow_test::Display::reload, nullptr, eng::Key::R},
        {"grenade", &flow_test::Display::grenade, nullptr, eng::Key::G},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudScene s;
        s.frames(1);
        const eng::Input& input = s.engine.input();
        auto held = [&] { return c.button ? input.button(eng::Name(c.button)) : input.key(c.key); };
        ASSERT_TRUE((s.hud.*c.control)->click());
        s.frames(1);
        EXPECT_TRUE(held());
        s.frames(1);
        EXPECT_FALSE(held());
    }
}

TEST(OnScreenControlTest, AFingerHoldsAControlUntilItLeavesOrTheControlsAreHidden) {
    HudScene s;
    s.frames(1);
    const eng::Name fire{"Fire1"};
    auto& control = *s.hud.fire->getComponent<OnScreenControl>();
    control.press();
    s.frames(3);
    EXPECT_TRUE(s.engine.input().button(fire));
    control.release();
    s.frames(1);
    EXPECT_FALSE(s.engine.input().button(fire));

    control.press();
    s.frames(1);
    s.hud.panels[3]->setActive(false);
    s.frames(1);
    EXPECT_FALSE(s.engine.input().button(fire));
    EXPECT_FALSE(s.hud.fire->click());
    control.press();
    s.frames(1);
    EXPECT_FALSE(s.engine.input().button(fire));
}

}  // namespace
