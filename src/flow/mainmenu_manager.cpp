/*
 * Runs the main menu as a set of button handlers around the persistent store. The first frame
 * writes the first-start defaults, then sets the sliders, volume, shop and locked mode from stored
 * values. Panels are switched through ActivateSpecficPanel, which relies on m_currentpanel to know
 * what to hide. In the shop, Gunactivation records the shown gun in m_currentGun, and purchase,
 * selection and the gun reward act on that index. The chosen level and weapon are left in the
 * store before the game scene loads. Video rewards arrive later as separate calls, so a request
 * itself changes nothing in the store.
 */
#include "flow/mainmenu_manager.h"

#include <string>

#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "host/ad_controller.h"
#include "host/host_activity.h"

namespace {
const eng::Name kActivateSpecficPanel{"ActivateSpecficPanel"};
const eng::Name kMainMenuPlayButton{"MainMenuPlayButton"};
const eng::Name kTopBarHomeBtn{"TopBarHomeBtn"};
const eng::Name kTopBarGunsBtn{"TopBarGunsBtn"};
const eng::Name kTopBarSettingBtn{"TopBarSettingBtn"};
const eng::Name kTopBarBackBtn{"TopBarBackBtn"};
const eng::Name kModeCompaignButton{"ModeCompaignButton"};
const eng::Name kModeSettingButton{"ModeSettingButton"};
const eng::Name kModeGunsButton{"ModeGunsButton"};
const eng::Name kSpecficLevelBtn{"SpecficLevelBtn"};
const eng::Name kStatementPlayBtn{"StatementPlayBtn"};
const eng::Name kOnSoundChange{"OnSoundChange"};
const eng::Name kOnSenstivityChange{"OnSenstivityChange"};
const eng::Name kNextButton{"NextButton"};
const eng::Name kPreButton{"PreButton"};
const eng::Name kSelectionOfGun{"SelectionOfGun"};
const eng::Name kBuyingOfGun{"BuyingOfGun"};
const eng::Name kGoldOnClick{"GoldOnClick"};
const eng::Name kSurUnLockGV{"SurUnLockGV"};

// The level flow of the game scene uses "SelectedLevel", "LevelUnlocked", "TotalGold" and
// "SurLock" too, so their spelling must match there. Changing any key, odd spelling included,
// would cut the menu off from values already stored.
constexpr const char* kFirst = "first";
constexpr const char* kFirstStart = "FirstStart";
constexpr const char* kSound = "Sound";
constexpr const char* kSenstivity = "Senstivity";
constexpr const char* kSelectedWeapon = "SelectedWeapon";
constexpr const char* kSelectedLevel = "SelectedLevel";
constexpr const char* kLevelUnlocked = "LevelUnlocked";
constexpr const char* kTotalGold = "TotalGold";
constexpr const char* kTotalCash = "TotalCash";
constexpr const char* kSurLock = "SurLock";
constexpr int kGameScene = 1;
// Gold paid per gold video. Starting from 0, two rewards reach the 10 for gun 4 and three reach
// the 15 for gun 5.
constexpr int kGoldReward = 5;

std::string gunKey(int index) { return "Gun" + std::to_string(index); }

// The briefing as typed in the editor: a backslash and an n break the line.
std::string withLineBreaks(std::string text) {
    // Searches for the two characters backslash and n and puts one newline in their place. The
    // next search starts just behind that newline: in "a\nb" typed with a backslash, the match is
    // at 1 and the search goes on from 2.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// Bounds-checked lookup for lists filled in the editor, which may be shorter than the index asked
// for. A negative or too large index gives null, so callers test the result before using it.
template <class T>
T* at(const std::vector<eng::Handle<T>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

// The locked mode's button sits one level above its lock picture. Null when the picture has no
// parent or the parent has no button.
eng::UiButton* buttonOnParent(const eng::SceneObject& o) {
    eng::Transform* parent = o.transform().parent();
    return parent ? parent->object().getComponent<eng::UiButton>() : nullptr;
}

}  // namespace

// Ties the names that buttons and the host send to the methods. The last three names come from
// host::receiver rather than from the constants above, so that the host side and this table share
// one spelling.
void MainmenuManager::answers(eng::AnswerTable& t) {
    t.on<&MainmenuManager::ActivateSpecficPanel>(kActivateSpecficPanel);
    t.on<&MainmenuManager::MainMenuPlayButton>(kMainMenuPlayButton);
    t.on<&MainmenuManager::TopBarHomeBtn>(kTopBarHomeBtn);
    t.on<&MainmenuManager::TopBarGunsBtn>(kTopBarGunsBtn);
    t.on<&MainmenuManager::TopBarSettingBtn>(kTopBarSettingBtn);
    t.on<&MainmenuManager::TopBarBackBtn>(kTopBarBackBtn);
    t.on<&MainmenuManager::ModeCompaignButton>(kModeCompaignButton);
    t.on<&MainmenuManager::ModeSettingButton>(kModeSettingButton);
    t.on<&MainmenuManager::ModeGunsButton>(kModeGunsButton);
    t.on<&MainmenuManager::SpecficLevelBtn>(kSpecficLevelBtn);
    t.on<&MainmenuManager::StatementPlayBtn>(kStatementPlayBtn);
    t.on<&MainmenuManager::OnSoundChange>(kOnSoundChange);
    t.on<&MainmenuManager::OnSenstivityChange>(kOnSenstivityChange);
    t.on<&MainmenuManager::NextButton>(kNextButton);
    t.on<&MainmenuManager::PreButton>(kPreButton);
    t.on<&MainmenuManager::SelectionOfGun>(kSelectionOfGun);
    t.on<&MainmenuManager::BuyingOfGun>(kBuyingOfGun);
    t.on<&MainmenuManager::GoldOnClick>(kGoldOnClick);
    t.on<&MainmenuManager::SurUnLockGV>(kSurUnLockGV);
    t.on<&MainmenuManager::SurCallBack>(host::receiver::SurCallBack);
    t.on<&MainmenuManager::RewarGold>(host::receiver::RewarGold);
    t.on<&MainmenuManager::RewardGuns>(host::receiver::RewardGuns);
}

// --- Hooks ---------------------------------------------------------------------------------

void MainmenuManager::onFirstFrame() {
    eng::Store& store = engine().store();
    // The pause in the game scene changes the time scale, so the menu sets its own on entry.
    engine().time().timeScale = 1;
    // Must precede Gunactivation(0) below, which hides whatever gun this index names before it
    // shows gun 0.
    m_currentGun = 0;
    // An instance that is already set is kept; this component does not replace it.
    if (!m_instance) m_instance = this;
    ActivateSpecficPanel(kMain);
    // These defaults have to be stored before the sliders and the volume read them below. Gun 0 is
    // marked as owned here, so the shop can offer it for selection from the start.
    if (store.getInt(kFirst) == 0) {
        store.setInt(kFirst, 1);
        store.setFloat(kSound, 1.0f);
        store.setFloat(kSenstivity, 0.5f);
        store.setInt(gunKey(0), 1);
    }
    if (SoundSlid) SoundSlid->setValue(store.getFloat(kSound));
    engine().setGlobalVolume(store.getFloat(kSound));
    if (SenstivitySlide) SenstivitySlide->setValue(store.getFloat(kSenstivity));
    Gunactivation(0);
    SurLockCheck();
    // Weapon 2 is the value SelectionOfGun stores for gun 0, the gun owned from the first start.
    // This step has its own flag, so it runs independently of the defaults above.
    if (store.getInt(kFirstStart) == 0) {
        store.setInt(kSelectedWeapon, 2);
        store.setInt(kFirstStart, 1);
    }
    ADController::of(engine()).BlackGameVideo();
}

// The totals are read from the store on every frame, so rewards and purchases only have to write
// the store and need not touch these texts.
void MainmenuManager::onFrame() {
    eng::Store& store = engine().store();
    cash_.show(TotalCash, store.getInt(kTotalCash));
    gold_.show(TotalGold, store.getInt(kTotalGold));
}

// --- Panels ------------------------------------------------------------------------------------

void MainmenuManager::ActivateSpecficPanel(int i) {
    if (auto* shown = at(MainmenuPanels, m_currentpanel)) shown->setActive(false);
    m_currentpanel = i;
    if (auto* next = at(MainmenuPanels, i)) next->setActive(true);
}

void MainmenuManager::TopBarHomeBtn() { ActivateSpecficPanel(kHome); }

void MainmenuManager::MainMenuPlayButton() {
    ActivateSpecficPanel(kMain);
    engine().log("开始游戏");
}

void MainmenuManager::ModeCompaignButton() {
    ActivateSpecficPanel(kLevelSelect);
    // Reads the unlock count each time level select is opened from here, so the buttons follow the
    // store.
    LevelLockUnlockFunction();
    engine().log("进入选关");
    eng::setActive(Solider, false);
    ADController::of(engine()).ChaPing();
}

void MainmenuManager::TopBarSettingBtn() {
    ActivateSpecficPanel(kSettings);
    engine().log("设置");
}

// Unlike the top bar's settings button, this one also hides the soldier.
void MainmenuManager::ModeSettingButton() {
    eng::setActive(Solider, false);
    ActivateSpecficPanel(kSettings);
    engine().log("设置");
}

void MainmenuManager::TopBarGunsBtn() {
    ActivateSpecficPanel(kGunShop);
    Gunactivation(0);
    engine().log("进入武器库");
    CheckGunisLockOrUnlock(0);
    ADController::of(engine()).ChaPing();
}

// Opens the same shop as the top bar's button, but also shows the soldier, which SelectionOfGun
// and the back button hide again.
void MainmenuManager::ModeGunsButton() {
    ActivateSpecficPanel(kGunShop);
    Gunactivation(0);
    engine().log("武器库");
    CheckGunisLockOrUnlock(0);
    eng::setActive(Solider, true);
    ADController::of(engine()).ChaPing();
}

void MainmenuManager::TopBarBackBtn() {
    const int p = m_currentpanel;
    if (p == kSettings || p == kGunShop) {
        ActivateSpecficPanel(kMain);
        eng::setActive(Solider, false);
    } else if (p == kHome || p == kMain) {
        ADController::of(engine()).Quit();
    } else {
        // Steps back by panel index: from the briefing (3) to level select (2), and from there to
        // the main panel (1). The lock states are not refreshed on this way back.
        ActivateSpecficPanel(p - 1);
        eng::setActive(Solider, false);
    }
}

// --- Level select --------------------------------------------------------------------------------

void MainmenuManager::SpecficLevelBtn(int LevelIndex) {
    // The game scene reads its level from this key, so the choice must be stored before
    // StatementPlayBtn loads the scene.
    engine().store().setInt(kSelectedLevel, LevelIndex);
    // Title and briefing are looked up separately by the same number: level 3 takes the name of
    // child 3 and entry 3 of LevelStatements. If one of them has no such entry, its text stays as
    // it was.
    if (LevelObj && MissionText && LevelIndex >= 0 &&
        static_cast<std::size_t>(LevelIndex) < LevelObj->transform().childCount())
        MissionText->text = LevelObj->transform().child(static_cast<std::size_t>(LevelIndex)).object().name();
    if (MissionObjectiveText && LevelIndex >= 0 && static_cast<std::size_t>(LevelIndex) < LevelStatements.size())
        MissionObjectiveText->text = withLineBreaks(LevelStatements[static_cast<std::size_t>(LevelIndex)]);
    engine().log("关卡选择");
    // The briefing opens before the interstitial is asked for, so a failing
    // host call cannot keep the player on the level select.
    ActivateSpecficPanel(kBriefing);
    ADController::of(engine()).ChaPing();
}

void MainmenuManager::StatementPlayBtn() {
    // The loading panel is switched on before the scene change is requested, so it is already the
    // active one when loading begins.
    ActivateSpecficPanel(kLoading);
    engine().loadScene(kGameScene);
}

// Only opens buttons and never locks one, so locked is the state the scene must supply. With 12
// children and "LevelUnlocked" at 4, the loop visits 1 to 10 and opens 1 to 4; children 0 and 11
// are not visited.
void MainmenuManager::LevelLockUnlockFunction() {
    if (!LevelObj) return;
    const eng::Transform& levels = LevelObj->transform();
    const int unlocked = engine().store().getInt(kLevelUnlocked);
    // The count is cast to int before 2 is subtracted. With fewer than two children the limit is
    // then negative and the loop does not run, where an unsigned count would wrap to a huge one.
    for (int i = 1; i <= static_cast<int>(levels.childCount()) - 2; ++i) {
        if (i > unlocked) continue;
        eng::SceneObject& button = levels.child(static_cast<std::size_t>(i)).object();
        if (auto* b = button.getComponent<eng::UiButton>()) b->interactable = true;
        // Child 1 is the lock picture, so a button needs at least two children before it is looked
        // up.
        if (button.transform().childCount() > 1) button.transform().child(1).object().setActive(false);
    }
}

// --- The locked mode ---------------------------------------------------------------------------------

void MainmenuManager::SurLockCheck() {
    if (!SurLock) return;
    const bool unlocked = engine().store().getInt(kSurLock) == 1;
    SurLock->setActive(!unlocked);
    if (auto* button = buttonOnParent(*SurLock)) button->interactable = unlocked;
}

void MainmenuManager::SurUnLockGV() { ADController::of(engine()).SurUnLockGameVideo(); }

void MainmenuManager::SurCallBack() {
    // Stored before the picture is checked, so the unlock is kept even when SurLock is not set.
    // The lines below then give the open state at once, without waiting for the next SurLockCheck.
    engine().store().setInt(kSurLock, 1);
    if (!SurLock) return;
    if (auto* button = buttonOnParent(*SurLock)) button->interactable = true;
    SurLock->setActive(false);
}

// --- Settings --------------------------------------------------------------------------------------------

void MainmenuManager::OnSoundChange() {
    if (!SoundSlid) return;
    eng::Store& store = engine().store();
    store.setFloat(kSound, SoundSlid->value());
    engine().setGlobalVolume(store.getFloat(kSound));
}

// Only stored: the menu itself uses the value just to place the slider again on its first frame.
void MainmenuManager::OnSenstivityChange() {
    if (SenstivitySlide) engine().store().setFloat(kSenstivity, SenstivitySlide->value());
}

// --- Gun shop ----------------------------------------------------------------------------------------------

void MainmenuManager::Gunactivation(int i) {
    if (auto* gun = at(Guns, m_currentGun)) gun->setActive(false);
    if (auto* status = at(GunsStatus, m_currentGun)) status->setActive(false);
    m_currentGun = i;
    if (auto* gun = at(Guns, i)) gun->setActive(true);
    if (auto* status = at(GunsStatus, i)) status->setActive(true);
}

void MainmenuManager::showMarkers(bool first) {
    eng::setActive(g2, !first);
    eng::setActive(g1, first);
}

void MainmenuManager::NextButton() {
    int n = m_currentGun + 1;
    // Past the last gun the shop wraps round to gun 0.
    if (n == static_cast<int>(Guns.size())) n = 0;
    // The markers are set before CheckGunisLockOrUnlock, which hides both again for an owned gun.
    // Going from gun 3 to a locked gun 4 leaves g2 shown; if gun 4 is owned, neither remains.
    if (n >= 1 && n <= 3) showMarkers(true);
    if (n == 4 || n == 5) showMarkers(false);
    Gunactivation(n);
    CheckGunisLockOrUnlock(n);
}

void MainmenuManager::PreButton() {
    // Until it is lowered below, n is one more than the gun to show. That is why the ranges here
    // are one higher than in NextButton: 2 to 4 stand for guns 1 to 3, and 5 and 6 for guns 4 and
    // 5. With six guns, stepping back from gun 0 gives n = 6, shows g2 and ends at gun 5.
    int n = m_currentGun == 0 ? static_cast<int>(Guns.size()) : m_currentGun;
    if (n >= 2 && n <= 4) showMarkers(true);
    if (n == 5 || n == 6) showMarkers(false);
    n -= 1;
    Gunactivation(n);
    CheckGunisLockOrUnlock(n);
}

// Reads ownership and gold from the store each time, so it has to run after every change of the
// shown gun. An owned gun returns early, with selection offered and both markers off.
void MainmenuManager::CheckGunisLockOrUnlock(int i) {
    const int gold = engine().store().getInt(kTotalGold);
    if (engine().store().getInt(gunKey(i)) != 0) {
        eng::setActive(SelectGunButton, true);
        eng::setActive(BuyGunButton, false);
        eng::setActive(g1, false);
        eng::setActive(g2, false);
        return;
    }
    eng::setActive(BuyGunButton, true);
    eng::UiText* price = nullptr;
    if (BuyGunButton && BuyGunButton->transform().childCount() > 0)
        price = BuyGunButton->transform().child(0).object().getComponent<eng::UiText>();
    // Only guns 4 and 5 have a gold price. With 12 gold, gun 5 at 15 turns the video marker on,
    // while gun 4 at 10 can be paid for.
    if (i == 5) {
        if (price) price->text = "15 资金";
        if (gold < kGun5Price) eng::setActive(VideoImage, true);
    } else if (i == 4) {
        if (price) price->text = "10 资金";
        if (gold < kGun4Price) eng::setActive(VideoImage, true);
    }
    eng::setActive(SelectGunButton, false);
}

void MainmenuManager::SelectionOfGun() {
    // Guns 0 and 2 trade places between shop order and weapon number: shop gun 0 stores 2 and shop
    // gun 2 stores 0. The others store their own index, so gun 4 stores 4.
    const int weapon = m_currentGun == 0 ? 2 : m_currentGun == 2 ? 0 : m_currentGun;
    engine().store().setInt(kSelectedWeapon, weapon);
    ActivateSpecficPanel(kMain);
    eng::setActive(Solider, false);
}

// Takes the price only when the shown gun has one and the gold covers it; an exact amount is
// enough. With 17 gold and gun 5 shown, 2 gold remain, "Gun5" becomes 1, and SelectionOfGun stores
// weapon 5 and leaves the shop. Returning false means that nothing was written, so the caller can
// turn to a video.
bool MainmenuManager::buyWithGold() {
    eng::Store& store = engine().store();
    const int gold = store.getInt(kTotalGold);
    int price = 0;
    if (m_currentGun == 4 && gold >= kGun4Price) price = kGun4Price;
    else if (m_currentGun == 5 && gold >= kGun5Price) price = kGun5Price;
    else return false;
    store.setInt(kTotalGold, gold - price);
    store.setInt(gunKey(m_currentGun), 1);
    SelectionOfGun();
    return true;
}

void MainmenuManager::BuyingOfGun() {
    engine().log("当前" + std::to_string(m_currentGun));
    if (m_currentGun >= 1 && m_currentGun <= 3) host::request(engine(), "GunsReward");
    if (!buyWithGold()) GoldOnClick();
}

// Can also be triggered by its own name, so it tries the purchase itself before asking for the
// gold video.
void MainmenuManager::GoldOnClick() {
    if (!buyWithGold()) host::request(engine(), "TotalGoldReward");
}

// Only adds to the total and buys nothing: after the reward the player still has to press buy.
// onFrame shows the new total.
void MainmenuManager::RewarGold() {
    eng::Store& store = engine().store();
    store.setInt(kTotalGold, eng::addSaturating(store.getInt(kTotalGold), kGoldReward));
}

// The call carries no gun number, so m_currentGun decides which gun becomes owned. Ownership is
// stored before SelectionOfGun makes it the selected weapon and returns to the main panel.
void MainmenuManager::RewardGuns() {
    engine().store().setInt(gunKey(m_currentGun), 1);
    SelectionOfGun();
}

void MainmenuManager::fields(eng::FieldTable& t) {
    t.field<&MainmenuManager::MainmenuPanels>("MainmenuPanels");
    // Because this index is a scene field, the scene can say which panel is open at the start, and
    // the first ActivateSpecficPanel call hides that one. m_currentGun below is reset in
    // onFirstFrame instead.
    t.field<&MainmenuManager::m_currentpanel>("m_currentpanel");
    t.field<&MainmenuManager::m_currentGun>("m_currentGun");
    t.field<&MainmenuManager::TotalCash>("TotalCash");
    t.field<&MainmenuManager::TotalGold>("TotalGold");
    t.field<&MainmenuManager::LevelObj>("LevelObj");
    t.field<&MainmenuManager::LevelStatements>("LevelStatements");
    t.field<&MainmenuManager::MissionText>("MissionText");
    t.field<&MainmenuManager::MissionObjectiveText>("MissionObjectiveText");
    t.field<&MainmenuManager::SoundSlid>("SoundSlid");
    t.field<&MainmenuManager::SenstivitySlide>("SenstivitySlide");
    t.field<&MainmenuManager::Guns>("Guns");
    t.field<&MainmenuManager::GunsStatus>("GunsStatus");
    t.field<&MainmenuManager::SelectGunButton>("SelectGunButton");
    t.field<&MainmenuManager::BuyGunButton>("BuyGunButton");
    t.field<&MainmenuManager::VideoImage>("VideoImage");
    t.field<&MainmenuManager::SurLock>("SurLock");
    t.field<&MainmenuManager::Solider>("Solider");
    t.field<&MainmenuManager::g1>("g1");
    t.field<&MainmenuManager::g2>("g2");
}
