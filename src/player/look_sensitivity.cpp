#include "player/look_sensitivity.h"

#include "engine/field_table.h"

void LookSensitivity::fields(eng::FieldTable& t) { t.field<&LookSensitivity::sensitivity>("sensitivity"); }
