/*
 * Lists the crosshair's five rectangle handles in the field table, which is all the code this
 * component has.
 */
#include "weapons/crosshair_bars.h"

#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"

void CrosshairBars::fields(eng::FieldTable& t) {
    t.field<&CrosshairBars::RootCross>("RootCross");
    t.field<&CrosshairBars::CrossUp>("CrossUp");
    t.field<&CrosshairBars::CrossDown>("CrossDown");
    t.field<&CrosshairBars::CrossLeft>("CrossLeft");
    t.field<&CrosshairBars::CrossRight>("CrossRight");
}
