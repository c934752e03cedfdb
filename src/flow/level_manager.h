// The level flow of the game scene: which level is played, its objects,
// the player's start, the objectives with their mission texts, the kill
// count, pause and resume, and the failure and completion panels with the
// completion reward in the store.
//
// Every level lives in the one game scene; the level flow switches on the
// objects of the one the menu stored under "SelectedLevel". Level 9 is the
// wave level: its objects (`BuCe`) are the wave spawner and the skill
// selection, its mission texts stay hidden and its boss completes it (through
// `m_instance`).
//
// Objectives, met in any order: 1 the parachute opened (met at creation),
// 2 in a vehicle or the kill target reached, 3 the kill target reached,
// 4 in the helicopter. The mission text always shows the first one not met.
// All four met: completion is pending and the end-of-level fade is added to
// this object, which reports failure and completion in the same frame; the
// completion panel then replaces the failure panel.
//
// Store keys (integers): "SelectedLevel" (read at creation and completion;
// `NextButton` adds 1), "LevelUnlocked" and "TotalGold" (a first completion
// of a campaign level unlocks the next and pays 2 gold), "SurLock" (1 at
// every completion).
//
// A level number without a record in `m_levels` has no objectives: the
// steps that need its record are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/number_text.h"

namespace eng {
class SceneObject;
class UiText;
}  // namespace eng
class HealthControllerPlayer;
class OffScreenIndicator;
class PlayerController;
class SkillManager;

// One level's objectives and placement, indexed by level number.
struct Levels {
    static void fields(eng::FieldTable& t);
    // Objectives 1 to 4: parachute opened, in a vehicle, reached the city, in the helicopter.
    bool Parashot = false;
    bool GetinCar = false;
    bool GoCity = false;
    bool GetHeli = false;
    // Kills the level asks for.
    std::int32_t EnemyKills = 0;
    // Root of the level's enemies, activated when the level starts.
    eng::Handle<eng::SceneObject> EnemyObj;
    // Mission texts by objective: entry 0 for objective 1 … 3 for objective 4.
    std::vector<std::string> MissionStatements;
    // The level starts with a drop from the air.
    bool FlyAnimation = false;
    // Where the player starts; where the drop marker goes.
    eng::Handle<eng::SceneObject> PlayerPos;
    eng::Handle<eng::SceneObject> DropPos;
};

class LevelManager : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Level number of the wave level.
    static constexpr int kWaveLevel = 9;
    // Indices of `m_LevelPanels`.
    static constexpr int kPausePanel = 0, kFailPanel = 1, kCompletePanel = 2, kControlsPanel = 3, kExtraPanel = 4;

    // --- Editor fields and state, in the designer's order ----------------------
    // The campaign environment; hidden in level 9.
    eng::Handle<eng::SceneObject> Env;
    // The wave level's objects; shown only in level 9, hidden at completion.
    eng::Handle<eng::SceneObject> BuCe;
    // The campaign targets; hidden in level 9.
    eng::Handle<eng::SceneObject> Target;
    eng::Handle<SkillManager> skiManager;
    // The scene's level flow: the first one created wins.
    static inline eng::Handle<LevelManager> m_instance;
    std::vector<Levels> m_levels;
    static inline std::int32_t m_CurrentLevel = 0;
    // Index of the shown panel in `m_LevelPanels`.
    static inline std::int32_t m_CurrentPanel = 0;
    // Carries HealthControllerPlayer and PlayerController.
    eng::Handle<eng::SceneObject> m_Player;
    eng::Handle<eng::SceneObject> m_HeliObj;
    eng::Handle<eng::SceneObject> m_Droplocation;
    // 0 pause, 1 failure, 2 completion, 3 controls, 4 shown again on resume
    // while the player object is inactive.
    std::vector<eng::Handle<eng::SceneObject>> m_LevelPanels;
    bool m_Paused = false;
    bool m_Failed = false;
    // Completion pending: the fade will report it.
    bool m_Completed = false;
    bool m_OnGround = false;
    std::int32_t m_EnemiesKilled = 0;
    // A hint animation placed on the jump button (a UiRect).
    eng::Handle<eng::SceneObject> Anim;
    // On-screen controls.
    eng::Handle<eng::SceneObject> JumpButton, GrenadeButton, MeleeButton, FireButton, ZoomButton, CrouchButton,
        JoystickButton, AmmoTextother, SteeringButton;
    eng::Handle<OffScreenIndicator> OffScree;
    // The mission text; its parent is the mission panel.
    eng::Handle<eng::UiText> MissionPanel;
    // Not read.
    std::string movPath;
    eng::Handle<eng::UiText> PauseTextStatement, FailTextStatement, CompleteTextStatement;
    eng::Handle<eng::SceneObject> ZhanJibtn, gg;
    // Player health in percent; kills still needed.
    eng::Handle<eng::UiText> PlayerHealth;
    eng::Handle<eng::UiText> NeedToKill;
    // One-shot guards of the mission steps.
    bool once = false, once1 = false, once2 = false, once3 = false;
    // Seconds since the level started.
    float time = 0;

    // --- Called by other behaviours ------------------------------------------
    // The boss 2 s after its death, and the end-of-level fade: clears the
    // pending completion, pays the reward, shows the completion panel.
    void PlayerCompletedLevel();
    // The fade after the player's death; the same as PlayerFaildLevel.
    void PlayerIsKilled();
    // Logs "失败", shows the failure panel, asks for the panel interstitial.
    void PlayerFaildLevel();
    // Objective 1 (the parachute's first frame, and creation).
    void PlayerParashotOpen();
    // Hides the jump hint (the parachute's first frame).
    void OffHelp();
    // Logs "进车了"; objective 2.
    void PlayerInCar();
    // Objective 4.
    void PlayerInHeli();
    // Objective 3.
    void PlayerKilledEnemies();
    // One enemy down; the kill target meets objectives 3 and 2.
    void PlayerKilledAnEnemy();
    // The vehicle controls (steering) and back to the foot controls.
    void CarControls();
    void NormalControls();

    // --- Bound to buttons ----------------------------------------------------------
    // Toggles the pause: time scale, panels, "暂停" and the panel interstitial.
    void PauseButton();
    // Both leave for the main menu.
    void RestartButton();
    void HomeButton();
    // The next level is selected, then the main menu.
    void NextButton();

    // --- Steps -------------------------------------------------------------------------
    // Hides the shown panel and shows panel `i`.
    void ActivateSpecificPanel(int i);
    // 0.3 s after the first frame: the level's enemies, the player's start,
    // the drop or the first mission text, the off-screen targets.
    void ActivateLevelObjects();
    // Shows the mission panel for 2 s with the text of the first objective not met.
    void MissionStatement();
    // Hides the mission panel again.
    void waitedeffect();

    // The record of the level being played; null when it has none.
    Levels* currentLevel();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    void showPanel(int i, bool shown);
    void setControls(bool foot);
    void fixResolution();
    // The health and the motor of `m_Player`, looked up again when it changes.
    void refreshPlayerParts();

    NumberText health_, need_;
    eng::Handle<eng::SceneObject> partsOf_;
    eng::Handle<HealthControllerPlayer> playerHealth_;
    eng::Handle<PlayerController> playerMotor_;
};
