#include "weapons/gadget_item.h"

#include "engine/ui.h"

void GadgetItem::ItemSetup(eng::TextureRef sprite) {
    if (ItemIcon) ItemIcon->sprite = std::move(sprite);
}
