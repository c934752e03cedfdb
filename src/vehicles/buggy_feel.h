// What the buggy's driver sees and hears.
//
// BuggyAdjustRotationNew: a crash jolts the driver's camera holder (20° up
// and a few degrees aside, over 0.05 s) and flashes the damage overlay;
// both ease back every frame.
// RotatetWheel: the steering wheel model follows the car's steering.
// SoundController: engine and skid loops on two child emitters, pitched and
// loud by engine speed, throttle and tyre slip; `emit` tells the tyre smoke.
// SkitEmiterNew: tyre smoke while the skid is audible.
// AudioController: a wind loop and a wider field of view as the buggy speeds up.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class Camera;
class ParticleEmitter;
class SceneObject;
class SoundEmitter;
class Transform;
}  // namespace eng
class CarController;
class Drivetrain;

class BuggyAdjustRotationNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float returnSpeed = 0;
    eng::Handle<CarController> car;
    eng::Handle<eng::SceneObject> camHolder;
    eng::TextureRef damageTexture;
    float alpha = 0;

    void Crash();
    eng::Routine Jolt(eng::Vec3 offset, float duration);

    void onFrame() override;
    void onGui() override;
};

class RotatetWheel : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float maxSteeringAngle = 0;
    float steering = 0;
    eng::Handle<CarController> carcontroller;

    void onFrame() override;
};

class SoundController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::SoundClipRef engine, skid;
    // Written by the car physics every frame: its controls are enabled.
    bool playerIn = false;
    eng::Handle<eng::SceneObject> go;
    // The skid is audible (volume above 0.1).
    bool emit = false;
    eng::Handle<eng::SoundEmitter> engineSource, skidSource;
    eng::Handle<CarController> car;
    eng::Handle<Drivetrain> drivetrain;

    void onFirstFrame() override;
    void onFrame() override;

private:
    eng::SoundEmitter& makeLoop(const eng::SoundClipRef& clip);
};

class SkitEmiterNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<SoundController> skid;
    std::vector<eng::Handle<eng::ParticleEmitter>> emiter;

    void onFirstFrame() override;
    void onFrame() override;
};

class AudioController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::SoundClipRef wind;
    eng::Handle<eng::SoundEmitter> windAudio;
    float windVolume = 0;
    eng::Handle<eng::Camera> cam;
    float carSpeed = 0;
    // Not read.
    eng::Handle<eng::SoundEmitter> carAudio;
    bool gearShiftsStarted = false;
    int oneShotLimit = 0;

    void onCreate() override;
    void onFrame() override;
};
