/*
 * Registers the scroll list's two fields by name, the cell count with a floor of 0.
 */
#include "flow/loop_scroll_list.h"

#include "engine/scene/field_table.h"

void LoopScrollList::fields(eng::FieldTable& t) {
    t.field<&LoopScrollList::prefabName>("prefabName");
    t.field<&LoopScrollList::totalCount>("totalCount").atLeast(0);
}
