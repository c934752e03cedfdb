// A marker that keeps, every frame, to the position of `target` less `offsetY`.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class TargetPointPositionNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::SceneObject> target;
    eng::Vec3 offsetY;

    void onFrame() override;
};
