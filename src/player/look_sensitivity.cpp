/*
 * Lists the holder's one value in its field table.
 */
#include "player/look_sensitivity.h"

#include "engine/scene/field_table.h"

void LookSensitivity::fields(eng::FieldTable& t) { t.field<&LookSensitivity::sensitivity>("sensitivity"); }
