// Stands in for the animation component of the soldier AI package. Of it,
// the AI distance switch needs only that it can be switched on and off and
// which object is the soldier's body.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class AIAnimation : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The body's transform.
    eng::Handle<eng::SceneObject> body;
};
