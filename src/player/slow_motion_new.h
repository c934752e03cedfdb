// The slow-motion toggle: each press of the middle mouse button key (which
// an on-screen control can emit) switches the global time scale between 1
// and 0.3. Every sound emitter present is pitched to the new time scale;
// emitters made later keep their own pitch. The cue of the switch plays at
// pitch 1. Leaving slow motion also sets the physics step back to 0.02 s.
//
// Any time scale other than exactly 1 (a pause's 0, another behaviour's 0.5)
// counts as slowed: the press restores 1.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class SoundEmitter;
}

class SlowMotionNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Cues of entering and leaving slow motion.
    eng::SoundClipRef slowMoIn, slowMoOut;

    // The one-shot sound "One shot audio" at `position`, at pitch 1.
    eng::SoundEmitter* PlayAudioClip(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    void onFrame() override;
};
