/*
 * Runs a car's fuel, its engine start and stop sounds and its door animation by watching the
 * tagged player's CharacterControl. The player is looked up once on the first frame; without one,
 * onFrame does nothing. Being driven burns fuel and starts the engine, and the two engine flags
 * keep each sound routine from being started again on later frames.
 */
#include "vehicles/car_control.h"

#include <algorithm>

#include "engine/media/audio.h"
#include "engine/media/state_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/character_control.h"

namespace {
constexpr float kFuelPerSecond = 0.1f, kAudibleFuel = 0.5f;
const eng::Name kOpen{"Open"};
}  // namespace

void CarControl::onFirstFrame() {
    _animator = getComponent<eng::AnimationStateController>();
    objPlayer = engine().findWithTag(tag::Player);
    if (objPlayer) CharCtrlScript = objPlayer->getComponent<CharacterControl>();
}

void CarControl::onFrame() {
    const CharacterControl* driver = CharCtrlScript.get();
    if (!driver) return;
    const CharacterControl& character = *driver;
    const bool drivenHere = character.driving && character.currCar == this;
    if (drivenHere) {
        // Time at the wheel costs fuel, moving or not: 10 units last 100 seconds, and the level
        // stops at 0.
        fuel = std::max(0.f, fuel - engine().time().deltaTime * kFuelPerSecond);
        // Waits while the emitter is busy, so a start does not cut off a stop sound still playing.
        if (!engineStarted && !startStopEng->isPlaying()) startRoutine(EngineStart(), "EngineStart");
    }
    if (engineStarted && !character.driving && !engineStopped) startRoutine(EngineStop(), "EngineStop");
}

void CarControl::onPhysicsStep() {
    if (eng::AnimationStateController* a = _animator.get()) a->setBool(kOpen, openDoor);
}

eng::Routine CarControl::EngineStart() { return engineSound(true, engineStart); }
eng::Routine CarControl::EngineStop() { return engineSound(false, engineStop); }

// Both flags change before the first wait, as onFrame tests them every frame. `clip` is taken by
// value so that it survives the suspension.
eng::Routine CarControl::engineSound(bool starting, eng::SoundClipRef clip) {
    engineStopped = !starting;
    engineStarted = starting;
    eng::Handle<eng::SoundEmitter> voice = startStopEng;
    voice->clip = clip;
    // At 0.5 fuel or less the switch is silent, but the flags still change.
    if (fuel > kAudibleFuel) voice->play();
    // Without a clip the wait is zero seconds.
    co_await eng::seconds(clip ? clip->length : 0.f);
    voice->stop();
}

void CollisionDetector::onTriggerEnter(eng::Collider& other) {
    if (other.object().name() == "jerrycan") engine().log("JERRy");
}

void CarControl::fields(eng::FieldTable& t) {
    t.field<&CarControl::_animator>("_animator");
    t.field<&CarControl::openDoor>("openDoor");
    t.field<&CarControl::engineStopped>("engineStopped");
    t.field<&CarControl::engineStarted>("engineStarted");
    t.field<&CarControl::lowDoors>("lowDoors");
    t.field<&CarControl::fuel>("fuel");
    t.field<&CarControl::engineStart>("engineStart");
    t.field<&CarControl::engineIdle>("engineIdle");
    t.field<&CarControl::engineStop>("engineStop");
    t.field<&CarControl::startStopEng>("startStopEng");
    t.field<&CarControl::objPlayer>("objPlayer");
    t.field<&CarControl::CharCtrlScript>("CharCtrlScript");
}

void Jerrycan::fields(eng::FieldTable& t) { t.field<&Jerrycan::hasGas>("hasGas"); }
