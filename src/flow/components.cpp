/*
 * Fills a component registry with the flow classes, plus the score keeper and the skill manager
 * from neighbouring folders, so that content can ask for them by name. Each entry pairs a class
 * with a string spelled exactly like it, and one call adds them all to the caller's registry.
 */
#include "flow/components.h"

#include "combat/manager_score.h"
#include "engine/content/component_registry.h"
#include "flow/canvas_scaler.h"
#include "flow/console.h"
#include "flow/enemy_creator.h"
#include "flow/folding_button.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "flow/loop_scroll_list.h"
#include "flow/mainmenu_manager.h"
#include "flow/off_screen_indicator.h"
#include "flow/on_screen_controls.h"
#include "flow/pause_menu.h"
#include "flow/reload_current_level_new.h"
#include "flow/renwu.h"
#include "flow/skill_item.h"
#include "flow/volume_controller_new.h"
#include "player/skill_manager.h"

// The strings are what content files hold, so renaming a class must leave its string alone,
// lower-case renwu included, or existing content stops matching.
void registerFlowComponents(eng::ComponentRegistry& r) {
    r.add<CanvasScaler>("CanvasScaler");
    r.add<ConsoleInputSubmit>("ConsoleInputSubmit");
    r.add<EnemyCreator>("EnemyCreator");
    r.add<FoldingButton>("FoldingButton");
    r.add<HUDManager>("HUDManager");
    r.add<LevelManager>("LevelManager");
    r.add<LoopScrollList>("LoopScrollList");
    r.add<MainmenuManager>("MainmenuManager");
    r.add<ManagerScore>("ManagerScore");
    r.add<OffScreenIndicator>("OffScreenIndicator");
    r.add<OnScreenControl>("OnScreenControl");
    r.add<OnScreenStick>("OnScreenStick");
    r.add<PauseMenu>("PauseMenu");
    r.add<ReloadCurrentLevelNew>("ReloadCurrentLevelNew");
    r.add<renwu>("renwu");
    r.add<SkillContent>("SkillContent");
    r.add<SkillItem>("SkillItem");
    r.add<SkillManager>("SkillManager");
    r.add<VolumeControllerNew>("VolumeControllerNew");
}
