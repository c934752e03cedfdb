/*
 * Turns contacts into damage and damage into the buggy's end. The crash trigger measures movement
 * per physics step and, on a fast contact, passes damage to what was hit and directly to the
 * buggy's own hit points. Those are mirrored into the car controller, and when they run out a
 * routine throws the driver out, detaches what must outlast the buggy and destroys the rest. The
 * same routine also answers op::Detonate.
 */
#include "vehicles/buggy_damage.h"

#include <cmath>

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "vehicles/buggy_feel.h"
#include "vehicles/car_controller.h"
#include "vehicles/use_vehicle_new.h"

namespace {
constexpr float kDetonationDelay = 0.1f;
constexpr float kWheelMass = 40, kWheelLift = 1, kWheelPush = 40000;
// The wheel's hull: an octagonal disc of the buggy's wheel size, its axle along x.
constexpr float kWheelRadius = 0.4f, kWheelHalfWidth = 0.15f;
// In metres per physics step, like ObjectSpeedNew::speed.
constexpr float kRunOverSpeed = 5;
constexpr float kRunOverDamage = 3000, kSelfDamage = 2;
constexpr int kCrashMessage = 500;

// Adds two rings of eight points, first at x = -0.15, then at x = 0.15. For i = 2 the angle is a
// quarter turn, which puts the point at y = 0, z = 0.4.
void wheelHull(std::vector<eng::Vec3>& points, std::vector<int>& triangles) {
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * eng::kPi / 4;
            points.push_back(
                {side ? kWheelHalfWidth : -kWheelHalfWidth, kWheelRadius * std::cos(a), kWheelRadius * std::sin(a)});
        }
    // A fan from point 0 over the first ring, {0, 1, 2} to {0, 6, 7}.
    for (int i = 1; i < 7; ++i) triangles.insert(triangles.end(), {0, i, i + 1});
}
}  // namespace

void BuggyDamageNew::answers(eng::AnswerTable& t) {
    t.on<&BuggyDamageNew::ApplyDamage>(msg::ApplyDamage);
    t.on<&BuggyDamageNew::Detonate>(op::Detonate);
}

void BuggyDamageNew::onFirstFrame() { cc->hitPoints = hitPoints; }

void BuggyDamageNew::ApplyDamage(float damage) {
    // Once the points are used up, later hits end here, so damage starts the detonation only once.
    if (hitPoints < 1) return;
    // The cast drops the fraction: 12 points hit by 4.8 leave 8, and a hit below 1 costs nothing.
    // The result may go below 0, and the controller gets it unclamped.
    hitPoints -= static_cast<std::int32_t>(damage);
    if (CarController* car = cc.get()) car->hitPoints = hitPoints;
    if (hitPoints <= 0) startRoutine(Detonate(), op::Detonate);
}

eng::Routine BuggyDamageNew::Detonate() {
    // The exit runs as a routine of the seating component and is not awaited, so the delay below
    // passes alongside it.
    if (UseVehicleNew* seating = vScript.get(); seating && seating->inCar)
        seating->startRoutine(seating->Action(3), msg::Action);
    co_await eng::seconds(kDetonationDelay);
    if (eng::SceneObject* wreck = deadReplacement.get()) {
        wreck->setActive(true);
        // Without a parent the wreck is not removed along with the buggy at the end.
        wreck->transform().setParent(nullptr);
    }
    for (const auto& w : unparentWheels)
        if (eng::SceneObject* wheel = w.get()) throwOff(*wheel);
    if (eng::SceneObject* at = pos.get()) {
        if (explosion) engine().spawn(explosion, at->transform().position(), eng::Quat::identity());
        if (explosion2) engine().spawn(explosion2, at->transform().position(), at->transform().rotation());
    }
    // Has to stay last: this component sits below the destroyed parent, and `pos` is still read
    // just above.
    if (eng::Transform* buggy = transform().parent()) engine().destroy(buggy->object());
}

// Detaches the wheel first, so it outlives the buggy, then gives it a convex collider and a body
// of its own. The mass is set before the push, and the push follows Vec3::up(), not the wheel's
// tilted axis.
void BuggyDamageNew::throwOff(eng::SceneObject& wheel) {
    wheel.transform().setParent(nullptr);
    std::vector<eng::Vec3> points;
    std::vector<int> triangles;
    wheelHull(points, triangles);
    auto& hull = wheel.addComponent<eng::MeshCollider>();
    hull.setMesh(std::move(points), std::move(triangles));
    hull.setConvex(true);
    auto& body = wheel.addComponent<eng::RigidBody>();
    body.setMass(kWheelMass);
    wheel.transform().setPosition(wheel.transform().position() + eng::Vec3{0, kWheelLift, 0});
    body.addForce(eng::Vec3::up() * kWheelPush);
}

// --- Crashes ------------------------------------------------------------------------------------

void ObjectSpeedNew::onFirstFrame() { lastPosition = transform().position(); }

// The trigger handler reads the value left by the latest step.
void ObjectSpeedNew::onPhysicsStep() {
    const eng::Vec3 here = transform().position();
    speed = eng::distance(here, lastPosition);
    lastPosition = here;
}

void ObjectSpeedNew::onTriggerEnter(eng::Collider& other) {
    eng::SoundEmitter* voice = getComponent<eng::SoundEmitter>();
    // Set on slow contacts too, but played only in the fast branch.
    if (voice) voice->clip = crashSound;
    eng::SceneObject& hit = other.object();
    if (speed > kRunOverSpeed) {
        // A receiver tagged as player is spared this hit, though the message at the end still goes
        // to it. At speed 6 another receiver takes 18000 and the buggy loses 12.
        if (hit.name() == objname::DamageReceiver && !hit.hasTag(tag::Player))
            hit.send(msg::ApplyDamage, speed * kRunOverDamage, eng::Reach::Upward);
        if (uw && uw->inCar && camRot) camRot->Crash();
        if (bDamage) bDamage->ApplyDamage(speed * kSelfDamage);
        if (voice) {
            voice->volume = 1;
            voice->play();
        }
    }
    hit.send(msg::Damage, kCrashMessage, eng::Reach::Upward);
}

void BuggyDamageNew::fields(eng::FieldTable& t) {
    t.field<&BuggyDamageNew::cc>("cc");
    t.field<&BuggyDamageNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&BuggyDamageNew::vScript>("vScript");
    t.field<&BuggyDamageNew::deadReplacement>("deadReplacement");
    t.field<&BuggyDamageNew::unparentWheels>("unparentWheels");
    t.field<&BuggyDamageNew::explosion>("explosion");
    t.field<&BuggyDamageNew::explosion2>("explosion2");
    t.field<&BuggyDamageNew::pos>("pos");
    t.field<&BuggyDamageNew::minDamage>("minDamage").atLeast(0).unit("hit points");
}

void ObjectSpeedNew::fields(eng::FieldTable& t) {
    t.field<&ObjectSpeedNew::speed>("speed");
    t.field<&ObjectSpeedNew::lastPosition>("lastPosition");
    t.field<&ObjectSpeedNew::crashSound>("crashSound");
    t.field<&ObjectSpeedNew::bDamage>("bDamage");
    t.field<&ObjectSpeedNew::camRot>("camRot");
    t.field<&ObjectSpeedNew::uw>("uw");
}
