// A door that the player opens and closes with the use key (E).
//
// One class plays two parts. On the door, beside its animation state
// controller, it hands its three bools to the animation every physics step.
// On the door's trigger volume, two levels below the door, it watches what
// stays inside: the player shows the "use" hint on the display (anything
// else clears it; leaving does not), and E held swings the door when it is
// at rest: closed (state tag "0") it opens, open (tag "2") it closes. While
// it swings, E changes nothing.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace eng {
class AnimationStateController;
class Collider;
}  // namespace eng
class HUDManager;

class DoorController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Taken from the own object on the first frame.
    eng::Handle<eng::AnimationStateController> _animator;
    // Open.
    bool breakDoorForward = false;
    // No behaviour sets it; the animation gets it all the same.
    bool breakDoorBackward = false;
    // Closed; set on the first frame.
    bool closedDoor = false;
    eng::SoundClipRef doorBreak;

    // Plays `doorBreak` on the own sound emitter unless that is playing.
    void DoorSound();

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onTriggerStay(eng::Collider& other) override;

    static void answers(eng::AnswerTable& t);

private:
    eng::Routine playDoorSound();

    // The display, found by its object's name when needed.
    eng::Handle<HUDManager> hud_;
};
