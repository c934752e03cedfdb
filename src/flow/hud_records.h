// The display's records: an upgradeable skill of the skill screen and a
// line of console output (the pause menu holds the same kinds).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/assets.h"

// One upgradeable skill of the skill screen.
struct SkillConfig {
    static void fields(eng::FieldTable& t);
    eng::TextureRef skillTexture;
    std::string skillName;
    std::string skillDscription;
    std::int32_t currentSkillLevel = 0;
    float maxSkillLevel = 50;
    std::int32_t priceForOneLevel = 1;
};

// One line of console output: shown green, yellow and cyan.
struct ConsoleEntryFps {
    static void fields(eng::FieldTable& t);
    std::string text, text2, note;
};
