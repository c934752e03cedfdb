/*
 * Copies another object's position, shifted by a vector, onto this one each frame.
 */
#include "world/target_point_position_new.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void TargetPointPositionNew::onFrame() {
    // An empty handle leaves the marker where it last stood.
    if (eng::SceneObject* t = target.get()) transform().setPosition(t->transform().position() - offsetY);
}

void TargetPointPositionNew::fields(eng::FieldTable& t) {
    t.field<&TargetPointPositionNew::target>("target");
    t.field<&TargetPointPositionNew::offsetY>("offsetY");
}
