// The two scenes of the build and the levels they share:
//
//   build index 0  "MainMenu"  the main menu (menu_scene.h)
//   build index 1  "Game"      every level (game_scene.h)
//
// Level numbers 0 to 8 are the campaign, 9 the wave level. The menu shows
// each level's title and briefing, the game scene its mission texts and
// kill target.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace content {

inline constexpr int kMenuScene = 0;
inline constexpr int kGameScene = 1;
inline constexpr int kCampaignLevels = 9;
inline constexpr int kWaveLevelNumber = 9;

struct LevelInfo {
    // The mission title on the level button.
    std::string title;
    // The briefing as typed in the editor: "\\n" (backslash, n) breaks a line.
    std::string briefing;
    // By objective: parachute, vehicle, the city (kills), the helicopter.
    std::array<std::string, 4> statements;
    int enemyKills = 0;
    // Enemies placed, at least `enemyKills`.
    int enemies = 0;
};

// Every level by number, 0 to 9; the wave level has no mission texts.
const std::vector<LevelInfo>& levelInfos();

// Registers both scenes with the engine.
void registerGameScenes(eng::Engine& engine);

}  // namespace content
