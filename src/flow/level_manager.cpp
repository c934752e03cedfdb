/*
 * Runs a level from its start to its outcome by moving the current Levels entry through its flags.
 * onCreate picks the entry from the store and onFirstFrame queues ActivateLevelObjects, which
 * places the player and sets up the start. Messages from elsewhere arrive through the answers
 * table and set flags or count kills; onFrame reads these, refreshes the texts and fires each
 * mission statement once. When the four flags of the entry are set, onFrame adds the component
 * that reloads the level. The outcome, pause and menu buttons share m_CurrentPanel and the
 * engine's time scale.
 */
#include "flow/level_manager.h"

#include <limits>

#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "flow/canvas_scaler.h"
#include "flow/off_screen_indicator.h"
#include "flow/reload_current_level_new.h"
#include "host/ad_controller.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"
#include "player/skill_manager.h"

namespace {
// Message names bound in answers(). A sender has to use the same string, spelling included, to
// reach the method.
const eng::Name kPlayerCompletedLevel{"PlayerCompletedLevel"};
const eng::Name kPlayerIsKilled{"PlayerIsKilled"};
const eng::Name kPlayerFaildLevel{"PlayerFaildLevel"};
const eng::Name kPlayerParashotOpen{"PlayerParashotOpen"};
const eng::Name kOffHelp{"OffHelp"};
const eng::Name kPlayerInCar{"PlayerInCar"};
const eng::Name kPlayerInHeli{"PlayerInHeli"};
const eng::Name kPlayerKilledEnemies{"PlayerKilledEnemies"};
const eng::Name kPlayerKilledAnEnemy{"PlayerKilledAnEnemy"};
const eng::Name kCarControls{"CarControls"};
const eng::Name kNormalControls{"NormalControls"};
const eng::Name kPauseButton{"PauseButton"};
const eng::Name kRestartButton{"RestartButton"};
const eng::Name kHomeButton{"HomeButton"};
const eng::Name kNextButton{"NextButton"};
const eng::Name kActivateSpecificPanel{"ActivateSpecificPanel"};

// Keys of values kept in the store. Changing a string abandons what was saved under the old one.
constexpr const char* kSelectedLevel = "SelectedLevel";
constexpr const char* kLevelUnlocked = "LevelUnlocked";
constexpr const char* kTotalGold = "TotalGold";
constexpr const char* kSurLock = "SurLock";
constexpr int kCompletionGold = 2;
// Delays in seconds. A level without FlyAnimation queues its statement at 0.3 + 2 = 2.3 s after
// the first frame, and the box is hidden 2 s after it appears.
constexpr float kLevelObjectsDelay = 0.3f;
constexpr float kMissionDelay = 2;
constexpr float kMissionShown = 2;

// The first three are messages this object sends itself through callLater; the last is the tag the
// camera is looked up by.
const eng::Name kActivateLevelObjects{"ActivateLevelObjects"}, kMissionStatement{"MissionStatement"},
    kWaitedEffect{"waitedeffect"}, kMainCameraTag{"MainCamera"};

// The health in whole percent; a player without a maximum reads 0.
int healthPercent(const HealthControllerPlayer& h) {
    // Written as a negated compare so that a NaN maximum also gives 0, as well as zero and
    // negative ones.
    if (!(h.maximumHitPoints > 0)) return 0;
    // The fraction is cut, not rounded: 2 of 3 hit points give 66.67 and show as 66.
    const double percent = static_cast<double>(h.hitPoints) / h.maximumHitPoints * 100.0;
    // Casting a double outside the range of int is undefined, so both ends are caught before the
    // cast; this test also turns NaN into 0.
    if (!(percent > std::numeric_limits<int>::min())) return 0;
    if (percent >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(percent);
}

}  // namespace

// Delayed calls come through this table too: without the entries for ActivateLevelObjects,
// MissionStatement and waitedeffect, the callLater calls would have no method to reach.
void LevelManager::answers(eng::AnswerTable& t) {
    t.on<&LevelManager::PlayerCompletedLevel>(kPlayerCompletedLevel);
    t.on<&LevelManager::PlayerIsKilled>(kPlayerIsKilled);
    t.on<&LevelManager::PlayerFaildLevel>(kPlayerFaildLevel);
    t.on<&LevelManager::PlayerParashotOpen>(kPlayerParashotOpen);
    t.on<&LevelManager::OffHelp>(kOffHelp);
    t.on<&LevelManager::PlayerInCar>(kPlayerInCar);
    t.on<&LevelManager::PlayerInHeli>(kPlayerInHeli);
    t.on<&LevelManager::PlayerKilledEnemies>(kPlayerKilledEnemies);
    t.on<&LevelManager::PlayerKilledAnEnemy>(kPlayerKilledAnEnemy);
    t.on<&LevelManager::CarControls>(kCarControls);
    t.on<&LevelManager::NormalControls>(kNormalControls);
    t.on<&LevelManager::PauseButton>(kPauseButton);
    t.on<&LevelManager::RestartButton>(kRestartButton);
    t.on<&LevelManager::HomeButton>(kHomeButton);
    t.on<&LevelManager::NextButton>(kNextButton);
    t.on<&LevelManager::ActivateSpecificPanel>(kActivateSpecificPanel);
    t.on<&LevelManager::ActivateLevelObjects>(kActivateLevelObjects);
    t.on<&LevelManager::MissionStatement>(kMissionStatement);
    t.on<&LevelManager::waitedeffect>(kWaitedEffect);
}

// Null when the stored selection has no entry, so callers test the result. The pointer leads into
// m_levels and must not be kept across a change of that vector.
Levels* LevelManager::currentLevel() {
    if (m_CurrentLevel < 0 || static_cast<std::size_t>(m_CurrentLevel) >= m_levels.size()) return nullptr;
    return &m_levels[static_cast<std::size_t>(m_CurrentLevel)];
}

// --- Hooks -------------------------------------------------------------------------------

void LevelManager::onCreate() {
    // The first manager created keeps the instance; a later one leaves it alone while it is still
    // set.
    if (!m_instance) m_instance = this;
    m_CurrentLevel = engine().store().getInt(kSelectedLevel);
    // Needs m_CurrentLevel from the line above, since it marks the parachute flag on that entry.
    // MissionStatement therefore starts from the car stage unless the flag is cleared again.
    PlayerParashotOpen();
    const bool waveLevel = m_CurrentLevel == kWaveLevel;
    setActive(Target, !waveLevel);
    // Env is only ever switched off here; on other levels it keeps the state the scene gave it.
    if (waveLevel) setActive(Env, false);
    setActive(BuCe, waveLevel);
    if (skiManager) skiManager->toEnable = waveLevel;
}

void LevelManager::onFirstFrame() {
    ActivateSpecificPanel(kControlsPanel);
    m_EnemiesKilled = 0;
    fixResolution();
    // The rest of the start waits for this delay; until then the player stands where the scene put
    // it.
    callLater(kActivateLevelObjects, kLevelObjectsDelay);
}

// Looks the components up only when m_Player points to another object, which spares onFrame a
// search per frame. A component added later to the same player is not noticed.
void LevelManager::refreshPlayerParts() {
    if (m_Player == partsOf_) return;
    partsOf_ = m_Player;
    eng::SceneObject* player = partsOf_.get();
    playerHealth_ = player ? player->getComponent<HealthControllerPlayer>() : nullptr;
    playerMotor_ = player ? player->getComponent<PlayerController>() : nullptr;
}

// Handles two aspects only, 16:9 and 4:3; with another aspect, or no tagged camera, the screen and
// the scaler stay as they are.
void LevelManager::fixResolution() {
    eng::SceneObject* view = engine().findWithTag(kMainCameraTag);
    eng::Camera* camera = view ? view->getComponent<eng::Camera>() : nullptr;
    if (!camera) return;
    auto apply = [this](int width, int height) {
        eng::Screen& screen = engine().screen();
        screen.width = width;
        screen.height = height;
        screen.fullscreen = true;
        // The canvas is reached as the parent of the pause panel, and its scaler gets the new size
        // so that the layout matches the resolution.
        if (m_LevelPanels.empty() || !m_LevelPanels[kPausePanel]) return;
        eng::Transform* canvas = m_LevelPanels[kPausePanel]->transform().parent();
        if (auto* scaler = canvas ? canvas->object().getComponent<CanvasScaler>() : nullptr)
            scaler->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
    };
    // Exact single-precision compares, as the phone's aspects come out.
    if (camera->aspect() == 16.f / 9.f) apply(1152, 648);
    // Cannot follow a successful first case: 1152 / 648 is still 16:9, so the aspect does not
    // become 4:3 in between.
    if (camera->aspect() == 4.f / 3.f) apply(800, 600);
}

void LevelManager::onFrame() {
    time += engine().time().deltaTime;
    refreshPlayerParts();
    if (HealthControllerPlayer* health = playerHealth_.get()) health_.show(PlayerHealth, healthPercent(*health));
    Levels* level = currentLevel();
    // Shows the kills still wanted: 10 wanted and 3 made give 7.
    if (level) need_.show(NeedToKill, level->EnemyKills - m_EnemiesKilled);
    // Without a motor the last known value stays.
    if (PlayerController* motor = playerMotor_.get()) m_OnGround = motor->grounded;
    // Stands before the test for a level, so pausing works even when the selection has no entry.
    if (engine().input().keyUp(eng::Key::Escape)) PauseButton();
    if (!level) return;
    // First touch of the ground before the car stage. On a FlyAnimation level this brings up the
    // first statement, as ActivateLevelObjects queues none there.
    if (m_OnGround && !level->GetinCar && !once1) {
        MissionStatement();
        once1 = true;
    }
    // In the car with kills still to make. When the last kill itself sets GetinCar, the counts are
    // equal and this step is passed over.
    if (level->GetinCar && level->EnemyKills > m_EnemiesKilled && !once2) {
        MissionStatement();
        once2 = true;
    }
    // With 5 kills wanted, the fifth sets GoCity in PlayerKilledAnEnemy and this step then shows
    // the helicopter statement, provided GetHeli is not yet set.
    if (level->GoCity && level->EnemyKills == m_EnemiesKilled && !once3) {
        once3 = true;
        MissionStatement();
    }
    // `once` keeps the reload component from being added again on each following frame, as the
    // flags stay set.
    if (level->GoCity && level->GetinCar && level->Parashot && level->GetHeli && !once) {
        m_Completed = true;
        object().addComponent<ReloadCurrentLevelNew>();
        once = true;
    }
}

// --- Level start -----------------------------------------------------------------------------

void LevelManager::ActivateLevelObjects() {
    // Without an entry nothing is placed and no statement is queued.
    Levels* level = currentLevel();
    if (!level) return;
    setActive(level->EnemyObj, true);
    if (m_Player && level->PlayerPos) m_Player->transform().setPosition(level->PlayerPos->transform().position());
    eng::SceneObject* view = engine().findWithTag(kMainCameraTag);
    eng::Camera* camera = view ? view->getComponent<eng::Camera>() : nullptr;
    // This call can come before the frame's own refresh, so the motor is looked up again in case
    // m_Player has changed.
    refreshPlayerParts();
    PlayerController* motor = playerMotor_.get();
    // A start from the air: a long view, weak gravity for a slow fall, and the drop location moved
    // to this level's spot. Other levels get a short view and stronger gravity, and lose the drop
    // location for good.
    if (level->FlyAnimation) {
        if (camera) camera->farClip = 700;
        if (motor) motor->gravity = 5;
        if (m_Droplocation && level->DropPos)
            m_Droplocation->transform().setPosition(level->DropPos->transform().position());
    } else {
        if (camera) camera->farClip = 150;
        if (motor) motor->gravity = 20;
        if (m_Droplocation) engine().destroy(*m_Droplocation);
        callLater(kMissionStatement, kMissionDelay);
    }
    // Runs after EnemyObj has been switched on. The wave level builds no targets.
    if (m_CurrentLevel != kWaveLevel && OffScree) OffScree->BuildTargets();
}

// The statement is chosen by the first flag not yet set, in the order Parashot, GetinCar, GoCity,
// GetHeli. With Parashot and GetinCar set and GoCity not, statement 2 is shown. With all four set
// the box still opens, with its old text.
void LevelManager::MissionStatement() {
    if (m_CurrentLevel == kWaveLevel) return;
    Levels* level = currentLevel();
    if (!level) return;
    // MissionPanel is the text itself; the box around it is its parent, and that is what gets
    // shown and hidden.
    eng::Transform* panel = MissionPanel ? MissionPanel->transform().parent() : nullptr;
    if (panel) panel->object().setActive(true);
    callLater(kWaitedEffect, kMissionShown);
    auto say = [&](std::size_t statement) {
        // A level with fewer statements keeps the previous text rather than reading past the end.
        if (MissionPanel && statement < level->MissionStatements.size())
            MissionPanel->text = level->MissionStatements[statement];
    };
    if (!level->Parashot) {
        say(0);
        if (Anim && JumpButton) {
            // The hint is moved under the jump button and its offset zeroed, so it follows the
            // button's place on screen. OffHelp hides it.
            Anim->transform().setParent(&JumpButton->transform(), false);
            if (auto* rect = Anim->getComponent<eng::UiRect>()) rect->anchoredPosition = {0, 0};
            Anim->setActive(true);
        }
        setActive(m_HeliObj, false);
    } else if (!level->GetinCar) {
        say(1);
    } else if (!level->GoCity) {
        say(2);
    } else if (!level->GetHeli) {
        say(3);
        // The helicopter appears only at this stage, once the other three flags are set, and the
        // off-screen targets are cleared with it.
        setActive(m_HeliObj, true);
        engine().log("hahah");
        if (OffScree) OffScree->ClearTargets();
    }
}

void LevelManager::waitedeffect() {
    eng::Transform* panel = MissionPanel ? MissionPanel->transform().parent() : nullptr;
    if (panel) panel->object().setActive(false);
}

// --- Objectives ---------------------------------------------------------------------------------

void LevelManager::PlayerParashotOpen() {
    if (Levels* level = currentLevel()) level->Parashot = true;
}

void LevelManager::OffHelp() { setActive(Anim, false); }

void LevelManager::PlayerInCar() {
    engine().log("进车了");
    if (Levels* level = currentLevel()) level->GetinCar = true;
}

void LevelManager::PlayerInHeli() {
    if (Levels* level = currentLevel()) level->GetHeli = true;
}

// Sets GoCity without touching the kill count, so the statement for it in onFrame still waits
// until the count equals EnemyKills.
void LevelManager::PlayerKilledEnemies() {
    if (Levels* level = currentLevel()) level->GoCity = true;
}

void LevelManager::PlayerKilledAnEnemy() {
    ++m_EnemiesKilled;
    Levels* level = currentLevel();
    // Compared after counting and for equality, so it fires on the one kill that reaches the goal.
    // GetinCar is set as well, which lets a level be finished without the car.
    if (level && m_EnemiesKilled == level->EnemyKills) {
        level->GoCity = true;
        level->GetinCar = true;
    }
}

// --- Outcome -------------------------------------------------------------------------------------

void LevelManager::PlayerFaildLevel() {
    engine().log("失败");
    m_Failed = true;
    ActivateSpecificPanel(kFailPanel);
    ADController::of(engine()).OnPanelCha();
}

void LevelManager::PlayerIsKilled() { PlayerFaildLevel(); }

// Saves progress, then shows the complete panel. SurLock is written for the wave level too; the
// unlock and the gold are not.
void LevelManager::PlayerCompletedLevel() {
    m_Completed = false;
    eng::Store& store = engine().store();
    store.setInt(kSurLock, 1);
    const int selected = store.getInt(kSelectedLevel);
    // Pays only for the newest level: with 3 unlocked, finishing level 3 unlocks 4 and adds 2
    // gold, while replaying level 1 changes nothing.
    if (selected != kWaveLevel && store.getInt(kLevelUnlocked) <= selected) {
        store.setInt(kLevelUnlocked, selected + 1);
        // The saturating sum stops at the limit of int instead of wrapping to a negative total.
        store.setInt(kTotalGold, eng::addSaturating(store.getInt(kTotalGold), kCompletionGold));
    }
    ActivateSpecificPanel(kCompletePanel);
    setActive(BuCe, false);
    ADController::of(engine()).OnPanelCha();
}

// --- Panels and controls ---------------------------------------------------------------------------

void LevelManager::showPanel(int i, bool shown) {
    // An index outside the list is ignored, so callers need not check whether the scene has that
    // many panels.
    if (i < 0 || static_cast<std::size_t>(i) >= m_LevelPanels.size()) return;
    setActive(m_LevelPanels[static_cast<std::size_t>(i)], shown);
}

void LevelManager::ActivateSpecificPanel(int i) {
    // Hiding comes first, so that asking for the panel already current leaves it shown.
    showPanel(m_CurrentPanel, false);
    m_CurrentPanel = i;
    showPanel(i, true);
}

void LevelManager::PauseButton() {
    m_Paused = !m_Paused;
    if (m_Paused) {
        engine().time().timeScale = 0;
        ActivateSpecificPanel(kPausePanel);
        // The extra panel can be on screen without being m_CurrentPanel, because resuming may show
        // it beside the controls. ActivateSpecificPanel would then miss it, so it is hidden by
        // hand.
        if (static_cast<std::size_t>(kExtraPanel) < m_LevelPanels.size() && m_LevelPanels[kExtraPanel] &&
            m_LevelPanels[kExtraPanel]->activeSelf())
            showPanel(kExtraPanel, false);
        engine().log("暂停");
        ADController::of(engine()).OnPanelCha();
    } else {
        engine().time().timeScale = 1;
        // When the player object is switched off, resuming brings back the extra panel along with
        // the controls.
        const bool playerActive = m_Player && m_Player->activeSelf();
        ActivateSpecificPanel(kControlsPanel);
        if (!playerActive) showPanel(kExtraPanel, true);
    }
}

// The steering button is shown exactly when the on-foot controls are hidden.
void LevelManager::setControls(bool foot) {
    setActive(SteeringButton, !foot);
    for (auto* control : {&JumpButton, &GrenadeButton, &MeleeButton, &FireButton, &CrouchButton, &JoystickButton,
                          &AmmoTextother, &ZoomButton})
        setActive(*control, foot);
}

void LevelManager::CarControls() {
    // Only the record of the current panel changes here; no panel is shown or hidden. The next
    // ActivateSpecificPanel call will hide the one recorded.
    m_CurrentPanel = kExtraPanel;
    setControls(false);
}

void LevelManager::NormalControls() {
    m_CurrentPanel = kControlsPanel;
    setControls(true);
}

void LevelManager::RestartButton() {
    // Pausing leaves the engine's time scale at 0, so it is restored before the load; otherwise
    // the new scene could start frozen.
    engine().time().timeScale = 1;
    engine().loadScene(0);
}

void LevelManager::HomeButton() { RestartButton(); }

void LevelManager::NextButton() {
    engine().time().timeScale = 1;
    eng::Store& store = engine().store();
    // The choice passes to the next scene through the store, where onCreate reads it: selected 2
    // becomes 3.
    store.setInt(kSelectedLevel, store.getInt(kSelectedLevel) + 1);
    engine().loadScene(0);
}

// The strings name the members in the field data and have to stay when a member is renamed.
// m_CurrentLevel is not listed, since onCreate takes it from the store.
void LevelManager::fields(eng::FieldTable& t) {
    t.field<&LevelManager::Env>("Env");
    t.field<&LevelManager::BuCe>("BuCe");
    t.field<&LevelManager::Target>("Target");
    t.field<&LevelManager::skiManager>("skiManager");
    t.field<&LevelManager::m_levels>("m_levels");
    t.field<&LevelManager::m_Player>("m_Player");
    t.field<&LevelManager::m_HeliObj>("m_HeliObj");
    t.field<&LevelManager::m_Droplocation>("m_Droplocation");
    t.field<&LevelManager::m_LevelPanels>("m_LevelPanels");
    t.field<&LevelManager::m_Paused>("m_Paused");
    t.field<&LevelManager::m_Failed>("m_Failed");
    t.field<&LevelManager::m_Completed>("m_Completed");
    t.field<&LevelManager::m_OnGround>("m_OnGround");
    t.field<&LevelManager::m_EnemiesKilled>("m_EnemiesKilled");
    t.field<&LevelManager::Anim>("Anim");
    t.field<&LevelManager::JumpButton>("JumpButton");
    t.field<&LevelManager::GrenadeButton>("GrenadeButton");
    t.field<&LevelManager::MeleeButton>("MeleeButton");
    t.field<&LevelManager::FireButton>("FireButton");
    t.field<&LevelManager::ZoomButton>("ZoomButton");
    t.field<&LevelManager::CrouchButton>("CrouchButton");
    t.field<&LevelManager::JoystickButton>("JoystickButton");
    t.field<&LevelManager::AmmoTextother>("AmmoTextother");
    t.field<&LevelManager::SteeringButton>("SteeringButton");
    t.field<&LevelManager::OffScree>("OffScree");
    t.field<&LevelManager::MissionPanel>("MissionPanel");
    t.field<&LevelManager::movPath>("movPath");
    t.field<&LevelManager::PauseTextStatement>("PauseTextStatement");
    t.field<&LevelManager::FailTextStatement>("FailTextStatement");
    t.field<&LevelManager::CompleteTextStatement>("CompleteTextStatement");
    t.field<&LevelManager::ZhanJibtn>("ZhanJibtn");
    t.field<&LevelManager::gg>("gg");
    t.field<&LevelManager::PlayerHealth>("PlayerHealth");
    t.field<&LevelManager::NeedToKill>("NeedToKill");
    t.field<&LevelManager::once>("once");
    t.field<&LevelManager::once1>("once1");
    t.field<&LevelManager::once2>("once2");
    t.field<&LevelManager::once3>("once3");
    t.field<&LevelManager::time>("time");
}

// The progress flags are fields as well, so a level's data can start it with stages already done.
void Levels::fields(eng::FieldTable& t) {
    t.field<&Levels::Parashot>("Parashot");
    t.field<&Levels::GetinCar>("GetinCar");
    t.field<&Levels::GoCity>("GoCity");
    t.field<&Levels::GetHeli>("GetHeli");
    t.field<&Levels::EnemyKills>("EnemyKills").atLeast(0).unit("kills").about("kills the level wants");
    t.field<&Levels::EnemyObj>("EnemyObj");
    t.field<&Levels::MissionStatements>("MissionStatements");
    t.field<&Levels::FlyAnimation>("FlyAnimation");
    t.field<&Levels::PlayerPos>("PlayerPos");
    t.field<&Levels::DropPos>("DropPos");
}
