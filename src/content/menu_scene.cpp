/*
 * Builds the main menu as objects in code and ties it to its manager. buildMenuScene makes the
 * manager first, since the button and slider helpers need it as their target, then the canvas, the
 * top bar and the panels. Along the way it fills the manager's own fields and the returned
 * MenuScene, whose handles let a caller reach the controls. Order carries meaning: a panel's
 * number is its place in scene.panels, and child indices follow the order of creation. The panels
 * start hidden, and nothing here opens one.
 */
#include "content/menu_scene.h"

#include <string>

#include "content/weapon_rig.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "flow/canvas_scaler.h"
#include "flow/mainmenu_manager.h"
#include "host/qudao_script.h"

namespace content {

namespace {

using eng::Handle;
using eng::SceneObject;

// The gun of each shop index, as "SelectedWeapon" maps it onto the rig.
constexpr int kStoredWeapon[menu_parts::kGuns] = {2, 1, 0, 3, 4, 5};
// Indexed by shop index like kStoredWeapon, so a reordering has to touch both tables. The 10 and
// 15 in the last two notes are plain text; no price is computed from them here.
const char* const kGunNotes[menu_parts::kGuns] = {
    "初始武器,射速与精度均衡", "看视频解锁,备用火力", "看视频解锁,近距离威力巨大",
    "看视频解锁,连发射速极快", "10 资金购买,远距离一击制敌", "15 资金购买,爆炸范围杀伤",
};

// Siblings are numbered in the order of these calls, so moving a call changes the indices that the
// level locks and the buy button's price text depend on.
SceneObject& child(eng::Engine& e, const std::string& name, SceneObject& parent, eng::Vec2 at = {}) {
    SceneObject& o = e.createObject(name, &parent.transform());
    o.addComponent<eng::UiRect>().anchoredPosition = at;
    return o;
}

// Returns the text component; a caller that wants to show or hide the text goes through its
// object().
eng::UiText& text(eng::Engine& e, const std::string& name, SceneObject& parent, std::string shown, eng::Vec2 at = {}) {
    auto& t = child(e, name, parent, at).addComponent<eng::UiText>();
    t.text = std::move(shown);
    return t;
}

// A button bound to a parameterless operation of the menu, with its label.
eng::UiButton& button(eng::Engine& e, const std::string& name, SceneObject& parent, MainmenuManager& menu,
                      const char* operation, std::string label, eng::Vec2 at = {}) {
    // The click is bound by operation name, so a misspelled name still compiles. The label is made
    // before a caller can add anything else, which keeps it at child 0 of the button.
    SceneObject& o = child(e, name, parent, at);
    auto& b = o.addComponent<eng::UiButton>();
    b.onClick.add(Handle<eng::Component>(&menu), eng::Name(operation));
    text(e, "Text", o, std::move(label));
    return b;
}

// The panel's number is the size of scene.panels before the call, so the calls in buildMenuScene
// must stay in panel order.
SceneObject& panel(eng::Engine& e, const std::string& name, SceneObject& canvas, MenuScene& scene) {
    SceneObject& p = child(e, name, canvas);
    p.setActive(false);
    scene.panels.emplace_back(&p);
    return p;
}

// Binds a member function instead of a name, so the compiler checks it. The new value is not
// passed along: `changed` takes no arguments, and the manager is given the sliders themselves in
// buildMenuScene.
eng::UiSlider& slider(eng::Engine& e, const std::string& name, SceneObject& parent, MainmenuManager& menu,
                      void (MainmenuManager::*changed)(), std::string label, eng::Vec2 at) {
    SceneObject& o = child(e, name, parent, at);
    text(e, "Label", o, std::move(label));
    auto& s = o.addComponent<eng::UiSlider>();
    // The handle is resolved at each change, and an empty one makes the callback do nothing.
    s.onValueChanged.add([m = Handle<MainmenuManager>(&menu), changed] {
        if (MainmenuManager* target = m.get()) (target->*changed)();
    });
    return s;
}

// One button per level; the first is open, the last is the locked mode
// whose lock asks for the unlocking video.
void buildLevelButtons(eng::Engine& e, SceneObject& levels, MainmenuManager& menu, const MenuSettings& settings) {
    const int count = static_cast<int>(settings.levels.size());
    for (int n = 0; n < count; ++n) {
        const LevelInfo& info = settings.levels[static_cast<std::size_t>(n)];
        // Two rows of five: n = 7 gives x = -400 + 200 * 2 = 0 and y = -100.
        SceneObject& o = child(e, info.title, levels, {static_cast<float>(-400 + 200 * (n % 5)), n < 5 ? 100.f : -100.f});
        auto& b = o.addComponent<eng::UiButton>();
        b.interactable = n == 0;
        // A lambda, because this operation needs the level number; n is captured by value, so each
        // button keeps its own.
        b.onClick.add([m = Handle<MainmenuManager>(&menu), n] {
            if (MainmenuManager* target = m.get()) target->SpecficLevelBtn(n);
        });
        // Made before the lock, so the title is child 0 and the lock child 1.
        text(e, "Title", o, info.title, {0, -60});
        SceneObject& lock = child(e, menu_parts::kLock, o);
        lock.addComponent<eng::UiImage>().sprite = eng::makeTexture("LevelLock");
        // The first level gets a lock too, only hidden, so child 1 exists on each level button.
        if (n == 0) lock.setActive(false);
        // With a single entry the first level is also the last; n > 0 then leaves it open and
        // SurLock unset.
        if (n == count - 1 && n > 0) {
            lock.addComponent<eng::UiButton>().onClick.add(Handle<eng::Component>(&menu), eng::Name("SurUnLockGV"));
            menu.SurLock = &lock;
        }
    }
    menu.LevelObj = &levels;
    // Appended in level order, so a level number indexes the briefings as well as the buttons.
    for (const LevelInfo& info : settings.levels) menu.LevelStatements.push_back(info.briefing);
}

// Fills Guns and GunsStatus in one pass, so entry i of both lists belongs to the same gun.
// Pictures and cards all start hidden.
void buildGunShop(eng::Engine& e, SceneObject& shop, MainmenuManager& menu, MenuScene& scene) {
    SceneObject& guns = child(e, "Guns", shop, {0, 120});
    SceneObject& cards = child(e, "Gun Status", shop, {300, 0});
    for (int i = 0; i < menu_parts::kGuns; ++i) {
        // Two steps from shop index to name: i = 0 gives kStoredWeapon[0] = 2, so the name comes
        // from kGunShop[2]; i = 2 gives kGunShop[0]. The picture and the note below use i itself.
        const char* name = rigWeaponName(kGunShop[static_cast<std::size_t>(kStoredWeapon[i])]);
        SceneObject& gun = child(e, name, guns);
        gun.addComponent<eng::UiImage>().sprite = eng::makeTexture(std::string("Gun") + std::to_string(i));
        gun.setActive(false);
        menu.Guns.emplace_back(&gun);
        SceneObject& card = child(e, std::string(name) + " Status", cards);
        text(e, "Name", card, name, {0, 60});
        text(e, "Note", card, kGunNotes[i], {0, -20});
        card.setActive(false);
        menu.GunsStatus.emplace_back(&card);
    }
    // Select and Buy share one spot. The manager gets their objects, not the button components, as
    // hiding works on objects.
    scene.selectGun = &button(e, "Select", shop, menu, "SelectionOfGun", "选择", {0, -200});
    menu.SelectGunButton = &scene.selectGun->object();
    // The buy button's child 0 is its price text.
    scene.buyGun = &button(e, "Buy", shop, menu, "BuyingOfGun", "看视频解锁", {0, -200});
    menu.BuyGunButton = &scene.buyGun->object();
    // Added after button() has made the label, so the price text stays child 0 and the marker
    // becomes child 1.
    SceneObject& video = child(e, "Video Marker", scene.buyGun->object(), {80, 0});
    video.addComponent<eng::UiImage>().sprite = eng::makeTexture("VideoMarker");
    video.setActive(false);
    menu.VideoImage = &video;
    scene.nextGun = &button(e, "Next", shop, menu, "NextButton", ">", {350, 120});
    scene.previousGun = &button(e, "Previous", shop, menu, "PreButton", "<", {-350, 120});
    // Both markers sit at the same place, so one of them has to start hidden; the video marker is
    // the one shown first.
    menu.g1 = &text(e, "G1", shop, "视频武器", {0, 260}).object();
    menu.g2 = &text(e, "G2", shop, "资金武器", {0, 260}).object();
    menu.g2->setActive(false);
}

// The channel's customer-service and privacy buttons.
void buildChannel(eng::Engine& e, SceneObject& parent) {
    SceneObject& channel = child(e, "Qudao", parent, {-500, -300});
    SceneObject& kefu = child(e, "Customer Service", channel);
    kefu.addComponent<eng::Renderer>();
    // The script sits on the parent object because both buttons call it, each through its own
    // handle.
    auto& script = channel.addComponent<QudaoScript>();
    script.image1 = eng::makeTexture("KefuNotice");
    kefu.addComponent<eng::UiButton>().onClick.add([s = Handle<QudaoScript>(&script)] {
        if (QudaoScript* q = s.get()) q->kefu();
    });
    child(e, "Privacy Policy", channel, {0, -60}).addComponent<eng::UiButton>().onClick.add(
        [s = Handle<QudaoScript>(&script)] {
            if (QudaoScript* q = s.get()) q->Yinsi();
        });
}

}  // namespace

// Gives nullptr for a scene that was not built, a negative n or one past the last level. The child
// index serves as the level number, so nothing but level buttons may be added under `levels`.
eng::UiButton* MenuScene::levelButton(int n) const {
    if (!levels || n < 0 || static_cast<std::size_t>(n) >= levels->transform().childCount()) return nullptr;
    return levels->transform().child(static_cast<std::size_t>(n)).object().getComponent<eng::UiButton>();
}

MenuScene buildMenuScene(eng::Engine& e, const MenuSettings& settings) {
    // Lives until the function returns, so it ends after the last manager field has been set.
    eng::Engine::BuildScope scope(e);
    MenuScene scene;
    auto& menu = e.createObject(menu_parts::kMenu).addComponent<MainmenuManager>();
    scene.menu = &menu;
    SceneObject& soldier = e.createObject("Soldier");
    soldier.addComponent<eng::Renderer>();
    soldier.setActive(false);
    menu.Solider = &soldier;

    SceneObject& canvas = e.createObject("Menu Canvas");
    canvas.addComponent<eng::Canvas>();
    canvas.addComponent<CanvasScaler>().referenceResolution = {1280, 720};

    SceneObject& top = child(e, "Top Bar", canvas, {0, 320});
    scene.home = &button(e, "Home", top, menu, "TopBarHomeBtn", "首页", {-500, 0});
    scene.guns = &button(e, "Guns", top, menu, "TopBarGunsBtn", "武器库", {-350, 0});
    scene.settings = &button(e, "Settings", top, menu, "TopBarSettingBtn", "设置", {-200, 0});
    scene.back = &button(e, "Back", top, menu, "TopBarBackBtn", "返回", {-600, 0});
    menu.TotalCash = &text(e, "Cash", top, "0", {350, 0});
    menu.TotalGold = &text(e, "Gold", top, "0", {500, 0});

    SceneObject& home = panel(e, "Home Panel", canvas, scene);
    scene.play = &button(e, "Play", home, menu, "MainMenuPlayButton", "开始游戏");

    SceneObject& main = panel(e, "Main Panel", canvas, scene);
    scene.campaign = &button(e, "Campaign", main, menu, "ModeCompaignButton", "战役模式", {-300, 0});
    scene.gunsMode = &button(e, "Guns Mode", main, menu, "ModeGunsButton", "武器库", {0, 0});
    scene.settingsMode = &button(e, "Settings Mode", main, menu, "ModeSettingButton", "设置", {300, 0});
    buildChannel(e, main);

    SceneObject& select = panel(e, "Level Select", canvas, scene);
    SceneObject& levels = child(e, menu_parts::kLevels, select);
    scene.levels = &levels;
    buildLevelButtons(e, levels, menu, settings);
    // SurLock is unset when there are fewer than two levels; unlockMode then stays empty.
    if (menu.SurLock) scene.unlockMode = menu.SurLock->getComponent<eng::UiButton>();

    SceneObject& briefing = panel(e, "Briefing Panel", canvas, scene);
    menu.MissionText = &text(e, "Mission Title", briefing, "", {0, 200});
    menu.MissionObjectiveText = &text(e, "Mission Objective", briefing, "", {0, 0});
    scene.briefingPlay = &button(e, "Play", briefing, menu, "StatementPlayBtn", "开始任务", {0, -250});

    SceneObject& loading = panel(e, "Loading Panel", canvas, scene);
    text(e, "Text", loading, "加载中...");

    SceneObject& settingsPanel = panel(e, "Settings Panel", canvas, scene);
    scene.sound = &slider(e, "Sound", settingsPanel, menu, &MainmenuManager::OnSoundChange, "音量", {0, 80});
    scene.sensitivity =
        &slider(e, "Sensitivity", settingsPanel, menu, &MainmenuManager::OnSenstivityChange, "灵敏度", {0, -80});
    // The same two sliders go to the manager, whose change operations receive no value.
    menu.SoundSlid = scene.sound;
    menu.SenstivitySlide = scene.sensitivity;

    SceneObject& shop = panel(e, "Gun Shop Panel", canvas, scene);
    buildGunShop(e, shop, menu, scene);

    // Assigned last, once all seven panels are in the list; any earlier and the later ones would
    // be missing.
    menu.MainmenuPanels = scene.panels;
    return scene;
}

}  // namespace content
