#include "flow/canvas_scaler.h"

#include "engine/field_table.h"

void CanvasScaler::fields(eng::FieldTable& t) { t.field<&CanvasScaler::referenceResolution>("referenceResolution"); }
