// Ladder climbing, on the player beside the motor.
//
// Entering a ladder volume (an object tagged "Ladder" with a LadderEntity)
// latches onto it unless "Jump" is held; leaving it lets go, and pushing
// forward while leaving steps off the top. While latched the motor hands
// its move to LadderUpdate, after every frame: "Vertical" climbs along the
// ladder (down instead when the main camera looks below
// `climbDownThreshold`), both axes also move the player in its own plane,
// and "Jump" while facing within 90° of the ladder's yaw jumps off.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class CharacterMover;
class SceneObject;
class SoundEmitter;
}  // namespace eng
class LadderEntity;
class PlayerController;

class LadderUse : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order ----------------------
    // Metres per second per unit of input.
    float climbSpeed = 6;
    // Camera forward y at or below which forward input climbs down.
    float climbDownThreshold = -0.4f;
    // The latched ladder's axis.
    eng::Vec3 climbDirection;
    // The last update's input in world axes, and the whole move.
    eng::Vec3 lateralMove;
    eng::Vec3 ladderMovement;
    eng::Handle<LadderEntity> currentLadder;
    // Found on the first frame: the object tagged "MainCamera", and the player's mover and motor.
    eng::Handle<eng::SceneObject> mainCamera;
    eng::Handle<eng::CharacterMover> controller;
    eng::Handle<PlayerController> codcontroller;
    // Jumping off; touching a ladder.
    eng::SoundClipRef jumpfromLadders, OnLaddersImpact;

    // --- Operations ------------------------------------------------------------
    // Nothing for a volume without a LadderEntity.
    void LatchLadder(eng::SceneObject& ladder);
    void UnlatchLadder();
    // The climb of one frame; the motor asks for it while latched ("LadderUpdate").
    void LadderUpdate();
    void JumpUnlatchLadder();
    // The one-shot sound "One shot audio" at `position`.
    eng::SoundEmitter* PlayClimbSounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    void onFirstFrame() override;
    static void answers(eng::AnswerTable& t);
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};
