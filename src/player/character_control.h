// Stands in for the third-person character package. Of it, the look's bone
// bend reads only whether the character is aiming a rifle, and the world's
// gauges its health, its hydration, whether it drives and the car it drives.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"

namespace eng {
class SceneObject;
}

class CharacterControl : public eng::Component {
public:
    bool rifleAiming = false;
    float health = 100;
    float hydratation = 100;
    bool driving = false;
    eng::Handle<eng::SceneObject> currCar;
};
