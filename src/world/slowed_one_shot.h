// The one-shot sound of the bullet whiz and the shell casings: pitched with
// the time scale at the moment it starts, so it slows down in slow motion
// (the player's own movement sounds keep pitch 1). The components that play
// it derive from this.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/media/audio.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"

class SlowedOneShotSounds : public eng::Component {
public:
    eng::SoundEmitter* PlayAudioClip(const eng::SoundClipRef& clip, eng::Vec3 position, float volume) {
        return eng::playClipAt(engine(), clip, position, volume, engine().time().timeScale);
    }
};
