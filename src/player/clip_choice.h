// Which clip of a clip player was last asked for. Behaviours that ask for a
// clip every frame cross-fade only when the answer changes, so each fade
// runs its full length instead of starting over every frame.
#pragma once

#include "engine/animation.h"
#include "engine/name.h"

class ClipChoice {
public:
    void show(eng::ClipPlayer& player, eng::Name clip, float fadeLength = eng::ClipPlayer::kDefaultFade) {
        if (clip == shown_) return;
        player.crossFade(clip, fadeLength);
        shown_ = clip;
    }
    // The player was stopped: the next request fades in again.
    void forget() { shown_ = {}; }

private:
    eng::Name shown_;
};
