// Stands in for the head-look rig package: after every frame it turns the
// `head` bone's forward toward the world-space `target` point. Bending
// segments and unaffected joints are left out; the game only sets `target`.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class HeadLookController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::SceneObject> head;
    eng::Vec3 target;

    void onAfterFrame() override;
};
