/*
 * Lists the flag that the vehicle controllers share in the field table.
 */
#include "flow/vehicle_controls.h"

#include "engine/scene/field_table.h"

void VehicleControls::fields(eng::FieldTable& t) { t.field<&VehicleControls::controlsEnabled>("controlsEnabled"); }
