/*
 * Binds the canvas's reference resolution to its key in content data.
 */
#include "flow/canvas_scaler.h"

#include "engine/scene/field_table.h"

void CanvasScaler::fields(eng::FieldTable& t) { t.field<&CanvasScaler::referenceResolution>("referenceResolution"); }
