// The game scene (build index 1) as a level designer builds it; every
// level lives here and the level flow switches on the chosen one:
//
//   LevelManager           the level flow, one Levels record per level number
//   Campaign Environment   (Env) the ground, the town's buildings and cover
//   Campaign Targets       (Target) per campaign level: "Level <n> Start"
//   │                      and "Level <n> Drop" points, and "Level <n>
//   │                      Enemies", kept inactive until the level starts
//   Wave Level             (BuCe) the wave level's arena, spawner, boss,
//   │                      card panel and wave display (wave_level.h)
//   Wave Start             where the player starts in the wave level
//   PlayerController       the armed player with the skill selection
//   Drop Location          the drop marker, removed in a level without a drop
//   Off Screen Indicator   points at the campaign enemies
//   HUDManager, ScoreManager, Level Canvas
//                          the display, the score keeper and the level's
//                          panels and controls (hud_content.h)
//
// Campaign enemies stand in for the soldier AI package: figures with the
// campaign enemies' health that report their death to the level flow once.
// The parachute, the vehicles and the helicopter of the campaign come later.
#pragma once

#include <vector>

#include "content/hud_content.h"
#include "content/wave_level.h"
#include "engine/handle.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
class LevelManager;

namespace content {

namespace game_parts {
inline constexpr const char* kLevelManager = "LevelManager";
inline constexpr const char* kEnvironment = "Campaign Environment";
inline constexpr const char* kTargets = "Campaign Targets";
inline constexpr const char* kWaveLevel = "Wave Level";
inline constexpr const char* kCampaignEnemy = "Soldier";
}  // namespace game_parts

struct GameSceneSettings {
    WaveLevelSettings wave;
};

// What the built scene is made of, for the program and the tests to read and tap.
struct GameScene {
    eng::Handle<LevelManager> flow;
    WaveLevel wave;
    eng::Handle<eng::SceneObject> environment, targets, waveObjects;
    // By level number, 0 to 8.
    std::vector<eng::Handle<eng::SceneObject>> campaignEnemies;
    // The display with the level's panels, controls and texts.
    Hud hud;
};

GameScene buildGameScene(eng::Engine& e, const GameSceneSettings& settings = {});

}  // namespace content
