#include "vehicles/use_vehicle_script_new.h"

#include "combat/damage.h"
#include "engine/engine.h"
#include "flow/hud_manager.h"

void UseVehicleScriptNew::onFirstFrame() {
    if (!HUD) HUD = engine().findComponent<HUDManager>();
}

void UseVehicleScriptNew::onFrame() {
    HUDManager& hud = *HUD;
    eng::RayHit hit;
    if (!engine().physics().raycast(transform().position(), transform().forward(), maxRayDistance, hit, layerMask)) {
        hud.ShowInfo = false;
        return;
    }
    hud.ShowInfo = true;
    if (!engine().input().keyDown(eng::Key::E)) return;
    hit.object().send(msg::Action, 1, eng::Reach::Downward);
    hud.ShowInfo = false;
    if (::UiRect* cross = hud.RootCross.get()) cross->object().setActive(false);
}
