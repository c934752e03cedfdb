// The holder of the user's look sensitivity, as the look reads it. In the
// game the HUD is that holder: it derives from this class and keeps
// `sensitivity` in line with the settings.
#pragma once

#include "engine/component.h"

class LookSensitivity : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float sensitivity = 2;
};
