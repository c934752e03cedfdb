// Two movers of the sky: the bird, which flies from point to point, and a
// plain constant mover.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

// Faces the next of `Targets`, moves toward it at `speed` and, closer than
// 3 units, takes the one after (after the last: the first).
class EagleMover : public eng::Component {
public:
    std::vector<eng::Handle<eng::SceneObject>> Targets;
    std::int32_t CurrentTargetNumber = 0;
    // Units per second.
    float speed = 0;
    // Distance of this frame.
    float step = 0;

    void onFrame() override;
    static void fields(eng::FieldTable& t);
};

// A constant mover: 0.4 units a frame along its own -z, whatever the frame's length.
class fly : public eng::Component {
public:
    void onFrame() override;
};
