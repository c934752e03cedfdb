// Removes its object a fixed time after it was created: for effects and
// impact objects that nothing else cleans up.
#pragma once

#include "engine/scene/component.h"

namespace eng {
class FieldTable;
}

class RemoveAfter : public eng::Component {
public:
    float seconds = 1;

    void onCreate() override;
    static void fields(eng::FieldTable& t);
};
