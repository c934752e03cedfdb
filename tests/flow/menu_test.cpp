// The main menu scene through taps, frames, the store and the host: the
// first-start keys, the level locks and the briefing, the way back and out,
// the locked mode's video, the sliders, and the gun shop's purchases,
// selections and browsing.
#include <gtest/gtest.h>

#include <climits>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/mainmenu_manager.h"
#include "game_content.h"
#include "game_scene.h"

namespace {

// An eighth of a second is exact in binary, so whole frames add up without rounding: eight of them
// are exactly 1 s.
constexpr float kFrame = 0.125f;

// The last level button: the locked mode, the wave level.
constexpr int kLockedMode = 9;

// Integer keys that Menu writes to the store before the scene is built. An empty list gives a
// first start. Being a plain aggregate, it lets a test write {.store = {...}}.
struct MenuOptions {
    std::vector<std::pair<std::string, int>> store{};
};

// The widgets a test taps, found in the menu scene by their paths.
struct MenuParts {
    // The order matters: tests compare what shownPanels() makes of this list with
    // MainmenuManager's panel constants, so a panel added or moved here has to keep step with
    // them.
    std::vector<eng::Handle<eng::SceneObject>> panels;
    eng::Handle<eng::UiButton> home, guns, settings, back;
    // gunsMode and settingsMode sit on the main panel and are different widgets from guns and
    // settings in the top bar, though both pairs lead to the shop and the settings.
    eng::Handle<eng::UiButton> play, campaign, gunsMode, settingsMode;
    eng::Handle<eng::SceneObject> levels;
    eng::Handle<eng::UiButton> briefingPlay;
    eng::Handle<eng::UiSlider> sound, sensitivity;
    eng::Handle<eng::UiButton> selectGun, buyGun, nextGun, previousGun;
    // The locked mode's lock, which asks for the unlocking video.
    eng::Handle<eng::UiButton> unlockMode;

    // Looks every widget up once, so the menu scene has to be built already. Within the body,
    // levels must be set before unlockMode, which is found through levelButton().
    explicit MenuParts(eng::Engine& e) {
        auto at = [&e](const char* path) -> eng::SceneObject& {
            return game_content::at(e, std::string("Menu Canvas/") + path);
        };
        auto button = [&](const char* path) {
            return eng::Handle<eng::UiButton>(at(path).getComponent<eng::UiButton>());
        };
        for (const char* p : {"Home Panel", "Main Panel", "Level Select", "Briefing Panel", "Loading Panel",
                              "Settings Panel", "Gun Shop Panel"})
            panels.emplace_back(&at(p));
        home = button("Top Bar/Home");
        guns = button("Top Bar/Guns");
        settings = button("Top Bar/Settings");
        back = button("Top Bar/Back");
        play = button("Home Panel/Play");
        campaign = button("Main Panel/Campaign");
        gunsMode = button("Main Panel/Guns Mode");
        settingsMode = button("Main Panel/Settings Mode");
        levels = &at("Level Select/Levels");
        briefingPlay = button("Briefing Panel/Play");
        sound = at("Settings Panel/Sound").getComponent<eng::UiSlider>();
        sensitivity = at("Settings Panel/Sensitivity").getComponent<eng::UiSlider>();
        selectGun = button("Gun Shop Panel/Select");
        buyGun = button("Gun Shop Panel/Buy");
        nextGun = button("Gun Shop Panel/Next");
        previousGun = button("Gun Shop Panel/Previous");
        // The lock is child 1 of the level button and is a button itself, so it can be tapped
        // while the level button is not interactable. levelButton() returns null if levels is
        // unset or has fewer than ten children, and this line dereferences it unchecked.
        unlockMode = levelButton(kLockedMode)->object().transform().child(1).object().getComponent<eng::UiButton>();
    }
    // The button of level `n`: child 0 its title, child 1 its lock.
    eng::UiButton* levelButton(int n) const {
        // Null for an unset list, a negative number or one past the last child. Menu's helpers
        // dereference the result without a check, so they need an existing level, 0 to
        // kLockedMode.
        if (!levels || n < 0 || static_cast<std::size_t>(n) >= levels->transform().childCount()) return nullptr;
        return levels->transform().child(static_cast<std::size_t>(n)).object().getComponent<eng::UiButton>();
    }
};

class Menu : public GameScene {
public:
    // Optional because the widgets can be looked up only once the constructor body has loaded the
    // scene, and MenuParts has no default constructor.
    std::optional<MenuParts> scene;
    MainmenuManager* menu = nullptr;

    // The order is needed: the store is filled before the scene loads, so that the menu's start-up
    // sees the keys; the widgets and the manager are looked up in the loaded scene; the frames
    // come last and let the start-up run before a test looks at the result.
    explicit Menu(const MenuOptions& o = {}) : GameScene(kFrame) {
        for (const auto& [key, value] : o.store) engine.store().setInt(key, value);
        // The game scene is not under test: an empty one stands in for it.
        loadGameScene(0, "MainMenu");
        scene.emplace(engine);
        menu = engine.findComponent<MainmenuManager>();
        frames();
    }

    std::vector<int> shownPanels() const { return shownOf(scene->panels); }
    int gold() { return engine.store().getInt("TotalGold"); }
    eng::SceneObject& levelButton(int n) const { return scene->levelButton(n)->object(); }
    // Locked means both signs together: the button refuses taps and its lock is visible. A false
    // result can therefore mean that just one of them has gone, so tests of an opened level also
    // check interactable.
    bool locked(int n) const {
        return !scene->levelButton(n)->interactable && levelButton(n).transform().child(1).object().activeSelf();
    }
    // The gun shop, walked to gun `gun` with the next button.
    void shopAt(int gun) {
        // The count of taps assumes that the guns button opens the shop at gun 0, also when an
        // earlier visit ended at another gun. Useful values are 0 to 5, as a sixth tap wraps to
        // gun 0. A failed ASSERT leaves this helper but not the calling test.
        tap(scene->guns);
        for (int i = 0; i < gun; ++i) tap(scene->nextGun);
        ASSERT_EQ(menu->m_currentGun, gun);
    }
    bool shown(const eng::Handle<eng::SceneObject>& o) const { return o->activeSelf(); }
};

TEST(MainMenu, TheFirstStartWritesItsDefaultsShowsTheMainPanelAndAsksForTheStartVideo) {
    Menu m;
    eng::Store& store = m.engine.store();
    EXPECT_EQ(store.getInt("first"), 1);
    EXPECT_EQ(store.getFloat("Sound"), 1.0f);
    EXPECT_EQ(store.getFloat("Senstivity"), 0.5f);
    // The first gun is owned from the start, and its weapon is number 2, not 0: gun and weapon
    // numbers differ, as SelectingAnOwnedGunStoresItsWeapon shows.
    EXPECT_EQ(store.getInt("Gun0"), 1);
    EXPECT_EQ(store.getInt("SelectedWeapon"), 2);
    EXPECT_EQ(store.getInt("FirstStart"), 1);
    EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kMain});
    // The whole call list is compared, so an interstitial asked for during start-up would fail
    // here too.
    EXPECT_EQ(m.host.calls(), std::vector<std::string>{"BlackGameVideo"});
    EXPECT_TRUE(m.engine.log().contains("Test"));
    EXPECT_EQ(m.scene->sound->value(), 1.0f);
    EXPECT_EQ(m.scene->sensitivity->value(), 0.5f);
    EXPECT_EQ(m.engine.globalVolume(), 1.0f);
    EXPECT_EQ(MainmenuManager::m_instance.get(), m.menu);
}

TEST(MainMenu, ALaterStartKeepsTheStoredSettingsAndWeapon) {
    Menu m({.store = {{"first", 1}, {"FirstStart", 1}, {"SelectedWeapon", 4}, {"TotalGold", 7}}});
    eng::Store& store = m.engine.store();
    EXPECT_EQ(store.getInt("SelectedWeapon"), 4);
    // A first start would have written Gun0. Its absence shows that the defaults were skipped as a
    // whole, not written and then overridden by the seeded values.
    EXPECT_FALSE(store.hasKey("Gun0"));
    EXPECT_EQ(m.menu->TotalGold->text, "7");
    EXPECT_EQ(m.calls("BlackGameVideo"), 1);
}

TEST(MainMenu, TheSlidersStoreTheVolumeAndTheSensitivity) {
    Menu m;
    m.tap(m.scene->settingsMode);
    EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kSettings});
    // No frame runs between moving the sliders and the checks, so the change handlers must store
    // and apply the values at once. Exact comparison works because the same float comes back
    // without arithmetic.
    m.scene->sound->setValue(0.25f);
    m.scene->sensitivity->setValue(0.8f);
    EXPECT_EQ(m.engine.store().getFloat("Sound"), 0.25f);
    EXPECT_EQ(m.engine.globalVolume(), 0.25f);
    EXPECT_EQ(m.engine.store().getFloat("Senstivity"), 0.8f);
}

TEST(LevelSelect, LevelUnlockedThreeOpensButtonsOneToThreeAndLeavesTheFirstAndLast) {
    Menu m({.store = {{"LevelUnlocked", 3}}});
    // LevelUnlocked is already 3, yet level 2 is still locked here: the stored progress reaches
    // the buttons when the campaign button opens the level select.
    EXPECT_TRUE(m.locked(2));
    m.tap(m.scene->campaign);
    EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kLevelSelect});
    EXPECT_TRUE(m.engine.log().contains("进入选关"));
    EXPECT_EQ(m.calls("ChaPing"), 1);
    // The first level is open from the start; the last is the locked mode.
    EXPECT_TRUE(m.scene->levelButton(0)->interactable);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(m.scene->levelButton(n)->interactable) << n;
        EXPECT_FALSE(m.levelButton(n).transform().child(1).object().activeSelf()) << n;
    }
    // With LevelUnlocked at 3, buttons 4 to 8 stay shut. Button 9 is checked apart because its own
    // key, SurLock, opens it.
    for (int n = 4; n < kLockedMode; ++n) EXPECT_TRUE(m.locked(n)) << n;
    EXPECT_TRUE(m.locked(kLockedMode));
}

TEST(LevelSelect, ALevelButtonStoresTheLevelAndShowsItsBriefingThenPlayLoadsTheGame) {
    Menu m({.store = {{"LevelUnlocked", 3}}});
    m.tap(m.scene->campaign);
    m.tap(m.scene->levelButton(2));
    // The stored level counts from 0, so button 2 stores 2 while its title names the third level.
    EXPECT_EQ(m.engine.store().getInt("SelectedLevel"), 2);
    // The title and briefing of scenes/main_menu.json, its "\\n" a line break.
    EXPECT_EQ(m.menu->MissionText->text, "第三关 城郊遭遇");
    EXPECT_EQ(m.menu->MissionObjectiveText->text, "补给车队在城郊遇袭。\n击退伏兵,护送车队进城。");
    EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kBriefing});
    EXPECT_TRUE(m.engine.log().contains("关卡选择"));
    // One interstitial came with the level select and a second with the chosen level.
    EXPECT_EQ(m.calls("ChaPing"), 2);

    m.tap(m.scene->briefingPlay);
    EXPECT_EQ(m.engine.activeScene(), 1);
}

TEST(LevelSelect, AFailingInterstitialStillOpensTheBriefing) {
    Menu m;
    // Set before the first tap, so that both interstitials on the way fail, the one at the level
    // select and the one at the level. Neither may stop the panel change or the storing of the
    // level.
    m.host.fail("ChaPing");
    m.faultsExpected = true;
    m.tap(m.scene->campaign);
    m.tap(m.scene->levelButton(0));
    EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kBriefing});
    EXPECT_EQ(m.engine.store().getInt("SelectedLevel"), 0);
}

TEST(LevelSelect, TheLockedModeOpensWithItsVideoOrAnyCompletedLevel) {
    {
        Menu m;
        const int last = kLockedMode;
        m.tap(m.scene->campaign);
        EXPECT_TRUE(m.locked(last));
        // The tap just asks for the video. The mode stays shut until the host sends SurCallBack to
        // the object named MainmenuManager, and that message stores SurLock.
        m.tap(m.scene->unlockMode);
        EXPECT_EQ(m.calls("SurUnLockGameVideo"), 1);
        EXPECT_TRUE(m.engine.log().contains("激励视频"));
        m.host.deliver("MainmenuManager", "SurCallBack");
        EXPECT_EQ(m.engine.store().getInt("SurLock"), 1);
        EXPECT_FALSE(m.locked(last));
        // Needed beside the check above, since locked() is already false once the lock picture
        // alone is hidden.
        EXPECT_TRUE(m.scene->levelButton(last)->interactable);
        m.tap(m.scene->levelButton(last));
        EXPECT_EQ(m.engine.store().getInt("SelectedLevel"), last);
        EXPECT_EQ(m.menu->MissionText->text, "生存模式");
    }
    // With SurLock stored from an earlier run the mode is open right after start-up, without a
    // visit to the level select, unlike the numbered levels.
    Menu m({.store = {{"SurLock", 1}}});
    EXPECT_TRUE(m.scene->levelButton(kLockedMode)->interactable);
    EXPECT_FALSE(m.menu->SurLock->activeSelf());
}

TEST(MenuNavigation, BackStepsTowardTheMainPanelAndFromTheFirstTwoAsksTheHostToQuit) {
    using Taps = std::function<void(Menu&)>;
    // A starting place, the taps that lead there from the main panel, and what one tap on Back
    // must give: the panel shown and the number of Quit calls. Where quits is 1 the panel stays as
    // it was.
    struct Case {
        const char* from;
        Taps taps;
        int panel;
        int quits;
    };
    const std::vector<Case> cases{
        {"briefing",
         [](Menu& m) {
             m.tap(m.scene->campaign);
             m.tap(m.scene->levelButton(0));
         },
         MainmenuManager::kLevelSelect, 0},
        {"level select", [](Menu& m) { m.tap(m.scene->campaign); }, MainmenuManager::kMain, 0},
        {"settings", [](Menu& m) { m.tap(m.scene->settings); }, MainmenuManager::kMain, 0},
        {"gun shop with the soldier", [](Menu& m) { m.tap(m.scene->gunsMode); }, MainmenuManager::kMain, 0},
        {"main", [](Menu&) {}, MainmenuManager::kMain, 1},
        {"home", [](Menu& m) { m.tap(m.scene->home); }, MainmenuManager::kHome, 1},
    };
    // A fresh menu for each case keeps the Quit count and the log of one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Menu m;
        c.taps(m);
        m.tap(m.scene->back);
        EXPECT_EQ(m.shownPanels(), std::vector<int>{c.panel});
        EXPECT_EQ(m.calls("Quit"), c.quits);
        EXPECT_EQ(m.engine.log().contains("退出"), c.quits == 1);
        // Matters most for the gun shop case, where the soldier must not stay behind on the main
        // panel.
        EXPECT_FALSE(m.menu->Solider->activeSelf());
    }
}

TEST(GunShop, GunFourIsBoughtWithTwelveGoldAndWithEightTheGoldVideoIsAskedFor) {
    {
        Menu m({.store = {{"TotalGold", 12}}});
        m.shopAt(4);
        EXPECT_TRUE(m.shown(m.menu->BuyGunButton));
        EXPECT_FALSE(m.shown(m.menu->SelectGunButton));
        EXPECT_EQ(m.menu->BuyGunButton->transform().child(0).object().getComponent<eng::UiText>()->text, "10 资金");
        // The video picture marks a price the gold can't meet: hidden here with 12 gold against
        // 10, shown below with 8.
        EXPECT_FALSE(m.shown(m.menu->VideoImage));
        m.tap(m.scene->buyGun);
        EXPECT_TRUE(m.engine.log().contains("当前4"));
        // 12 gold less the price of 10. The purchase also selects the gun and returns to the main
        // panel, so no separate tap on Select is needed.
        EXPECT_EQ(m.gold(), 2);
        EXPECT_EQ(m.engine.store().getInt("Gun4"), 1);
        EXPECT_EQ(m.engine.store().getInt("SelectedWeapon"), 4);
        EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kMain});
        EXPECT_EQ(m.calls("TotalGoldReward"), 0);
        EXPECT_EQ(m.menu->TotalGold->text, "2");
    }
    Menu m({.store = {{"TotalGold", 8}}});
    m.shopAt(4);
    EXPECT_TRUE(m.shown(m.menu->VideoImage));
    m.tap(m.scene->buyGun);
    EXPECT_EQ(m.calls("TotalGoldReward"), 1);
    EXPECT_EQ(m.gold(), 8);
    EXPECT_EQ(m.engine.store().getInt("Gun4"), 0);
    // A purchase that falls short leaves the shop open and takes no gold.
    EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kGunShop});
    // The host pays the watched video to the menu object, twice when it comes twice.
    m.host.deliver("MainmenuManager", "RewarGold");
    m.host.deliver("MainmenuManager", "RewarGold");
    m.frames();
    // Each delivery pays 5, so 8 + 5 + 5 = 18.
    EXPECT_EQ(m.gold(), 18);
    EXPECT_EQ(m.menu->TotalGold->text, "18");
}

TEST(GunShop, TheGoldVideoPaysUpToTheTopOfTheGoldRange) {
    // Three below the top, a reward of 5 would overflow an int. The sum must stop at INT_MAX, and
    // a further reward must leave it there.
    Menu m({.store = {{"TotalGold", INT_MAX - 3}}});
    m.host.deliver("MainmenuManager", "RewarGold");
    m.frames();
    EXPECT_EQ(m.gold(), INT_MAX);
    m.host.deliver("MainmenuManager", "RewarGold");
    m.frames();
    EXPECT_EQ(m.gold(), INT_MAX);
}

TEST(GunShop, GunFiveCostsFifteenAndTheVideoGunsAskForBothVideos) {
    Menu m({.store = {{"TotalGold", 15}}});
    m.shopAt(1);
    m.tap(m.scene->buyGun);
    // The order counts: the start video first, then the interstitial, and for a video gun the
    // gun's own video before the gold one.
    EXPECT_EQ(m.host.calls(), (std::vector<std::string>{"BlackGameVideo", "ChaPing", "GunsReward", "TotalGoldReward"}));
    // The message carries no gun number, so the gun given is the one on show, gun 1. The gold
    // stays at 15, which is just what gun 5 costs further down.
    m.host.deliver("MainmenuManager", "RewardGuns");
    EXPECT_EQ(m.engine.store().getInt("Gun1"), 1);
    EXPECT_EQ(m.engine.store().getInt("SelectedWeapon"), 1);
    EXPECT_EQ(m.gold(), 15);

    m.shopAt(5);
    EXPECT_EQ(m.menu->BuyGunButton->transform().child(0).object().getComponent<eng::UiText>()->text, "15 资金");
    m.tap(m.scene->buyGun);
    EXPECT_EQ(m.gold(), 0);
    EXPECT_EQ(m.engine.store().getInt("Gun5"), 1);
    EXPECT_EQ(m.engine.store().getInt("SelectedWeapon"), 5);
}

TEST(GunShop, SelectingAnOwnedGunStoresItsWeapon) {
    // Pairs of gun number in the shop and weapon number stored: guns 0 and 2 swap numbers, gun 3
    // keeps its own.
    const std::vector<std::pair<int, int>> cases{{0, 2}, {2, 0}, {3, 3}};
    for (const auto& [gun, weapon] : cases) {
        SCOPED_TRACE("gun " + std::to_string(gun));
        // Gun0 needs no seeding: without the key "first" this counts as a first start, which makes
        // gun 0 owned.
        Menu m({.store = {{"Gun2", 1}, {"Gun3", 1}}});
        m.shopAt(gun);
        EXPECT_TRUE(m.shown(m.menu->SelectGunButton));
        EXPECT_FALSE(m.shown(m.menu->BuyGunButton));
        EXPECT_TRUE(m.shown(m.menu->Guns[static_cast<std::size_t>(gun)]));
        EXPECT_TRUE(m.shown(m.menu->GunsStatus[static_cast<std::size_t>(gun)]));
        m.tap(m.scene->selectGun);
        EXPECT_EQ(m.engine.store().getInt("SelectedWeapon"), weapon);
        EXPECT_EQ(m.shownPanels(), std::vector<int>{MainmenuManager::kMain});
    }
}

TEST(GunShop, BrowsingWrapsAtBothEndsAndTheWrapLeavesTheMarkers) {
    // A store whose first start was made elsewhere: the first gun is not owned,
    // so its lock check leaves the markers alone too.
    Menu m({.store = {{"first", 1}, {"FirstStart", 1}}});
    m.tap(m.scene->guns);
    // One step back from gun 0 lands on gun 5, the last.
    m.tap(m.scene->previousGun);
    EXPECT_EQ(m.menu->m_currentGun, 5);
    EXPECT_TRUE(m.shown(m.menu->g2));
    EXPECT_FALSE(m.shown(m.menu->g1));
    m.tap(m.scene->nextGun);
    EXPECT_EQ(m.menu->m_currentGun, 0);
    EXPECT_TRUE(m.shown(m.menu->Guns[0]));
    EXPECT_FALSE(m.shown(m.menu->Guns[5]));
    // Gun 0 is on show, yet the markers are still those of gun 5. The ordinary step to gun 1 below
    // is what switches them.
    EXPECT_TRUE(m.shown(m.menu->g2));
    EXPECT_FALSE(m.shown(m.menu->g1));
    m.tap(m.scene->nextGun);
    EXPECT_TRUE(m.shown(m.menu->g1));
    EXPECT_FALSE(m.shown(m.menu->g2));
}

TEST(GunShop, AnOwnedGunHidesBothMarkers) {
    Menu m;
    m.shopAt(5);
    EXPECT_TRUE(m.shown(m.menu->g2));
    // The same wrap from 5 to 0 as in the test above, with one difference: the first start has
    // made gun 0 owned, so its lock check hides both markers.
    m.tap(m.scene->nextGun);
    EXPECT_EQ(m.menu->m_currentGun, 0);
    EXPECT_FALSE(m.shown(m.menu->g1));
    EXPECT_FALSE(m.shown(m.menu->g2));
}

}  // namespace
