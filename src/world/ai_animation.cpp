/*
 * Lets content files set the soldier's body through the field table.
 */
#include "world/ai_animation.h"

#include "engine/scene/field_table.h"

void AIAnimation::fields(eng::FieldTable& t) { t.field<&AIAnimation::body>("body"); }
