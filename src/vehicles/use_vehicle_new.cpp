/*
 * Moves the player between walking and driving the buggy, with Action as the one routine behind
 * entering, leaving and being thrown out. Two flags on the car are switched at different moments:
 * `activate` at once, `controlsEnabled` only after the entry wait. Both ways out share getOut,
 * while `waitTime` and `inCar` decide which requests are let through.
 */
#include "vehicles/use_vehicle_new.h"

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "game/damage.h"
#include "vehicles/car_controller.h"
#include "vehicles/seating.h"

namespace {
constexpr float kEntryWait = 0.4f, kLeavingWait = 0.3f, kHandbrakeWait = 0.7f, kSettleDelay = 2;
// Below this speed leaving pulls the hand brake first.
constexpr float kHandbrakeSpeed = 0.5f;
constexpr int kThrownOutDamage = 1000;
const eng::Vec3 kBesideTheDoor{2, 0, 0};
const eng::Name kWaitedEffect{"waitedeffect"};

}  // namespace

void UseVehicleNew::answers(eng::AnswerTable& t) {
    t.on<&UseVehicleNew::Action>(msg::Action);
    t.on<&UseVehicleNew::waitedeffect>(kWaitedEffect);
}

void UseVehicleNew::onFirstFrame() {
    player();
    // Holds the parked buggy still until someone enters.
    if (vehicleScript)
        if (auto* rb = vehicleScript->getComponent<eng::RigidBody>()) rb->setKinematic(true);
}

void UseVehicleNew::onFrame() {
    if (inCar && engine().input().key(eng::Key::E)) startRoutine(Action(2), msg::Action);
}

eng::SceneObject* UseVehicleNew::player() {
    if (!controller) controller = engine().findObject(TargetName);
    return controller.get();
}

void UseVehicleNew::waitedeffect() {
    // Moves the player from the spot beside the door, where placeAboard put it, to the origin of
    // its parent.
    if (eng::SceneObject* p = player()) p->transform().setLocalPosition({0, 0, 0});
}

eng::Routine UseVehicleNew::Action(int useVehicle) {
    // Without the player there is no one to seat or put out.
    if (waitTime || !player()) co_return;
    waitTime = true;
    eng::SceneObject& body = *vehicleScript;
    const eng::Handle<CarController> car = body.getComponent<CarController>();
    // Both handles are used again after the entry wait, when frames have passed.
    const eng::Handle<eng::RigidBody> rb = body.getComponent<eng::RigidBody>();
    LevelManager* flow = LevelManager::m_instance.get();
    if (useVehicle == 1) {
        car->activate = true;
        rb->setKinematic(false);
        if (flow) flow->CarControls();
        if (auto* voice = getComponent<eng::SoundEmitter>()) {
            voice->clip = startEngine;
            voice->volume = 1;
            voice->play();
        }
        eng::SceneObject& player = *controller;
        player.setActive(false);
        setActive(vehicle, true);
        setActive(hands, true);
        inCar = true;
        if (flow) flow->PlayerInCar();
        seating::placeAboard(player, seating::yawOf(body.transform()), transform().position() + kBesideTheDoor,
                             vehicle->transform());
        // Runs apart from this routine: the controls come on after 0.4 s, this about 1.6 s later.
        callLater(kWaitedEffect, kSettleDelay);
        co_await eng::seconds(kEntryWait);
        car->controlsEnabled = true;
        rb->setKinematic(false);
        waitTime = false;
    } else if (useVehicle == 2) {
        car->activate = false;
        if (flow) flow->NormalControls();
        rb->setKinematic(true);
        // Brings back the crosshair that the use ray hid when E was pressed to enter.
        if (HUDManager* hud = engine().findComponent<HUDManager>())
            if (eng::TintedRect* cross = hud->RootCross.get()) cross->object().setActive(true);
        // At 0.3 the player gets out after 0.7 s and the routine ends after 1.0 s; at 5 the player
        // is out at once and the routine ends after 0.3 s. `inCar` stays true during the brake
        // pause, so only `waitTime` stops a held E from starting again.
        if (car->vSpeed < kHandbrakeSpeed) {
            rb->setKinematic(true);
            if (auto* voice = getComponent<eng::SoundEmitter>()) {
                voice->clip = handbrake;
                voice->volume = 1;
                voice->play();
            }
            co_await eng::seconds(kHandbrakeWait);
        }
        getOut(getOutPosition->transform().position());
        co_await eng::seconds(kLeavingWait);
        waitTime = false;
    } else if (useVehicle == 3) {
        // getOut activates the player before the damage is sent to it. `waitTime` is not cleared
        // in this branch, so later requests to this component are refused.
        getOut(seat->transform().position());
        controller->send(msg::ApplyDamage, kThrownOutDamage, eng::Reach::Object, eng::Receiver::Required);
    }
}

void UseVehicleNew::getOut(eng::Vec3 at) {
    setActive(vehicle, false);
    setActive(hands, false);
    // Ends the E check in onFrame.
    inCar = false;
    if (auto* car = vehicleScript->getComponent<CarController>()) car->controlsEnabled = false;
    // The player is still under the hidden `vehicle` here; unseat unparents it before activating
    // it, so it does not stay hidden with the interior.
    seating::unseat(*controller, seating::yawOf(vehicleScript->transform()), at);
}

void UseVehicleNew::fields(eng::FieldTable& t) {
    t.field<&UseVehicleNew::controller>("controller");
    t.field<&UseVehicleNew::inCar>("inCar");
    t.field<&UseVehicleNew::vehicleScript>("vehicleScript");
    t.field<&UseVehicleNew::vehicle>("vehicle");
    t.field<&UseVehicleNew::hands>("hands");
    t.field<&UseVehicleNew::waitTime>("waitTime");
    t.field<&UseVehicleNew::getOutPosition>("getOutPosition");
    t.field<&UseVehicleNew::startEngine>("startEngine");
    t.field<&UseVehicleNew::handbrake>("handbrake");
    t.field<&UseVehicleNew::seat>("seat");
    t.field<&UseVehicleNew::TargetName>("TargetName");
}
