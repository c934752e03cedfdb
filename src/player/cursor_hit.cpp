/*
 * Copies this object's position into up to two head-look controllers, skipping an unset handle.
 * The rigs turn in the same hook, so hook order decides whether they see this frame's point or the
 * last.
 */
#include "player/cursor_hit.h"

#include "engine/scene/field_table.h"
#include "engine/scene/scene_object.h"
#include "player/head_look_controller.h"

void CursorHit::onAfterFrame() {
    const eng::Vec3 point = transform().position();
    if (headLookVehicle) headLookVehicle->target = point;
    if (headLookHelicopter) headLookHelicopter->target = point;
}

void CursorHit::fields(eng::FieldTable& t) {
    t.field<&CursorHit::headLookVehicle>("headLookVehicle");
    t.field<&CursorHit::headLookHelicopter>("headLookHelicopter");
}
