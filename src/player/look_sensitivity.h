// The holder of the user's look sensitivity, as the look reads it. In the
// game it sits on the display's object, beside HUDManager, so the look finds
// the sensitivity and nothing else of the display.
#pragma once

#include "engine/scene/component.h"

class LookSensitivity : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float sensitivity = 2;
};
