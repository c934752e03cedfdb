// A platform that rises `amount` units above where it starts and comes back,
// taking `speed` seconds each way, for ever, from its first frame on. A
// `speed` of 0 or less jumps each way in one frame. Each frame the platform
// moves to where the time elapsed in the move puts it.
#pragma once

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

class MoveUpAndDownNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Rise in world units.
    float amount = 0;
    // Seconds per half trip.
    float speed = 0;

    void onFirstFrame() override;

private:
    eng::Routine upAndDown();
    // Moves from `from` to `to` over `duration` seconds, one step a frame.
    eng::Routine move(eng::Vec3 from, eng::Vec3 to, float duration);
};
