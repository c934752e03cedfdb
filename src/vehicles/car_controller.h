// The car physics of the ground vehicles: a drivetrain and a controller that
// drives a wheeled body (Bullet's raycast vehicle, see eng::WheeledBody) on
// the same object from the "Vertical" and "Horizontal" axes.
//
// Every physics step, while `activate` (the engine runs) and
// `controlsEnabled` (the driver's input applies) are both set and fuel is
// left: "Vertical" forward drives and, against the motion, brakes (so
// pulling back from forward brakes first, then reverses); "Horizontal"
// steers the front wheels, `steering` following the axis at
// `steeringSpeed` per second. Otherwise the engine pushes nothing and the
// parking brake holds the wheels. Fuel burns with the throttle.
//
// Read by the vehicles: `steering`, `vSpeed` (body speed, m/s), `slipVelo`
// (the fastest sideways slide of a grounded tyre, m/s), `fuel`, the
// drivetrain's `rpm`, `maxRPM` and `throttle`; `hitPoints` mirrors the
// buggy's. Every frame it tells the engine sound (SoundController) whether
// the driver's controls are on. The package car starts and kills its engine through
// StartEngine() and KillEngine().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "flow/vehicle_controls.h"

namespace eng {
class RigidBody;
class SceneObject;
class WheeledBody;
}  // namespace eng
class SoundController;

// Engine speed and gears: an automatic gearbox between the engine and the driven wheels.
class Drivetrain : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float maxRPM = 6500;
    float minRPM = 900;
    // Forward gears, first to last; reverse uses the first.
    std::vector<float> gearRatios{3.3f, 2.1f, 1.45f, 1.1f, 0.85f};
    float finalDriveRatio = 3.6f;
    // Engine torque at full throttle, N·m.
    float maxTorque = 320;
    float shiftUpRPM = 5600, shiftDownRPM = 2400;
    // State: engine speed, the pedal 0..1, the gear index.
    float rpm = 0;
    float throttle = 0;
    std::int32_t gear = 0;

    // Engine speed from the driven wheels' ground speed (m/s) with the gear
    // changed up or down as the speed asks; returns the drive force at the
    // wheels per unit of throttle, newtons.
    float update(float wheelSpeed, float wheelRadius, bool running);
};

class CarController : public VehicleControls {
public:
    static void fields(eng::FieldTable& t);
    CarController() : VehicleControls(Kind::Car) {}

    // --- Editor fields and state ------------------------------------------------------
    bool activate = false;
    // `controlsEnabled` is the base's.
    // Front wheel steering −1..1 and the angle at full lock, degrees.
    float steering = 0;
    float maxSteeringAngle = 30;
    float steeringSpeed = 3;
    float fuel = 100;
    // Fuel burnt per second at full throttle.
    float fuelConsumption = 0.5f;
    // Brake applied per wheel when pulling against the motion, and when parked.
    float brakeForce = 60;
    float parkingBrake = 20;
    float vSpeed = 0;
    float slipVelo = 0;
    std::int32_t hitPoints = 0;
    // Driven wheels and steered wheels, by index into the wheeled body's wheels.
    std::vector<std::int32_t> drivenWheels{2, 3};
    std::vector<std::int32_t> steeredWheels{0, 1};
    // Wheel models that take their wheel's pose every frame, by wheel index.
    std::vector<eng::Handle<eng::SceneObject>> wheelModels;

    // --- The package car's engine ---------------------------------------------------
    void StartEngine();
    void KillEngine();

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    // "Vertical" split into the pedal (0..1, forward or back) and the brake.
    void pedals(float forwardSpeed, float& drive, float& brake) const;
    void measureSlip(const eng::RigidBody& body);

    eng::Handle<eng::WheeledBody> wheels_;
    eng::Handle<eng::RigidBody> body_;
    eng::Handle<Drivetrain> drivetrain_;
    eng::Handle<SoundController> sound_;
};
