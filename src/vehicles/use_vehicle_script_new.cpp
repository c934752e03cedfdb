/*
 * Casts a ray from this transform each frame, shows the hint while it hits something on
 * `layerMask`, and turns a press of E into an "Action" message. The vehicle's own component does
 * the boarding and later shows the crosshair again.
 */
#include "vehicles/use_vehicle_script_new.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/hud_manager.h"
#include "game/damage.h"

void UseVehicleScriptNew::onFirstFrame() {
    if (!HUD) HUD = engine().findComponent<HUDManager>();
}

// Without a display the hint is skipped; the use key still works.
void UseVehicleScriptNew::onFrame() {
    HUDManager* hud = HUD.get();
    eng::RayHit hit;
    const bool found = engine().part<eng::Physics>().raycast(transform().position(), transform().forward(),
                                                             maxRayDistance, hit, layerMask);
    if (hud) hud->ShowInfo = found;
    // keyDown is true only on the frame of the press, so holding E sends a single request.
    if (!found || !engine().input().keyDown(eng::Key::E)) return;
    hit.object().send(msg::Action, 1, eng::Reach::Downward);
    if (!hud) return;
    // Clears the hint for this frame; the next ray decides again.
    hud->ShowInfo = false;
    if (eng::TintedRect* cross = hud->RootCross.get()) cross->object().setActive(false);
}

void UseVehicleScriptNew::fields(eng::FieldTable& t) {
    t.field<&UseVehicleScriptNew::maxRayDistance>("maxRayDistance");
    t.field<&UseVehicleScriptNew::layerMask>("layerMask");
    t.field<&UseVehicleScriptNew::showGui>("showGui");
    t.field<&UseVehicleScriptNew::HUD>("HUD");
}
