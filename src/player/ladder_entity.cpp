/*
 * Measures the ladder's climbing axis once, from the height of its collider's world bounds.
 */
#include "player/ladder_entity.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void LadderEntity::onFirstFrame() {
    // Without a collider the axis keeps the value it already had.
    const auto* volume = getComponent<eng::Collider>();
    if (!volume) return;
    climbDirection = {0, volume->worldBounds().size().y, 0};
}

void LadderEntity::fields(eng::FieldTable& t) { t.field<&LadderEntity::climbDirection>("climbDirection"); }
