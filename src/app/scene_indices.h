// What the program knows of the content's scenes and menus by number.
#pragma once

#include "flow/level_manager.h"

namespace app {

// Build indices of the content's scenes.
inline constexpr int kMenuScene = 0, kGameScene = 1, kFiringRangeScene = 100;

// A scene a command starts on: a content directory without it is refused
// before anything runs.
struct NeededScene {
    int index;
    const char* file;  // where the source tree's content keeps it
    const char* what;  // "the menu, which play, campaign, batch and watch start on"
};
inline constexpr NeededScene kMenuNeed{kMenuScene, "scenes/main_menu.json",
                                       "the menu, which play, campaign, batch and watch start on"};
inline constexpr NeededScene kGameNeed{kGameScene, "scenes/game.json", "the levels, which the menu opens"};
inline constexpr NeededScene kRangeNeed{kFiringRangeScene, "scenes/firing_range.json",
                                        "the firing range, which range starts on"};
inline constexpr NeededScene kRunScenes[] = {kMenuNeed, kGameNeed};
inline constexpr NeededScene kRangeScenes[] = {kRangeNeed};
inline constexpr NeededScene kAllScenes[] = {kMenuNeed, kGameNeed, kRangeNeed};
// The level flow numbers the levels 0 to 9: the campaign's 0 to 8, then the wave level.
inline constexpr int kLevels = LevelManager::kWaveLevel + 1;
inline constexpr int kCampaignLevels = LevelManager::kWaveLevel;
// The gun shop's guns, by the menu's shop number.
inline constexpr int kShopGuns = 6;

}  // namespace app
