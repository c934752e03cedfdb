// One icon cell of the display's gadget list.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class UiImage;
}

class GadgetItem : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::UiImage> ItemIcon;

    // Shows `sprite` in the cell.
    void ItemSetup(eng::TextureRef sprite);
};
