// The first-person legs, seen when looking down: their clips follow the
// player's movement (see body_animation.h), and their yaw change between
// two after-frames is the turning speed that picks the turn-on-the-spot
// clip, here and on the shadow body.
#pragma once

#include "player/body_animation.h"

class AnimationsNew : public BodyAnimation {
public:
    static void fields(eng::FieldTable& t);
    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;
};
