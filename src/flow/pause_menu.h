// The pause window's settings with their defaults. Nothing else in the game
// reads them (the pause itself is the level flow's); the first frame puts
// the windows in their starting places and locks the cursor (which does
// nothing on the device).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "flow/hud_records.h"

class PauseMenu : public eng::Component {
public:
    using SkillConfig = ::SkillConfig;

    float speed = 700;
    int graphicsQual = 5;
    float sensitivity = 2;
    float soundVol = 1;
    std::vector<std::string> Fullscreen{"On", "OFF"};
    std::vector<std::string> FPS{"On", "OFF"};
    int FPSstatus = 1;
    std::vector<std::string> Aliasing{" No AA Filtering ", "AA Filtering x2", "AA Filtering x4", "AA Filtering x8"};
    std::vector<std::string> Anisotropic{" Disable ", "Enable", "Force Enable"};
    std::string inputField;
    std::string value;
    std::vector<ConsoleEntryFps> entries;
    float updateInterval = 0.5f;
    // --- Window state, set on the first frame ------------------------------------
    float menuWinPos = 0;
    eng::Vec2 pos;
    int window = 0;
    float settingsWinPos = 0;
    bool inRange = false;
    bool hide = false;
    float timeleft = 0;

    void onFirstFrame() override;
    static void fields(eng::FieldTable& t);
};
