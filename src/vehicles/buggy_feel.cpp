/*
 * Turns the state of the car into camera, sound and smoke effects, mostly by polling it every
 * frame. The sound loops are created once in the start hooks and keep running, while the frame
 * hooks only move their volume and pitch. Skid loudness also sets a flag that the smoke component
 * reads to emit or stop. A crash is the one pushed event: it starts a short routine on the camera
 * holder, which the frame hook then eases back.
 */
#include "vehicles/buggy_feel.h"

#include <cmath>

#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/camera.h"
#include "vehicles/car_controller.h"

namespace {
constexpr float kJoltPitch = 20, kJoltTime = 0.05f;
constexpr float kOverlayFade = 0.25f, kHolderReturn = 2;
constexpr float kFadeOut = 0.25f;
constexpr float kWindTopSpeed = 60, kFovPerSpeed = 1 / 2.5f, kBaseFov = 60;
const eng::Name kJolt{"Jolt"};
}  // namespace

// --- Crash jolt -------------------------------------------------------------------------

void BuggyAdjustRotationNew::Crash() {
    const auto aside = static_cast<float>(engine().random().range(-5, 5));
    startRoutine(Jolt({aside, kJoltPitch, 0}, kJoltTime), kJolt);
}

// Turns the holder from its present rotation to that rotation plus `offset`, with t as the share
// of `duration` gone by. With frames of 0.02 s and 0.05 s to fill, t runs 0.4, 0.8, 1.2, so it
// takes three passes. `camHolder` must be set.
eng::Routine BuggyAdjustRotationNew::Jolt(eng::Vec3 offset, float duration) {
    alpha = 1;
    eng::Handle<eng::SceneObject> holder = camHolder;
    const eng::Quat start = holder->transform().localRotation();
    const eng::Quat end = start * eng::Quat::euler(offset);
    float t = 0;
    while (t < 1) {
        t += engine().time().deltaTime / duration;
        // Computed from the saved start each time, so the easing that onFrame applies to the same
        // holder does not build up during the jolt.
        holder->transform().setLocalRotation(eng::slerp(start, end, t));
        co_await eng::nextFrame();
    }
}

void BuggyAdjustRotationNew::onFrame() {
    const float dt = engine().time().deltaTime;
    // This object's own rotation eases back only while there is fuel; the holder below does so
    // regardless.
    if (car && car->fuel > 0)
        transform().setLocalRotation(eng::slerp(transform().localRotation(), eng::Quat::identity(), dt * returnSpeed));
    // Closes a share of the remaining angle each frame: at 0.02 s that is 4%, so 20° becomes
    // 19.2°.
    if (eng::SceneObject* holder = camHolder.get())
        holder->transform().setLocalRotation(
            eng::slerp(holder->transform().localRotation(), eng::Quat::identity(), kHolderReturn * dt));
    // Falling from 1 by 0.25 a second, the overlay takes four seconds to fade; the last step can
    // leave alpha just below 0.
    if (alpha > 0) alpha -= kOverlayFade * dt;
}

void BuggyAdjustRotationNew::onGui() {
    if (!damageTexture) return;
    eng::Gui& gui = engine().gui();
    gui.setColor({1, 1, 1, alpha});
    const eng::Screen& screen = engine().screen();
    gui.texture({0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}, damageTexture->name);
    // The colour is GUI state, so without this reset later drawing would inherit the overlay's
    // alpha.
    gui.setColor(eng::Color::white());
}

// --- Steering wheel --------------------------------------------------------------------------

void RotatetWheel::onFrame() {
    if (!carcontroller) return;
    steering = carcontroller->steering;
    // Replaces all three local angles. With a maximum of 40, steering 0.5 gives -20 about x.
    transform().setLocalEulerAngles({-maxSteeringAngle * steering, 0, 0});
}

// --- Engine and skid sound ----------------------------------------------------------------------

// The `engine` clip field hides the component's engine(), hence Component::engine().

eng::SoundEmitter& SoundController::makeLoop(const eng::SoundClipRef& clip) {
    eng::SceneObject& holder = Component::engine().createObject("audio", &transform());
    holder.transform().setLocalPosition({0, 0, 0});
    auto& voice = holder.addComponent<eng::SoundEmitter>();
    voice.clip = clip;
    voice.loop = true;
    // The loop starts silent and keeps playing; onFrame makes it heard by raising the volume.
    voice.volume = 0;
    voice.play();
    return voice;
}

// CarController and Drivetrain must sit on this same object, since onFrame reads the car every
// frame and the drivetrain while driven.
void SoundController::onFirstFrame() {
    engineSource = &makeLoop(engine);
    skidSource = &makeLoop(skid);
    car = getComponent<CarController>();
    drivetrain = getComponent<Drivetrain>();
}

void SoundController::onFrame() {
    const float dt = Component::engine().time().deltaTime;
    eng::SoundEmitter& motor = *engineSource;
    const CarController& c = *car;
    if (playerIn && c.fuel > 0) {
        const Drivetrain& d = *drivetrain;
        // Pitch runs from 0.5 at 0 rpm through 1.15 at half of maxRPM to 1.8 at maxRPM; volume
        // runs from 0.4 to 1 as the throttle goes from 0 to 1.
        motor.pitch = d.rpm * 1.3f / d.maxRPM + 0.5f;
        motor.volume = d.throttle * 0.6f + 0.4f;
    } else if (motor.volume > 0) {
        // With no driver or no fuel the engine dies away: from full volume it takes four seconds,
        // while the pitch sinks by 1. It stops falling once the volume is no longer above 0.
        motor.volume -= kFadeOut * dt;
        motor.pitch -= kFadeOut * dt;
    }
    // Slip in either direction counts. Up to 2.5 it is silent, 5 gives 0.5 and 7.5 or more gives
    // 1; smoke starts above a slip of 3. This runs with or without a driver.
    const float skidVolume = eng::clamp01(std::abs(c.slipVelo) * 0.2f - 0.5f);
    skidSource->volume = skidVolume;
    emit = skidVolume > 0.1f;
}

// --- Tyre smoke ------------------------------------------------------------------------------------

void SkitEmiterNew::onFirstFrame() {
    for (const auto& e : emiter)
        if (eng::ParticleEmitter* p = e.get()) p->object().setActive(true);
}

void SkitEmiterNew::onFrame() {
    if (!skid) return;
    const bool smoking = skid->emit;
    for (const auto& e : emiter) {
        eng::ParticleEmitter* p = e.get();
        if (!p) continue;
        if (smoking) {
            // One particle per listed emitter each frame, so the amount of smoke follows the frame
            // rate.
            p->emit(1);
            p->play();
        } else {
            // Stopping reaches the emitters found through the children as well, while smoking
            // drives only the listed one.
            for (eng::ParticleEmitter* q : p->object().getComponentsInChildren<eng::ParticleEmitter>()) q->stop();
        }
    }
}

// --- Wind and speed feel ------------------------------------------------------------------------------

void AudioController::onCreate() {
    auto& voice = object().addComponent<eng::SoundEmitter>();
    voice.clip = wind;
    voice.loop = true;
    voice.volume = windVolume;
    voice.play();
    windAudio = &voice;
}

void AudioController::onFrame() {
    // Full velocity, so falling and reversing count as speed. With no body on this object carSpeed
    // keeps its last value.
    if (auto* body = getComponent<eng::RigidBody>()) carSpeed = body->velocity().length();
    if (eng::SoundEmitter* voice = windAudio.get())
        voice->volume = eng::lerp(0.f, windVolume, carSpeed / kWindTopSpeed);
    // Standing still gives 60 degrees, speed 30 gives 72 and speed 60 gives 84.
    if (eng::Camera* c = cam.get()) c->fieldOfView = carSpeed * kFovPerSpeed + kBaseFov;
}

void BuggyAdjustRotationNew::fields(eng::FieldTable& t) {
    t.field<&BuggyAdjustRotationNew::returnSpeed>("returnSpeed");
    t.field<&BuggyAdjustRotationNew::car>("car");
    t.field<&BuggyAdjustRotationNew::camHolder>("camHolder");
    t.field<&BuggyAdjustRotationNew::damageTexture>("damageTexture");
    t.field<&BuggyAdjustRotationNew::alpha>("alpha");
}

void RotatetWheel::fields(eng::FieldTable& t) {
    t.field<&RotatetWheel::maxSteeringAngle>("maxSteeringAngle");
    t.field<&RotatetWheel::steering>("steering");
    t.field<&RotatetWheel::carcontroller>("carcontroller");
}

void SoundController::fields(eng::FieldTable& t) {
    t.field<&SoundController::engine>("engine");
    t.field<&SoundController::skid>("skid");
    t.field<&SoundController::playerIn>("playerIn");
    t.field<&SoundController::go>("go");
    t.field<&SoundController::emit>("emit");
    t.field<&SoundController::engineSource>("engineSource");
    t.field<&SoundController::skidSource>("skidSource");
    t.field<&SoundController::car>("car");
    t.field<&SoundController::drivetrain>("drivetrain");
}

void SkitEmiterNew::fields(eng::FieldTable& t) {
    t.field<&SkitEmiterNew::skid>("skid");
    t.field<&SkitEmiterNew::emiter>("emiter");
}

void AudioController::fields(eng::FieldTable& t) {
    t.field<&AudioController::wind>("wind");
    t.field<&AudioController::windAudio>("windAudio");
    t.field<&AudioController::windVolume>("windVolume");
    t.field<&AudioController::cam>("cam");
    t.field<&AudioController::carSpeed>("carSpeed");
    t.field<&AudioController::carAudio>("carAudio");
    t.field<&AudioController::gearShiftsStarted>("gearShiftsStarted");
    t.field<&AudioController::oneShotLimit>("oneShotLimit");
}
