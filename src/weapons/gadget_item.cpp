/*
 * Puts a given sprite into the cell's icon image, if one is linked.
 */
#include "weapons/gadget_item.h"

#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"

void GadgetItem::ItemSetup(eng::TextureRef sprite) {
    if (ItemIcon) ItemIcon->sprite = std::move(sprite);
}

void GadgetItem::fields(eng::FieldTable& t) { t.field<&GadgetItem::ItemIcon>("ItemIcon"); }
