// Plays a clip from its start on the sound emitter of a component's own
// object; without an emitter, nothing.
#pragma once

#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/component.h"

inline void playOnOwnEmitter(const eng::Component& on, const eng::SoundClipRef& clip) {
    if (auto* emitter = on.getComponent<eng::SoundEmitter>()) {
        emitter->clip = clip;
        emitter->play();
    }
}
