/*
 * Builds the on-screen display, the level's panels and the touch controls, and wires them to the
 * game. The controls turn presses, taps and stick pushes into the engine's ordinary input, so game
 * code reads them like a keyboard or pad. The builders create widgets and store them in the
 * display manager, in the returned Hud, or in both; the level flow, when there is one, receives
 * its panels and buttons. Parts of the player's weapon rig are then moved into the new display,
 * which requires the main canvas and the controls panel to be built beforehand.
 */
#include "content/hud_content.h"

#include <string>

#include "content/combat_templates.h"
#include "content/weapon_rig.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "flow/canvas_scaler.h"
#include "flow/console.h"
#include "flow/enemy_creator.h"
#include "flow/hud_manager.h"
#include "flow/loop_scroll_list.h"
#include "flow/level_manager.h"
#include "combat/manager_score.h"
#include "player/mouse_look_new.h"
#include "weapons/crosshair_bars.h"
#include "weapons/weapons_player.h"

namespace content {

namespace {

const eng::Name kHorizontal{"Horizontal"}, kVertical{"Vertical"}, kTap{"tap"};

}  // namespace

// --- The controls ----------------------------------------------------------------------------------

void OnScreenControl::answers(eng::AnswerTable& t) { t.on<&OnScreenControl::tap>(kTap); }

// A press on a control that isn't running is dropped, since nothing might come later to end the
// hold.
void OnScreenControl::press() {
    if (isRunning()) hold(true);
}

// Has no running check, unlike press and tap, because onDisable depends on it. Forgetting the
// tap's frame keeps an old tap from ending a newer press.
void OnScreenControl::release() {
    tapFrame_ = -1;
    hold(false);
}

// Stands for a click, which has no separate release: the input goes down now and onFrame lets it
// go. A tap in frame 100 is still held during frame 100 and released by onFrame in frame 101, so
// code that polls the input has a chance to see it.
void OnScreenControl::tap() {
    if (!isRunning()) return;
    hold(true);
    tapFrame_ = engine().time().frameCount;
}

void OnScreenControl::onFrame() {
    // The frame after the tap came in is the one that saw it held.
    if (tapFrame_ >= 0 && engine().time().frameCount > tapFrame_) release();
}

// A control hidden in the middle of a press, for instance when its panel closes, would otherwise
// leave its input held down.
void OnScreenControl::onDisable() { release(); }

// Only a change reaches the engine's input. Releasing a control that wasn't held therefore does
// nothing, and doesn't clear a button or key that another source is holding.
void OnScreenControl::hold(bool held) {
    if (held == held_) return;
    held_ = held;
    eng::Input& input = engine().input();
    if (!button.empty()) input.setButton(button, held);
    if (key != eng::Key::None) input.setKey(key, held);
}

// Each axis is limited on its own: (2, -0.5) becomes (1, -0.5), while (1, 1) passes unchanged, so
// a diagonal can be longer than 1.
void OnScreenStick::push(eng::Vec2 direction) {
    if (!isRunning()) return;
    engine().input().setAxis(kHorizontal, eng::clamp(direction.x, -1.f, 1.f));
    engine().input().setAxis(kVertical, eng::clamp(direction.y, -1.f, 1.f));
}

// The axes keep their last value until they are set again, so both must be put back to 0
// explicitly. There is no running check here, because onDisable calls this too.
void OnScreenStick::letGo() {
    engine().input().setAxis(kHorizontal, 0);
    engine().input().setAxis(kVertical, 0);
}

void OnScreenStick::onDisable() { letGo(); }

namespace {

using eng::Handle;
using eng::SceneObject;

// --- Widgets ---------------------------------------------------------------------------------------

SceneObject& widget(eng::Engine& e, const std::string& name, SceneObject& parent, eng::Vec2 at = {}) {
    SceneObject& o = e.createObject(name, &parent.transform());
    // Every widget gets a rectangle, which is why the callers below can fetch a UiRect from a new
    // widget without checking for null.
    o.addComponent<eng::UiRect>().anchoredPosition = at;
    return o;
}

eng::UiText& text(eng::Engine& e, const std::string& name, SceneObject& parent, std::string shown, eng::Vec2 at = {}) {
    auto& t = widget(e, name, parent, at).addComponent<eng::UiText>();
    t.text = std::move(shown);
    return t;
}

// A picture tinted white at `alpha`.
eng::UiImage& image(eng::Engine& e, const std::string& name, SceneObject& parent, const char* sprite, float alpha) {
    auto& i = widget(e, name, parent).addComponent<eng::UiImage>();
    i.sprite = eng::makeTexture(sprite);
    // An alpha of 0 leaves the picture present but invisible. The hit marker, the damage overlay
    // and the fade start that way.
    i.color = {1, 1, 1, alpha};
    return i;
}

// Hands the object back so that a creation call can be wrapped in place. Children can still be
// added to it afterwards, and they stay out of sight with it.
SceneObject& hidden(SceneObject& o) {
    o.setActive(false);
    return o;
}

eng::Canvas& canvas(eng::Engine& e, const std::string& name, SceneObject& parent) {
    return widget(e, name, parent).addComponent<eng::Canvas>();
}

// A labelled button; bound to the level flow's `operation` when there is a flow.
eng::UiButton& button(eng::Engine& e, const std::string& name, SceneObject& parent, std::string label, eng::Vec2 at,
                      LevelManager* flow = nullptr, const char* operation = nullptr) {
    SceneObject& o = widget(e, name, parent, at);
    auto& b = o.addComponent<eng::UiButton>();
    // The operation is looked up by name, so a misspelt name is not caught by the compiler.
    // Without a flow the button is still made, but its click does nothing until a listener is
    // added.
    if (flow && operation) b.onClick.add(Handle<eng::Component>(flow), eng::Name(operation));
    text(e, "Text", o, std::move(label));
    return b;
}

// An on-screen control holding `input` (a button name) or `key`; a click taps it.
eng::UiButton& control(eng::Engine& e, const std::string& name, SceneObject& parent, std::string label, eng::Vec2 at,
                       const char* input, eng::Key key = eng::Key::None) {
    eng::UiButton& b = button(e, name, parent, std::move(label), at);
    auto& c = b.object().addComponent<OnScreenControl>();
    // A control given only a key keeps an empty button name, which hold skips.
    if (input) c.button = eng::Name(input);
    c.key = key;
    // The click sends "tap" to the control, whose answer table leads it to tap. The press and
    // release of a real hold don't go through this listener.
    b.onClick.add(Handle<eng::Component>(&c), kTap);
    return b;
}

// --- The displays --------------------------------------------------------------------------------------

void buildMain(eng::Engine& e, SceneObject& root, HUDManager& hud, Hud& out) {
    eng::Canvas& main = canvas(e, hud_parts::kHudMain, root);
    SceneObject& m = main.object();
    // The same canvas goes to the manager, which works with it, and to the Hud, through which
    // callers reach it. The chained assignments below do likewise.
    hud.HUD_Main = out.main = &main;
    hud.Health = out.health = &text(e, "Health", m, "100", {-550, 320});
    hud.Ammo = out.ammo = &text(e, "Ammo", m, "", {500, 300});
    hud.Round = out.round = &text(e, "Round", m, "", {0, 320});
    auto& progress = widget(e, "Wave Progress", m, {0, 290}).addComponent<eng::ProgressBar>();
    progress.setValue(0);
    out.waveProgress = &progress;
    hud.hitCross = out.hitCross = &image(e, "Hit Cross", m, "HitMarker", 0);

    // The scope's two pictures are children of a hidden root, so they appear together when that
    // root is switched on, although their own alpha is already 1.
    SceneObject& scope = hidden(widget(e, "Scope Root", m));
    hud.ScopeRoot = &scope;
    hud.BackScope = &image(e, "Back Scope", scope, "ScopeBack", 1);
    hud.ScopeCenter = &image(e, "Scope Center", scope, "ScopeCenter", 1);

    SceneObject& info = hidden(widget(e, "Weapon Info", m, {0, -150}));
    hud.WeaponInfo = info.getComponent<eng::UiRect>();
    hud.WeaponInfo_Text = &text(e, "Text", info, "");
    hud.UseKey = hidden(widget(e, "Use Key", m, {0, -200})).getComponent<eng::UiRect>();
    hud.WeaponName_First = &text(e, "Weapon Name First", m, "", {450, 250});
    hud.WeaponName_Second = &text(e, "Weapon Name Second", m, "", {450, 220});
    auto& slots = widget(e, "Slots", m, {450, 235}).addComponent<eng::ClipPlayer>();
    // The clips are registered under the names held in the manager's own fields, so the manager
    // can play them by those fields without a second copy of the names here.
    slots.addClip(eng::makeAnimation("SlotFirst", 0.25f), hud.AnimSlot1);
    slots.addClip(eng::makeAnimation("SlotSecond", 0.25f), hud.AnimSlot2);
    hud.Slots = &slots;
    hud.Climb = &text(e, "Climb", m, "", {0, -250});
    hud.SentryGunCount = &text(e, "Sentry Gun Count", m, "", {-450, 250});
    hud.GadgetList = &hidden(widget(e, "Gadget List", m, {-450, 200}));
    // The three lists sit inside the gadget list and are hidden themselves, so one of them shows
    // only when both it and the gadget list are active.
    hud.GrenadeList = &hidden(widget(e, "Grenade List", *hud.GadgetList));
    hud.StickyList = &hidden(widget(e, "Sticky List", *hud.GadgetList));
    hud.ClaymoreList = &hidden(widget(e, "Claymore List", *hud.GadgetList));
    for (const auto* list : {&hud.GrenadeList, &hud.StickyList, &hud.ClaymoreList})
        (*list)->addComponent<LoopScrollList>();
}

void buildVehicle(eng::Engine& e, SceneObject& root, HUDManager& hud, Hud& out) {
    eng::Canvas& vehicle = canvas(e, hud_parts::kHudVehicle, root);
    SceneObject& v = vehicle.object();
    hud.HUD_Vehicle = out.vehicle = &vehicle;
    hud.HealthVehicle = &text(e, "Health Vehicle", v, "", {-550, 320});
    hud.Fuel = &text(e, "Fuel", v, "", {500, 300});
    hud.KMH = &text(e, "KMH", v, "", {500, 260});
    hud.KMH_UI = &widget(e, "KMH Dial", v, {500, 200});
    // The vehicle display starts switched off, unlike the main and score displays, which are left
    // active.
    hidden(v);
}

void buildScore(eng::Engine& e, SceneObject& root, HUDManager& hud, Hud& out) {
    eng::Canvas& score = canvas(e, hud_parts::kHudScore, root);
    SceneObject& s = score.object();
    hud.HUD_ScoreManager = out.scoreCanvas = &score;
    hud.Score = out.scoreText = &text(e, "Score", s, "0", {550, 250});
    hud.Points = out.points = &text(e, "Points", s, "", {550, 210});
    // The text object stays active but transparent, so the gain animation's player, added to the
    // same object, is active as well.
    out.points->color.a = 0;
    auto& gain = out.points->object().addComponent<eng::ClipPlayer>();
    gain.addClip(eng::makeAnimation("AddPoint", 0.5f), hud.AddPointsAnim);
    hud.AddPoints = &gain;
}

void buildOverlay(eng::Engine& e, SceneObject& root, HUDManager& hud, Hud& out) {
    SceneObject& overlay = canvas(e, hud_parts::kOverlay, root).object();
    hud.DamageReciver = out.damage = &image(e, "Damage Receiver", overlay, "DamageOverlay", 0);
    hud.FadeTexture = out.fade = &image(e, "Fade Texture", overlay, "FadeBlack", 0);
}

// The developer console: its output and its two fields, under the display
// itself, so that it stays usable whichever display is shown.
void buildConsole(eng::Engine& e, SceneObject& root, HUDManager& hud) {
    SceneObject& console = widget(e, "Console", root, {-400, 0});
    hud.OutputText = &text(e, "Output Text", console, "", {0, 100});
    hud.Command_Input = &widget(e, "Command_Input", console, {0, -100}).addComponent<ConsoleInputSubmit>();
    hud.Value_Input = &widget(e, "Value_Input", console, {200, -100}).addComponent<ConsoleInputSubmit>();
    hud.variable = {"BulletSpeed", "Exit",    "Fantastic", "Fastest", "Ammo",   "MaxFPS",  "TimeScale", "Grenades",
                    "Claymore",    "Sticky",  "Cash",      "Suicide", "Help",   "Health",  "Clear"};
}

// --- The panels ------------------------------------------------------------------------------------------

SceneObject& panel(eng::Engine& e, const std::string& name, SceneObject& canvas, Hud& out) {
    // The order of the calls decides each panel's index in the list: pause 0, fail 1, complete 2,
    // controls 3, vehicle 4. The level flow takes this list over and picks panels by index, so a
    // new panel inserted between them would shift the later ones.
    SceneObject& p = hidden(widget(e, name, canvas));
    out.panels.emplace_back(&p);
    return p;
}

void buildControls(eng::Engine& e, SceneObject& controls, LevelManager* flow, Hud& out) {
    out.fire = &control(e, "Fire", controls, "射", {550, -280}, "Fire1");
    out.zoom = &control(e, "Zoom", controls, "瞄", {550, 0}, "Fire2");
    out.jump = &control(e, "Jump", controls, "跳", {550, -150}, "Jump");
    out.crouch = &control(e, "Crouch", controls, "蹲", {350, -280}, "Crouch");
    // Reload and grenade hold a key instead of a named button, so they pass no button name.
    out.reload = &control(e, "Reload", controls, "换弹", {350, -150}, nullptr, eng::Key::R);
    out.grenade = &control(e, "Grenade", controls, "雷", {450, -50}, nullptr, eng::Key::G);
    out.switchWeapon = &control(e, "Switch", controls, "换枪", {450, 100}, "Select Next Weapon");
    out.joystick = &widget(e, "Joystick", controls, {-500, -220}).addComponent<OnScreenStick>();
    SceneObject& steering = hidden(widget(e, "Steering", controls, {-500, -220}));
    text(e, "Text", steering, "方向");
    out.pause = &button(e, "Pause", controls, "暂停", {600, 320}, flow, "PauseButton");
    out.needToKill = &text(e, "Need To Kill", controls, "0", {-400, 320});
    // Everything above works without a level flow; what follows only hands the finished controls
    // over to it.
    if (!flow) return;
    flow->FireButton = &out.fire->object();
    flow->ZoomButton = &out.zoom->object();
    flow->JumpButton = &out.jump->object();
    flow->CrouchButton = &out.crouch->object();
    flow->GrenadeButton = &out.grenade->object();
    flow->JoystickButton = &out.joystick->object();
    flow->SteeringButton = &steering;
    flow->NeedToKill = out.needToKill;
}

void buildPanels(eng::Engine& e, LevelManager* flow, Hud& out) {
    SceneObject& root = e.createObject(hud_parts::kLevelCanvas);
    root.addComponent<eng::Canvas>();
    root.addComponent<CanvasScaler>().referenceResolution = {1280, 720};

    SceneObject& pause = panel(e, "Pause Panel", root, out);
    eng::UiText& paused = text(e, "Statement", pause, "游戏暂停", {0, 200});
    // Resume sends the same operation as the Pause button, so the flow itself has to tell pausing
    // from resuming.
    out.resume = &button(e, "Resume", pause, "继续游戏", {0, 50}, flow, "PauseButton");
    out.pauseRestart = &button(e, "Restart", pause, "重新开始", {0, -50}, flow, "RestartButton");
    out.pauseHome = &button(e, "Home", pause, "返回主页", {0, -150}, flow, "HomeButton");
    SceneObject& fail = panel(e, "Fail Panel", root, out);
    eng::UiText& failed = text(e, "Statement", fail, "任务失败", {0, 200});
    out.failRestart = &button(e, "Restart", fail, "重新开始", {0, 0}, flow, "RestartButton");
    out.failHome = &button(e, "Home", fail, "返回主页", {0, -100}, flow, "HomeButton");
    SceneObject& complete = panel(e, "Complete Panel", root, out);
    eng::UiText& completed = text(e, "Statement", complete, "任务完成", {0, 200});
    out.next = &button(e, "Next", complete, "下一关", {0, 0}, flow, "NextButton");
    out.completeHome = &button(e, "Home", complete, "返回主页", {0, -100}, flow, "HomeButton");
    // Shown from the start: without a level flow nothing else would show the controls.
    SceneObject& controls = panel(e, "Controls Panel", root, out);
    controls.setActive(true);
    buildControls(e, controls, flow, out);
    SceneObject& vehicle = panel(e, "Vehicle Panel", root, out);
    text(e, "Statement", vehicle, "驾驶中", {0, 300});
    // The mission text and the jump hint are made with widget, not panel, to keep them out of the
    // indexed list. The flow gets them through fields of their own.
    SceneObject& mission = hidden(widget(e, "Mission Panel", root, {0, 250}));
    out.missionText = &text(e, "Mission Text", mission, "");
    SceneObject& hint = hidden(widget(e, "Jump Hint", root));
    hint.addComponent<eng::UiImage>().sprite = eng::makeTexture("JumpHint");

    if (!flow) return;
    flow->PauseTextStatement = &paused;
    flow->FailTextStatement = &failed;
    flow->CompleteTextStatement = &completed;
    flow->MissionPanel = out.missionText;
    flow->Anim = &hint;
    // Must follow the last panel call, so that the flow receives the complete list.
    flow->m_LevelPanels = out.panels;
}

// --- Taking over the rig's parts ------------------------------------------------------------------------------

// The rig's crosshair goes onto the main display, its slash button among the controls.
void adoptRigDisplay(eng::Engine& e, SceneObject& player, HUDManager& hud, Hud& out) {
    // A player without this display is accepted: the manager's crosshair fields and the Hud's
    // slash button are then left as they were.
    eng::Transform* display = player.transform().find(weapon_parts::kWeaponDisplay);
    if (!display) return;
    if (eng::Transform* cross = display->find(weapon_parts::kCrosshair)) {
        cross->setParent(&hud.HUD_Main->transform(), false);
        if (auto* bars = cross->object().getComponent<CrosshairBars>()) {
            // The manager takes over the bars the rig already has, so both refer to the same
            // crosshair pieces.
            hud.RootCross = bars->RootCross;
            hud.CrossUp = bars->CrossUp;
            hud.CrossDown = bars->CrossDown;
            hud.CrossLeft = bars->CrossLeft;
            hud.CrossRight = bars->CrossRight;
        }
    }
    if (eng::Transform* slash = display->find(weapon_parts::kSlashButton)) {
        // Needs the controls panel to be in the list already, so the panels must be built before
        // the player is connected.
        slash->setParent(&out.panels[LevelManager::kControlsPanel]->transform(), false);
        slash->setLocalPosition({450, -250, 0});
        out.slash = slash->object().getComponent<eng::UiButton>();
    }
    // Destroying the display takes its remaining children with it, so this has to wait until the
    // crosshair and the slash button have been moved out.
    e.destroy(display->object());
}

void connectPlayer(eng::Engine& e, SceneObject& player, HUDManager& hud, ManagerScore& score, Hud& out) {
    adoptRigDisplay(e, player, hud, out);
    for (MouseLookNew* look : player.getComponentsInChildren<MouseLookNew>(true)) look->HUD = &hud;
    // A score manager the inventory already has is left in place.
    if (auto* inventory = player.getComponentInChildren<WeaponsPlayer>(true); inventory && !inventory->scoreManager)
        inventory->scoreManager = &score;
}

}  // namespace

// The flow, the player and the spawner are each optional, and only the wiring for those present is
// done. The steps depend on one another: connecting the player needs the main display and the
// panels, and the flow's melee button needs the slash button found on the player.
Hud addHud(eng::Engine& e, const HudSettings& settings) {
    eng::Engine::BuildScope scope(e);
    Hud out;
    // Before the display, so that in each frame the display shows what the keeper has just counted.
    auto& score = e.spawn(makeScoreManagerTemplate()).requireComponent<ManagerScore>();
    out.score = &score;
    SceneObject& root = e.createObject(hud_parts::kHudManager);
    auto& hud = root.addComponent<HUDManager>();
    out.manager = &hud;
    buildMain(e, root, hud, out);
    buildVehicle(e, root, hud, out);
    buildScore(e, root, hud, out);
    buildOverlay(e, root, hud, out);
    buildConsole(e, root, hud);

    LevelManager* flow = settings.flow.get();
    buildPanels(e, flow, out);
    if (flow) {
        flow->PlayerHealth = out.health;
        flow->AmmoTextother = &out.ammo->object();
    }
    if (SceneObject* player = settings.player.get()) connectPlayer(e, *player, hud, score, out);
    // Runs after the player is connected, since out.slash is filled only there. Both flow fields
    // are given the same button object.
    if (flow && out.slash) flow->MeleeButton = flow->ZhanJibtn = &out.slash->object();
    if (EnemyCreator* spawner = settings.spawner.get()) {
        // The spawner gets the round text and progress bar made for the main display, so the round
        // text is shared with the display manager.
        spawner->wave_txt = out.round;
        spawner->pbar = out.waveProgress;
    }
    return out;
}

}  // namespace content
