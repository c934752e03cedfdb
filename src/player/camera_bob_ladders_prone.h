// The camera's sway while climbing a ladder or crawling prone, with the
// climbing and crawling sounds. On a camera pivot whose local position
// nothing else sets (on flat ground off a ladder it is held at zero).
//
// Two sine phases drive the sway while there is movement input; the
// vertical one runs at twice the horizontal frequency, so the camera traces
// a figure of eight, and each full vertical cycle plays a step sound: a
// climbing sound once the weapon is away on a ladder (`ladderState` 3), a
// crawling sound when prone and moving.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class CharacterMover;
class SoundEmitter;
}  // namespace eng
class PlayerController;

class CameraBobLaddersProne : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order ----------------------
    // Sway phases, radians.
    float timer = 0, timerY = 0;
    // Phase rates, radians per second; the vertical one is twice the horizontal.
    float bobbingSpeed = 0, bobbingSpeedY = 0;
    // Sway amplitudes, metres.
    float bobbingAmount = 0, bobbingAmountY = 0;
    eng::Handle<PlayerController> codcontroller;
    eng::Handle<eng::CharacterMover> controller;
    std::vector<eng::SoundClipRef> climbSounds, proneSounds;
    // The last sine values.
    float waveslice = 0, wavesliceY = 0;
    // Input strength, 0..1.
    float totalAxes = 0;
    // The local position aimed for.
    eng::Vec3 targetPos;

    // The one-shot sound "One shot audio" at `position`.
    eng::SoundEmitter* PlayClimbSounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    void onFrame() override;

private:
    void setSway(float speed, float amount, float amountY);
    // Advances the phases under input; a full vertical cycle plays a step.
    void advancePhases(const PlayerController& motor, float dt);
    void stepSounds(const PlayerController& motor);
    void playOneOf(const std::vector<eng::SoundClipRef>& clips);
};
