// One row of the display's skill screen, bound to the entry `SkillIndex` of
// the display's `Skills` (the display is looked up on the first frame).
//
// Every frame the row shows the skill's picture, name, "LVL  {level} /
// {max}" and its progress (slider value the level, maximum the highest
// level). Its `SkillInfo` button opens the display's info panel with the
// skill's picture and description. Its `UpgradeSkill` button (bound to
// UpgradeSkills in the level data) buys one level for `priceForOneLevel`
// of the display's `skillPoints`, and the display applies it (UpdateSkills);
// a skill at its highest level ignores the button; short of points, the
// display's `PointsWarning` tells how many a level takes and how many there
// are. A row without a display, or bound to no skill, shows and does nothing.
//
// Nothing in the game adds skill points: the display starts with the
// `skillPoints` the level data gives it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class UiButton;
class UiImage;
class UiSlider;
class UiText;
}  // namespace eng
class HUDManager;
struct SkillConfig;

class SkillItem : public eng::Component {
public:
    eng::Handle<eng::UiImage> SkillTexture;
    // Opens the info panel.
    eng::Handle<eng::UiButton> SkillInfo;
    eng::Handle<eng::UiText> SkillName;
    eng::Handle<eng::UiText> LevelSkill;
    eng::Handle<eng::UiSlider> SkillProgress;
    eng::Handle<eng::UiButton> UpgradeSkill;
    // The entry of the display's `Skills`.
    int SkillIndex = 0;
    eng::Handle<HUDManager> HUD;

    void UpgradeSkills();
    void SkillInfoUpdate();

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);

private:
    SkillConfig* skill() const;

    // What the level text was last built from.
    std::int32_t shownLevel_ = -1;
    float shownMax_ = -1;
};
