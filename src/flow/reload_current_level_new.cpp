/*
 * Works in two stages joined by `fadeIn`: a routine started on the first frame hides the display,
 * waits and sets the flag, and from then on the frame step advances the fade. Reports to the level
 * flow wait until `tempTime` reaches 1.
 */
#include "flow/reload_current_level_new.h"

#include "engine/core/math.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"

void ReloadCurrentLevelNew::onFirstFrame() { startRoutine(hideAndWait()); }

eng::Routine ReloadCurrentLevelNew::hideAndWait() {
    if (!HUD) HUD = engine().findComponent<HUDManager>();
    if (HUD) HUD->SwitchHUD(StateHUD::Disable);
    co_await eng::seconds(secBeforeFade);
    fadeIn = true;
}

void ReloadCurrentLevelNew::onFrame() {
    if (!instance) instance = this;
    LevelManager* flow = LevelManager::m_instance.get();
    if (flow && !flow->m_Completed && HUD && HUD->DamageReciver) HUD->DamageReciver->color = {1, 1, 1, 0.5f};
    if (fadeIn) fade(engine().time().deltaTime);
    if (!flow || tempTime < 1) return;
    if (!flow->m_Failed) flow->PlayerIsKilled();
    // Read after the failure report, so the flag counts as that call left it.
    if (flow->m_Completed) flow->PlayerCompletedLevel();
}

void ReloadCurrentLevelNew::fade(float dt) {
    // Stops growing once the length is reached. With a length of 5, 2.5 seconds give a progress of
    // 0.5.
    if (time < fadeTime) time += dt;
    // A fade of no length would otherwise never reach its end, and the level never its panel.
    tempTime = fadeTime > 0 ? eng::inverseLerp(0, fadeTime, time) : 1.f;
    // Volume and alpha are written on every frame of the fade and after it, so values set
    // elsewhere are overwritten.
    engine().setGlobalVolume(tempTime);
    if (HUD && HUD->FadeTexture) HUD->FadeTexture->color = {1, 1, 1, tempTime};
}

void ReloadCurrentLevelNew::fields(eng::FieldTable& t) {
    t.field<&ReloadCurrentLevelNew::secBeforeFade>("secBeforeFade");
    t.field<&ReloadCurrentLevelNew::fadeTime>("fadeTime").atLeast(0).unit("s");
    t.field<&ReloadCurrentLevelNew::fadeIn>("fadeIn");
    t.field<&ReloadCurrentLevelNew::tempTime>("tempTime");
    t.field<&ReloadCurrentLevelNew::time>("time");
    t.field<&ReloadCurrentLevelNew::HUD>("HUD");
}
