// The main menu scene: panels switched one at a time, the first-start
// defaults, the sound and sensitivity sliders, the level select with its
// locks and briefing, the locked game mode, and the gun shop paid in gold
// or unlocked by videos. Most operations are bound to its buttons.
//
// Panels (`MainmenuPanels`): 0 home, 1 main, 2 level select, 3 level
// briefing, 4 loading, 5 settings, 6 gun shop. Back goes from settings and
// the shop to the main panel, from home and main asks the host to quit,
// and from any other panel to the one before it.
//
// Store keys: "first" and "FirstStart" (first-start flags), "Sound" and
// "Senstivity" (floats), "Gun0" and "Gun" + index (owned guns),
// "SelectedWeapon" (the weapon put into slot 0: gun 0 stores 2, gun 2
// stores 0, any other its own index), "SelectedLevel", "LevelUnlocked",
// "TotalGold", "TotalCash" (shown, never written) and "SurLock".
//
// The host calls the rewards `SurCallBack`, `RewarGold` and `RewardGuns` by
// name on this component's object, named "MainmenuManager".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/number_text.h"

namespace eng {
class SceneObject;
class UiSlider;
class UiText;
}  // namespace eng

class MainmenuManager : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Panel indices of `MainmenuPanels`.
    static constexpr int kHome = 0, kMain = 1, kLevelSelect = 2, kBriefing = 3, kLoading = 4, kSettings = 5,
                         kGunShop = 6;
    // Gold prices of the guns bought with gold.
    static constexpr int kGun4Price = 10, kGun5Price = 15;

    // --- Editor fields and state, in the designer's order ----------------------
    std::vector<eng::Handle<eng::SceneObject>> MainmenuPanels;
    std::int32_t m_currentpanel = 0;
    // The gun shown in the shop.
    std::int32_t m_currentGun = 0;
    eng::Handle<eng::UiText> TotalCash, TotalGold;
    // Parent of the level buttons, one child per level number; a button's
    // name is its mission title, its child 1 its lock.
    eng::Handle<eng::SceneObject> LevelObj;
    static inline eng::Handle<MainmenuManager> m_instance;
    // Briefing per level number; "\n" (backslash, n) breaks a line.
    std::vector<std::string> LevelStatements;
    eng::Handle<eng::UiText> MissionText, MissionObjectiveText;
    eng::Handle<eng::UiSlider> SoundSlid, SenstivitySlide;
    // The shop's guns and their status cards, by gun index.
    std::vector<eng::Handle<eng::SceneObject>> Guns;
    std::vector<eng::Handle<eng::SceneObject>> GunsStatus;
    // Select (owned gun) and buy (locked gun); the buy button's child 0 carries its text.
    eng::Handle<eng::SceneObject> SelectGunButton, BuyGunButton;
    // The marker on the buy button that offers a video.
    eng::Handle<eng::SceneObject> VideoImage;
    // The lock picture of the locked mode; its parent carries the mode's button.
    eng::Handle<eng::SceneObject> SurLock;
    // The soldier shown in the guns mode.
    eng::Handle<eng::SceneObject> Solider;
    // Markers shown for guns 1 to 3 (g1) and 4 and 5 (g2).
    eng::Handle<eng::SceneObject> g1, g2;

    // --- Panels ------------------------------------------------------------------------
    void ActivateSpecficPanel(int i);
    void MainMenuPlayButton();
    void TopBarHomeBtn();
    void TopBarGunsBtn();
    void TopBarSettingBtn();
    void TopBarBackBtn();
    void ModeCompaignButton();
    void ModeSettingButton();
    void ModeGunsButton();

    // --- Level select --------------------------------------------------------------------
    // Stores the level and shows its briefing.
    void SpecficLevelBtn(int LevelIndex);
    // The loading panel, then the game scene.
    void StatementPlayBtn();
    // Unlocks the buttons of levels 1 to "LevelUnlocked"; the first and the
    // last child are left as they are.
    void LevelLockUnlockFunction();

    // --- The locked mode --------------------------------------------------------------------
    void SurLockCheck();
    // Asks the host for the unlocking video; SurCallBack is its reward.
    void SurUnLockGV();
    void SurCallBack();

    // --- Settings ----------------------------------------------------------------------------
    void OnSoundChange();
    void OnSenstivityChange();

    // --- Gun shop ----------------------------------------------------------------------------
    void NextButton();
    void PreButton();
    void Gunactivation(int i);
    // Select for an owned gun, buy (with its price) for a locked one.
    void CheckGunisLockOrUnlock(int i);
    // Stores the shown gun as the selected weapon and returns to the main panel.
    void SelectionOfGun();
    // Guns 1 to 3 ask for the gun video; guns 4 and 5 are bought with gold
    // when there is enough; otherwise the gold video is asked for.
    void BuyingOfGun();
    void GoldOnClick();
    // Host rewards: 5 gold; the shown gun owned and selected.
    void RewarGold();
    void RewardGuns();

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    // Buys gun 4 or 5 when it is shown and the gold suffices; whether it did.
    bool buyWithGold();
    void showMarkers(bool first);

    NumberText cash_, gold_;
};
