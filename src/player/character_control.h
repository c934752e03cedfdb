// Stands in for the third-person character package. Of it, the look's bone
// bend reads only whether the character is aiming a rifle.
#pragma once

#include "engine/component.h"

class CharacterControl : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    bool rifleAiming = false;
};
