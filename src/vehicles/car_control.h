// The third-person character's car: engine start and stop sounds as the
// character gets in and out, the door animation ("Open" follows `openDoor`)
// and the fuel tank, which empties by a tenth of a unit a second while
// driven and which the character fills from a jerrycan. The start sound
// plays only with more than 0.5 fuel; the engine counts as started anyway.
//
// Jerrycan: a can of fuel, full while `hasGas`. CollisionDetector logs
// "JERRy" when a "jerrycan" enters its trigger.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class AnimationStateController;
class SceneObject;
class SoundEmitter;
}  // namespace eng
class CharacterControl;

class CarControl : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::AnimationStateController> _animator;
    bool openDoor = false;
    bool engineStopped = false, engineStarted = false;
    bool lowDoors = false;
    float fuel = 100;
    eng::SoundClipRef engineStart, engineIdle, engineStop;
    eng::Handle<eng::SoundEmitter> startStopEng;
    eng::Handle<eng::SceneObject> objPlayer;
    eng::Handle<CharacterControl> CharCtrlScript;

    eng::Routine EngineStart();
    eng::Routine EngineStop();

    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;

private:
    // Both routines: the flags, then the clip for its length (heard only with fuel).
    eng::Routine engineSound(bool starting, eng::SoundClipRef clip);
};

class Jerrycan : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    bool hasGas = false;
};

class CollisionDetector : public eng::Component {
public:
    void onTriggerEnter(eng::Collider& other) override;
};
