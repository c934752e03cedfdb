// What the program knows of the content's scenes and menus by number.
#pragma once

#include "flow/level_manager.h"

namespace app {

// Build indices of the content's scenes.
inline constexpr int kMenuScene = 0, kGameScene = 1;
// The level flow numbers the levels 0 to 9: the campaign's 0 to 8, then the wave level.
inline constexpr int kLevels = LevelManager::kWaveLevel + 1;
inline constexpr int kCampaignLevels = LevelManager::kWaveLevel;
// The gun shop's guns, by the menu's shop number.
inline constexpr int kShopGuns = 6;

}  // namespace app
