// Stands in for the footstep sound package. The game asks one thing of it:
// the landing routine that the player health starts when the feet touch
// down. Surfaces are not told apart: every landing plays `landSound`.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

class FootStepsController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The landing step, played on the sound emitter of this object.
    eng::SoundClipRef landSound;
    float landVolume = 1;

    // Plays the landing step; without an emitter or a clip it does nothing.
    eng::Routine JumpLand();
};
