/*
 * Drives a wheeled body from the input axes, with an automatic gearbox in between. Each physics
 * step reads the pedals, asks the gearbox for the force per unit of throttle, spreads force, brake
 * and steering over the wheels, then burns fuel and measures tyre slide. The two engine messages
 * only set flags, which the next physics step acts on. The frame step passes the control flag to
 * the sound and copies wheel poses onto the models, so it changes nothing in the physics.
 */
#include "vehicles/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "vehicles/buggy_feel.h"

namespace {
const eng::Name kStartEngine{"StartEngine"};
const eng::Name kKillEngine{"KillEngine"};
const eng::Name kVertical{"Vertical"}, kHorizontal{"Horizontal"};
// Below this forward speed a pull against the motion reverses instead of braking.
constexpr float kStandstill = 0.5f;
}  // namespace

// Torque times both ratios over the radius gives the force. With the default figures, first gear
// and a 0.35 m wheel, 10 m/s is about 273 wheel rpm, times 3.3 * 3.6 about 3241 engine rpm, and
// the force is 320 * 11.88 / 0.35, about 10862 N.
float Drivetrain::update(float wheelSpeed, float wheelRadius, bool running) {
    if (gearRatios.empty() || !(wheelRadius > 0)) return 0;
    // `gear` is an editable field, so it is brought into range before it indexes the ratios.
    gear = std::clamp<std::int32_t>(gear, 0, static_cast<std::int32_t>(gearRatios.size()) - 1);
    auto engineSpeed = [&](int g) {
        // The magnitude is used, so the direction of travel has to come from the sign of the
        // caller's drive.
        const float wheelRpm = std::abs(wheelSpeed) / (2 * eng::kPi * wheelRadius) * 60;
        return wheelRpm * gearRatios[static_cast<std::size_t>(g)] * finalDriveRatio;
    };
    // At most one gear changes per call. The two limits must lie far enough apart that a shift
    // does not trigger its opposite: 5600 rpm in first becomes about 3564 in second, still above
    // 2400.
    if (engineSpeed(gear) > shiftUpRPM && gear + 1 < static_cast<std::int32_t>(gearRatios.size())) ++gear;
    else if (engineSpeed(gear) < shiftDownRPM && gear > 0) --gear;
    rpm = running ? std::clamp(engineSpeed(gear), minRPM, maxRPM) : 0.f;
    // The clamp above makes `rpm` equal `maxRPM` at the limit, and the force is cut there.
    if (!running || rpm >= maxRPM) return 0;
    return maxTorque * gearRatios[static_cast<std::size_t>(gear)] * finalDriveRatio / wheelRadius;
}

void CarController::answers(eng::AnswerTable& t) {
    t.on<&CarController::StartEngine>(kStartEngine);
    t.on<&CarController::KillEngine>(kKillEngine);
}

// Both flags are needed to drive: `activate` runs the gearbox and the fuel burn, `controlsEnabled`
// lets the axes through.
void CarController::StartEngine() {
    activate = true;
    controlsEnabled = true;
}

void CarController::KillEngine() {
    activate = false;
    controlsEnabled = false;
}

void CarController::onFirstFrame() {
    wheels_ = getComponent<eng::WheeledBody>();
    body_ = getComponent<eng::RigidBody>();
    drivetrain_ = getComponent<Drivetrain>();
    sound_ = getComponent<SoundController>();
}

// Pulling back (-1) at 10 m/s gives brake 1 and drive 0; once the speed is down to 0.5 it gives
// drive -1. A centred axis gives neither, so the car coasts.
void CarController::pedals(float forwardSpeed, float& drive, float& brake) const {
    const float v = engine().input().axis(kVertical);
    drive = 0;
    brake = 0;
    if (v > 0) {
        if (forwardSpeed < -kStandstill) brake = v;
        else drive = v;
    } else if (v < 0) {
        if (forwardSpeed > kStandstill) brake = -v;
        else drive = v;
    }
}

void CarController::onPhysicsStep() {
    eng::WheeledBody* wheels = wheels_.get();
    eng::RigidBody* body = body_.get();
    // Leaving here keeps fuel, steering and the speed readings at their last values.
    if (!wheels || !body || wheels->wheelCount() == 0) return;
    const float dt = engine().time().deltaTime;
    const eng::Vec3 velocity = body->velocity();
    vSpeed = velocity.length();
    const float forwardSpeed = eng::dot(velocity, transform().forward());

    const bool driving = activate && controlsEnabled;
    float drive = 0, brake = 0;
    const float h = driving ? engine().input().axis(kHorizontal) : 0.f;
    if (driving) pedals(forwardSpeed, drive, brake);
    // An empty tank cuts only the drive; brakes and steering still answer.
    if (fuel <= 0) drive = 0;
    // At the default 3 per second, centre to full lock takes a third of a second. With the
    // controls off the target is 0, so the wheels straighten.
    steering = eng::moveTowards(steering, eng::clamp(h, -1.f, 1.f), steeringSpeed * dt);

    Drivetrain* gearbox = drivetrain_.get();
    const float radius = wheels->wheels.front().radius;
    // The gearbox gets `activate` rather than `driving`, so the engine keeps its idle speed while
    // the controls are off.
    const float forcePerThrottle = gearbox ? gearbox->update(forwardSpeed, radius, activate) : 0.f;
    if (gearbox) gearbox->throttle = std::abs(drive);
    const float perWheel =
        drivenWheels.empty() ? 0.f : drive * forcePerThrottle / static_cast<float>(drivenWheels.size());
    const float brakeEach = driving ? brake * brakeForce : parkingBrake;
    for (std::size_t i = 0; i < wheels->wheelCount(); ++i) wheels->setBrake(i, brakeEach);
    for (std::int32_t i : drivenWheels)
        if (i >= 0 && static_cast<std::size_t>(i) < wheels->wheelCount())
            wheels->setEngineForce(std::size_t(i), perWheel);
    for (std::int32_t i : steeredWheels)
        if (i >= 0 && static_cast<std::size_t>(i) < wheels->wheelCount())
            wheels->setSteering(std::size_t(i), steering * maxSteeringAngle);

    // Full throttle at the default rate empties 100 units in 200 seconds; a running engine without
    // throttle burns nothing.
    if (activate) fuel = std::max(0.f, fuel - std::abs(drive) * fuelConsumption * dt);
    measureSlip(*body);
}

// The sideways speed of the ground under each grounded tyre.
void CarController::measureSlip(const eng::RigidBody& body) {
    const eng::WheeledBody& wheels = *wheels_;
    const eng::Vec3 v = body.velocity();
    // The cross product below needs radians to yield metres per second.
    const eng::Vec3 w = body.angularVelocity() * eng::kDeg2Rad;
    const eng::Vec3 centre = body.worldCenterOfMass();
    slipVelo = 0;
    for (std::size_t i = 0; i < wheels.wheelCount(); ++i) {
        const eng::WheeledBody::WheelState& s = wheels.wheel(i);
        if (!s.grounded) continue;
        const eng::Vec3 at = v + eng::cross(w, s.contactPoint - centre);
        const float sideways = eng::dot(at, s.orientation * eng::Vec3::right());
        // The sign is kept: slides of 2 and -3 give -3. With no tyre on the ground the result
        // stays 0.
        if (std::abs(sideways) > std::abs(slipVelo)) slipVelo = sideways;
    }
}

void CarController::onFrame() {
    if (SoundController* sound = sound_.get()) sound->playerIn = controlsEnabled;
    eng::WheeledBody* wheels = wheels_.get();
    if (!wheels) return;
    for (std::size_t i = 0; i < wheelModels.size() && i < wheels->wheelCount(); ++i)
        if (eng::SceneObject* model = wheelModels[i].get())
            model->transform().setPositionAndRotation(wheels->wheel(i).position, wheels->wheel(i).orientation);
}

void Drivetrain::fields(eng::FieldTable& t) {
    t.field<&Drivetrain::maxRPM>("maxRPM");
    t.field<&Drivetrain::minRPM>("minRPM");
    t.field<&Drivetrain::gearRatios>("gearRatios");
    t.field<&Drivetrain::finalDriveRatio>("finalDriveRatio");
    t.field<&Drivetrain::maxTorque>("maxTorque");
    t.field<&Drivetrain::shiftUpRPM>("shiftUpRPM");
    t.field<&Drivetrain::shiftDownRPM>("shiftDownRPM");
    t.field<&Drivetrain::rpm>("rpm");
    t.field<&Drivetrain::throttle>("throttle");
    t.field<&Drivetrain::gear>("gear");
}

// The base call adds the inherited fields, which this list does not repeat.
void CarController::fields(eng::FieldTable& t) {
    VehicleControls::fields(t);
    t.field<&CarController::activate>("activate");
    t.field<&CarController::steering>("steering");
    t.field<&CarController::maxSteeringAngle>("maxSteeringAngle");
    t.field<&CarController::steeringSpeed>("steeringSpeed");
    t.field<&CarController::fuel>("fuel");
    t.field<&CarController::fuelConsumption>("fuelConsumption");
    t.field<&CarController::brakeForce>("brakeForce");
    t.field<&CarController::parkingBrake>("parkingBrake");
    t.field<&CarController::vSpeed>("vSpeed");
    t.field<&CarController::slipVelo>("slipVelo");
    t.field<&CarController::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&CarController::drivenWheels>("drivenWheels");
    t.field<&CarController::steeredWheels>("steeredWheels");
    t.field<&CarController::wheelModels>("wheelModels");
}
