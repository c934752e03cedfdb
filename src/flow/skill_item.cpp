/*
 * Ties a row of the skill screen to one skill entry, and also holds the display's step that turns
 * a bought level into player abilities. The frame step and both button answers begin with skill(),
 * whose null result covers a missing display and an index out of range; after a non-null result
 * `*HUD` can be dereferenced. A purchase changes the entry and the points, then calls
 * UpdateSkills, and the row shows the new level in its next frame step.
 */
#include "flow/skill_item.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "flow/hud_manager.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"

namespace {
const eng::Name kUpgradeSkills{"UpgradeSkills"}, kSkillInfoUpdate{"SkillInfoUpdate"};
}  // namespace

void SkillItem::answers(eng::AnswerTable& t) {
    t.on<&SkillItem::UpgradeSkills>(kUpgradeSkills);
    t.on<&SkillItem::SkillInfoUpdate>(kSkillInfoUpdate);
}

void SkillItem::onFirstFrame() {
    HUD = engine().findComponent<HUDManager>();
    // The button finds the method by name, so this name must also be registered in answers().
    if (eng::UiButton* info = SkillInfo.get()) info->onClick.add(eng::Handle<eng::Component>(this), kSkillInfoUpdate);
}

SkillConfig* SkillItem::skill() const {
    HUDManager* hud = HUD.get();
    if (!hud || SkillIndex < 0 || SkillIndex >= static_cast<int>(hud->Skills.size())) return nullptr;
    // Points into the display's own vector, so callers fetch it anew each time; a pointer kept
    // across a resize of `Skills` would dangle.
    return &hud->Skills[static_cast<std::size_t>(SkillIndex)];
}

void SkillItem::onFrame() {
    const SkillConfig* s = skill();
    if (!s) return;
    if (SkillTexture) SkillTexture->sprite = s->skillTexture;
    if (SkillName && SkillName->text != s->skillName) SkillName->text = s->skillName;
    // The text is rebuilt only on a change. The remembered values start at -1, so a skill at level
    // 0 still gets its text on the first pass.
    if (LevelSkill && (s->currentSkillLevel != shownLevel_ || s->maxSkillLevel != shownMax_)) {
        shownLevel_ = s->currentSkillLevel;
        shownMax_ = s->maxSkillLevel;
        LevelSkill->text = "LVL  " + std::to_string(shownLevel_) + " / " + eng::formatFloat(shownMax_);
    }
    if (eng::UiSlider* progress = SkillProgress.get()) {
        // The maximum goes in before the value, so that the value is set against the new range.
        progress->maxValue = s->maxSkillLevel;
        progress->setValue(static_cast<float>(s->currentSkillLevel));
    }
}

void SkillItem::SkillInfoUpdate() {
    const SkillConfig* s = skill();
    if (!s) return;
    HUDManager& hud = *HUD;
    eng::setActive(hud.SkillInfo, true);
    if (hud.SkillInfoTexture) hud.SkillInfoTexture->sprite = s->skillTexture;
    if (hud.SkillDescription) hud.SkillDescription->text = s->skillDscription;
}

void SkillItem::UpgradeSkills() {
    SkillConfig* s = skill();
    if (!s) return;
    HUDManager& hud = *HUD;
    // With a maximum of 5, levels 0 to 4 can be bought and level 5 cannot.
    if (!(s->maxSkillLevel > static_cast<float>(s->currentSkillLevel))) return;
    // A negative balance ends here without the warning; a balance of 0 or more that is too small
    // goes on to it.
    if (hud.skillPoints < 0) return;
    // With 7 points and a price of 3, two purchases leave 4 and then 1, and the third try shows
    // the warning.
    if (hud.skillPoints >= s->priceForOneLevel) {
        s->currentSkillLevel += 1;
        hud.skillPoints -= s->priceForOneLevel;
        hud.UpdateSkills(SkillIndex);
        return;
    }
    hud.showNotEnoughPoints = true;
    if (hud.PointsWarning)
        hud.PointsWarning->text = "Points required: " + std::to_string(s->priceForOneLevel) +
                                  "  |  Points available: " + std::to_string(hud.skillPoints);
}

// --- The display's effect of a level -----------------------------------------------------------------

void HUDManager::UpdateSkills(int skill) {
    // Each call adds one level's step to the live player rather than working out a total, so it
    // must run once per level bought: three levels of skill 4 add 30 to the maximum hit points.
    PlayerController* motor = Player.get();
    if (!motor) return;
    HealthControllerPlayer* health = motor->getComponent<HealthControllerPlayer>();
    switch (skill) {
        case 0: motor->runSpeed += 1; break;
        case 1: motor->baseGravity -= 1; break;
        case 2:
            if (health) health->regenerationSpeed += 1;
            break;
        case 3: motor->jumpSpeed += 1; break;
        case 4:
            if (health) health->maximumHitPoints += 10;
            break;
        case 5:
            if (health) health->protectFromDamage += 1;
            break;
        // A switch rather than a step: further levels set the same value again.
        case 6: motor->airControl = true; break;
        default: break;
    }
}

void SkillItem::fields(eng::FieldTable& t) {
    t.field<&SkillItem::SkillTexture>("SkillTexture");
    t.field<&SkillItem::SkillInfo>("SkillInfo");
    t.field<&SkillItem::SkillName>("SkillName");
    t.field<&SkillItem::LevelSkill>("LevelSkill");
    t.field<&SkillItem::SkillProgress>("SkillProgress");
    t.field<&SkillItem::UpgradeSkill>("UpgradeSkill");
    t.field<&SkillItem::SkillIndex>("SkillIndex");
    t.field<&SkillItem::HUD>("HUD");
}
