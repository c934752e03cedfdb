// The heads-up display as the game scene builds it, on the player template:
// what it finds on the first frame, the displays it switches, the score and
// hit marker it shows for hits on enemies, the armed player's ammunition,
// prices and purchases, the damage overlay, and the on-screen controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/manager_score.h"
#include "engine/core/store.h"
#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/display.h"
#include "flow/hud_manager.h"
#include "flow/loop_scroll_list.h"
#include "game/damage.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"
#include "weapons/info_weapon.h"
#include "weapons/script_weapon.h"
#include "weapons/throwables.h"
#include "weapons/weapon_controller_script.h"
#include "weapons/weapons_player.h"

namespace {

using eng::Vec3;

constexpr float kFrame = 0.25f;  // exact in binary, so one second is four frames

// Entries of the armed player's weapon list.
enum Gun : int { kPistol = 1, kRifle = 2, kShotgun = 4, kSniper = 5 };

// A floor, the player (armed or not, with the gun-shop weapon `gun`) and the
// display built on it. No frame has run: the display's first frame is the
// test's first.
class HudScene : public GameScene {
public:
    // The menu's stored number is a position in GunsIndexs, not the weapon-list entry itself, so
    // the constructor searches for `gun` and stores where it was found. A gun absent from that
    // list would store the list's length. A player without the shop component leaves the store
    // alone, and `gun` then has no effect.
    explicit HudScene(bool armed = false, Gun gun = kShotgun) : GameScene(kFrame) {
        ground(60);
        player = &engine.spawn(game_content::named(armed ? "player/armed-player" : "player/player"), {0, 1.02f, 0}, {});
        // The gun-shop number the menu would store for `gun`, read before the first frame.
        if (const auto* shop = player->getComponentInChildren<WeaponControllerScript>(true)) {
            const std::vector<int>& guns = shop->GunsIndexs;
            engine.store().setInt("SelectedWeapon",
                                  static_cast<int>(std::find(guns.begin(), guns.end(), gun) - guns.begin()));
        }
        hud = flow_test::spawnDisplay(engine, player, nullptr);
    }
    // A figure that scores `points` for each body hit, far enough not to be in the way.
    eng::SceneObject& enemy(int points, Vec3 at) {
        // The health is set far above the 10 points that hit() sends, so a target outlasts the
        // hits of a test. What a test sees on the score therefore comes from `points` alone.
        eng::SceneObject& o = engine.spawn(game_content::named("combat/ragdoll-enemy"), at, {});
        auto& health = *o.getComponent<EnemyDamageRagdollNew>();
        health.hitPoints = 1000;
        health.pointsToAdd = points;
        return o;
    }
    // A body hit, sent as a bullet sends it.
    void hit(eng::SceneObject& target) { target.send(msg::ApplyDamage, 10.f, eng::Reach::Upward); }
    std::vector<std::string> announced() const {
        // Clip names come out in the order played, with repeats kept, so a comparison with a list
        // checks the count and the order of the announcements as well.
        std::vector<std::string> clips;
        for (const eng::PlayedSound& s : hud.score->quakeASource->history()) clips.push_back(s.clip->name);
        return clips;
    }
    bool shown(const eng::Handle<eng::Canvas>& canvas) const { return canvas->object().activeInHierarchy(); }
    bool crosshairShown() const { return hud.manager->RootCross->object().activeInHierarchy(); }
    bool scopeShown() const { return hud.weaponParts->ScopeRoot->activeInHierarchy(); }

    // The armed player's inventory and the firearm of a weapon-list entry.
    WeaponsPlayer& inventory() const { return *player->getComponentInChildren<WeaponsPlayer>(); }
    // `w` indexes the whole weapon list, not the slots in use. The entry must hold a firearm,
    // because its weapon handle is dereferenced unchecked; the empty hand at entry 0 is no valid
    // argument.
    ScriptWeapon& firearm(Gun w) const { return *inventory().weaponList[static_cast<std::size_t>(w)]->weapon; }
    // Runs until no switch is under way and the drawn slot's firearm, if any, is ready.
    bool untilDrawn(int limit = 40) {
        // The check comes before the frame, so a weapon already drawn costs no time. The default
        // limit of 40 frames is ten seconds of game time; after that, false lets the caller's
        // ASSERT end the test instead of looping forever.
        for (int i = 0; i < limit; ++i) {
            const WeaponsPlayer& inv = inventory();
            const WeaponListNew& held = *inv.weaponsInUse[static_cast<std::size_t>(inv.currentWeapon)];
            // The end of the switch alone is not enough for a firearm, which must also have become
            // active. A slot without one has nothing more to wait for and counts as drawn at once.
            if (!inv.switching && (!held.weapon || held.weapon->gunActive)) return true;
            frames(1);
        }
        return false;
    }
    // The button keeps this state over the following frames, so each aim(true) needs an aim(false)
    // before a test can look at the state after aiming.
    void aim(bool held) { engine.input().setButton(eng::Name("Fire2"), held); }

    eng::SceneObject* player = nullptr;
    flow_test::Display hud;
};

// Both cases run the same first frame and differ only in whether Player was already set. A preset
// player is kept, but the inventory is then not looked up and the main display stays hidden, which
// the "Player not found" line in the log reflects.
TEST(HudManagerTest, FindsThePlayerAndTheScoreKeeperOnTheFirstFrameUnlessThePlayerWasSetBefore) {
    struct Case {
        const char* what;
        bool playerPreset;
        // The log is compared whole and in order, so a new message logged during the first frame
        // must be added to both cases.
        std::vector<std::string> log;
    } cases[] = {
        {"found", false, {"Car not found", "Helicopter not found"}},
        {"set in the editor", true, {"Player not found", "Car not found", "Helicopter not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HudScene s(true);
        auto* motor = s.player->getComponent<PlayerController>();
        // This has to come before the first frame, because that frame does the lookup whose
        // outcome the test compares.
        if (c.playerPreset) s.hud.manager->Player = motor;
        s.frames(1);
        EXPECT_EQ(s.engine.log().lines(), c.log);
        HUDManager& hud = *s.hud.manager;
        EXPECT_EQ(hud.Player.get(), motor);
        EXPECT_EQ(hud.ManagerWeapon.get(),
                  c.playerPreset ? nullptr : s.player->getComponentInChildren<WeaponsPlayer>());
        EXPECT_EQ(hud.ScoreManager.get(), s.hud.score.get());
        EXPECT_EQ(s.shown(s.hud.main), !c.playerPreset);
        EXPECT_FALSE(s.shown(s.hud.vehicle));
        EXPECT_TRUE(s.shown(s.hud.scoreCanvas));
    }
}

TEST(HudManagerTest, SwitchHudShowsOneDisplayOrNoneAndIgnoresOtherValues) {
    // States 0 to 2 each set both displays: main only, vehicle only, neither. 3 stands for a value
    // with no case of its own, and it must leave both as they were, which here means both shown.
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
    // Two hits worth 100 each give 400, not 200, because the second comes soon enough to count as
    // a double kill. A single hit gives its plain 100 and no announcement.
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
        // Two frames are half a second, shorter than the score's one-second wait, so the second
        // hit joins the running gain instead of starting a new one.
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
        // The history is empty when nothing was announced, so its first entry may be read only in
        // the other case.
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
    // Four frames of 0.25 s use up the second. The fifth checks that the alpha stays at 0 and does
    // not go below it. Exact comparison works because multiples of a quarter have no rounding
    // error.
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
    // The hit needs 0.5 s to score, 1 s of waiting and 3 s of counting up, 4.5 s or 18 frames in
    // all. Thirty frames leave a margin, so the purchase below starts from a settled 600.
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
    // The text and the purchase below depend on the look-at ray having met the station, so the
    // test stops here if it has not.
    ASSERT_TRUE(inventory.showInfo);
    HUDManager& hud = *s.hud.manager;
    EXPECT_TRUE(hud.WeaponInfo->object().activeSelf());
    EXPECT_EQ(hud.WeaponInfo_Text->text, inventory.weaponInfoText());

    // The purchase takes the score from 600 to 100, a price of 500. Gains count up over three
    // seconds, but a purchase must show its full effect at once, and the second of frames below
    // would reveal a slow countdown.
    s.press(eng::Key::E);
    EXPECT_EQ(s.hud.scoreText->text, "100");
    EXPECT_EQ(s.hud.score->getComponent<eng::SoundEmitter>()->clip->name, "buy");
    s.frames(4);
    EXPECT_EQ(s.hud.scoreText->text, "100") << "no counting down";
}

// --- The armed player's crosshair, scope overlay and slot strip ------------------------------

TEST(HudManagerTest, TheCrosshairComesBackWhenAimingEndsAndWhenAFirearmFollowsTheEmptyHand) {
    HudScene s(true, kRifle);
    ASSERT_TRUE(s.untilDrawn());
    EXPECT_TRUE(s.crosshairShown());
    s.aim(true);
    s.frames(2);
    ASSERT_TRUE(s.firearm(kRifle).aiming);
    EXPECT_FALSE(s.crosshairShown());
    s.aim(false);
    s.frames(2);
    EXPECT_TRUE(s.crosshairShown()) << "after aiming";

    // Dropped, the rifle leaves the empty hand drawn, which has no crosshair.
    s.press(eng::Key::F);
    ASSERT_TRUE(s.untilDrawn());
    ASSERT_EQ(s.inventory().weaponsInUse[0], s.inventory().weaponList[0]);
    // untilDrawn() returns as soon as the inventory is ready. This extra frame lets the display
    // pick up the new state before it is checked.
    s.frames(1);
    EXPECT_FALSE(s.crosshairShown());
    s.press(eng::Key::Alpha2);
    ASSERT_TRUE(s.untilDrawn());
    s.frames(1);
    EXPECT_TRUE(s.crosshairShown()) << "the pistol after the empty hand";
}

TEST(HudManagerTest, TheScopeOverlayShowsWhileTheSniperIsZoomedWithAScopePicture) {
    for (bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "with its scope picture" : "without one");
        HudScene s(true, kSniper);
        ScriptWeapon& sniper = s.firearm(kSniper);
        // The picture is removed before the sniper is drawn. The zoom itself still works, as the
        // `show` assertion checks in both runs, so the missing picture is the only thing that can
        // keep the overlay away.
        if (!picture) sniper.scopeTexture = {};
        ASSERT_TRUE(s.untilDrawn());
        EXPECT_FALSE(s.scopeShown());
        // The overlay's time comes in the second aimed frame; the frame after shows it.
        s.aim(true);
        s.frames(3);
        ASSERT_TRUE(sniper.show);
        EXPECT_EQ(s.scopeShown(), picture);
        s.aim(false);
        s.frames(2);
        EXPECT_FALSE(s.scopeShown());
    }
}

TEST(HudManagerTest, TheSlotStripPlaysTheClipOfTheFirearmSlotDrawn) {
    HudScene s(true, kRifle);
    const WeaponDisplay& hud = *s.hud.weaponParts;
    const eng::ClipPlayer& slots = *hud.Slots;
    // Reports the first slot's clip if it is playing, else the second's, else "none". If both
    // played at once the second would go unnoticed.
    const auto playing = [&] {
        if (slots.isPlaying(hud.AnimSlot1)) return hud.AnimSlot1.str();
        if (slots.isPlaying(hud.AnimSlot2)) return hud.AnimSlot2.str();
        return std::string("none");
    };
    // The level start draws slot 0 after the put-away wait.
    for (int i = 0; i < 8 && playing() == "none"; ++i) s.frames(1);
    EXPECT_EQ(playing(), "SlotFirst") << "level start";
    ASSERT_TRUE(s.untilDrawn());
    const struct {
        eng::Key key;
        const char* clip;
    } steps[] = {{eng::Key::Alpha2, "SlotSecond"}, {eng::Key::Alpha3, "none"}, {eng::Key::Alpha1, "SlotFirst"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.clip);
        s.press(step.key);
        // The clip starts in the frame the switch ends.
        for (int i = 0; i < 10 && s.inventory().switching; ++i) s.frames(1);
        EXPECT_EQ(playing(), step.clip);
        ASSERT_TRUE(s.untilDrawn());
    }
}

TEST(HudManagerTest, TheDamageOverlayFollowsThePlayersHurt) {
    HudScene s;
    s.frames(1);
    auto& health = *s.player->getComponent<HealthControllerPlayer>();
    s.player->send(msg::ApplyDamage, 10);
    s.frames(1);
    // The overlay's alpha is the health's own value less 1, here 1.25 - 1 = 0.25. The first line
    // ties the two together; the second fixes the number, so that they cannot drift as a pair.
    EXPECT_FLOAT_EQ(s.hud.damage->color.a, health.alpha - 1);
    EXPECT_FLOAT_EQ(s.hud.damage->color.a, 0.25f);
}

// With frames of 0.25 s and an interval of 1 s, four frames make up each average, hence "4". The
// three frames at time scale 0 add no game time, and counting them in would throw off the average
// of the four that follow.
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
        // A pointer to member lets one loop body reach the control of each case's own display.
        // `button` is null for controls that hold a key instead, and `held` chooses by that.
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
        // The tap reaches the input in the frame after the click and is let go in the frame after
        // that, so the two checks need exactly one frame each.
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

    // This second hold gets no release(), so hiding the panel is the only thing that can end it.
    // Once hidden, the control must refuse both a click and a new press.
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

TEST(HudManagerTest, TheGadgetPoolShowsTheListOfTheThrowablesKindFilledWithOneCellPerItem) {
    HudScene s(true);
    s.frames(1);
    HUDManager& hud = *s.hud.manager;
    ASSERT_TRUE(hud.Explosives) << "found on the first frame";
    struct Case {
        Exposives kind;
        // Points at the display's own handle, so the loop below can tell the expected list by its
        // address. Null matches none of the three, which is how NONE expects every list hidden.
        const eng::Handle<eng::SceneObject>* shown;
        std::string cell;
    } cases[] = {
        {Exposives::GRENADES, &hud.GrenadeList, "Grenade_Item"},
        {Exposives::STICKY, &hud.StickyList, "Sticky_Item"},
        {Exposives::CLAYMORE, &hud.ClaymoreList, "Claymore_Item"},
        {Exposives::NONE, nullptr, "None"},
    };
    // The count goes up before use, so the cases run with 6, 7, 8 and 9. A total left over from an
    // earlier case would not match.
    int count = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        hud.Explosives->explType = c.kind;
        hud.Explosives->grenadeCount = ++count;
        hud.object().send(eng::Name("SecondGadgetPool"));
        EXPECT_EQ(hud.GrenadeType(), c.cell);
        for (const auto* list : {&hud.GrenadeList, &hud.StickyList, &hud.ClaymoreList}) {
            EXPECT_EQ((*list)->activeSelf(), list == c.shown);
            const LoopScrollList& cells = *(*list)->getComponent<LoopScrollList>();
            if (list != c.shown) continue;
            EXPECT_EQ(cells.prefabName, c.cell);
            EXPECT_EQ(cells.totalCount, count);
            // Each list is the expected one in a single case, so one refill shows that the message
            // fills it once and that the other cases did not touch it.
            EXPECT_EQ(cells.refills(), 1);
        }
    }
}

}  // namespace
