// A ladder: a trigger volume tagged "Ladder" whose collider's height gives
// the climbing axis, bottom to top.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class LadderEntity : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The axis from the bottom of the volume to its top, world units; set on the first frame.
    eng::Vec3 climbDirection;

    eng::Vec3 ClimbDirection() const { return climbDirection; }

    void onFirstFrame() override;
};
