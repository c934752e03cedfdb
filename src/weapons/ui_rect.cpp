/*
 * Registers the rectangle's size and tint in the field table.
 */
#include "weapons/ui_rect.h"

#include "engine/field_table.h"

void UiRect::fields(eng::FieldTable& t) {
    t.field<&UiRect::size>("size");
    t.field<&UiRect::color>("color");
}
