// The rushing air of falling and rising fast, on an object with a sound
// emitter. Every frame at normal speed: while the player's character mover
// moves up or down faster than 5 units a second, `vol` swells toward 1 (a
// factor of twice the frame time), otherwise it settles toward 0 (five
// times the frame time, so faster than it rose); the emitter plays at
// volume `vol` + 0.25 and pitch `vol` + 1. At any other time scale the
// emitter's pitch follows the time scale and nothing else changes.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class CharacterMover;
class SoundEmitter;
}  // namespace eng

class VolumeControllerNew : public eng::Component {
public:
    float vol = 0;
    // The player's character mover.
    eng::Handle<eng::CharacterMover> controller;

    void onFirstFrame() override;
    void onFrame() override;
    static void fields(eng::FieldTable& t);

private:
    // The emitter on this object, taken on the first frame.
    eng::Handle<eng::SoundEmitter> emitter_;
};
