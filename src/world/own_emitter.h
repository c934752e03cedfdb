// Plays a clip from its start on the sound emitter of a component's own
// object; without an emitter, nothing.
#pragma once

#include "engine/core/assets.h"
#include "engine/media/audio.h"
#include "engine/scene/component.h"

inline void playOnOwnEmitter(const eng::Component& on, const eng::SoundClipRef& clip) {
    if (auto* emitter = on.getComponent<eng::SoundEmitter>()) {
        emitter->clip = clip;
        emitter->play();
    }
}
