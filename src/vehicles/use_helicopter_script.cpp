/*
 * Runs boarding and leaving as one routine, started by the "Action" message, by E while aboard, or
 * by the helicopter's destruction. `waitTime` keeps a second run out until the first has finished
 * its wait, and `inCar` tells onFrame whether E means leaving. The flight model is switched
 * through its `controlsEnabled` and `playerInside` flags.
 */
#include "vehicles/use_helicopter_script.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/level_manager.h"
#include "game/damage.h"
#include "vehicles/helicopter_controller_new.h"
#include "vehicles/seating.h"

namespace {
constexpr float kBoardingWait = 0.4f, kLeavingWait = 0.3f;
const eng::Vec3 kBesideTheDoor{2, 0, 0};

}  // namespace

void UseHelicopterScript::answers(eng::AnswerTable& t) { t.on<&UseHelicopterScript::Action>(msg::Action); }

void UseHelicopterScript::onFirstFrame() { player(); }

eng::SceneObject* UseHelicopterScript::player() {
    if (!controller) controller = engine().findObject(TargetName);
    return controller.get();
}

void UseHelicopterScript::onFrame() {
    // A held key asks again every frame while `inCar` is true; Action drops the requests that
    // arrive during a wait.
    if (inCar && engine().input().key(eng::Key::E)) startRoutine(Action(2), msg::Action);
}

eng::Routine UseHelicopterScript::Action(int useVehicle) {
    // Without the player there is no one to seat or put out.
    if (waitTime || !player()) co_return;
    // Set before the first wait, since other calls can arrive while this one is suspended.
    waitTime = true;
    eng::SceneObject& body = *vehicleScript;
    // A handle, because boarding uses the flight model again after the wait, some frames later.
    const eng::Handle<HelicopterControllerNew> heli = body.getComponent<HelicopterControllerNew>();
    const float yaw = seating::yawOf(body.transform());
    if (useVehicle == 1) {
        eng::SceneObject& player = *controller;
        player.setActive(false);
        setActive(vehicle, true);
        setActive(fpCamera, true);
        inCar = true;
        if (auto* rb = body.getComponent<eng::RigidBody>()) rb->setKinematic(false);
        if (LevelManager* flow = LevelManager::m_instance.get()) flow->PlayerInHeli();
        // The player is already inactive here, so it is not seen moving to the cabin.
        seating::placeAboard(player, yaw, transform().position() + kBesideTheDoor, vehicle->transform());
        co_await eng::seconds(kBoardingWait);
        // `inCar` has been true since before the wait, but flying starts only now.
        heli->controlsEnabled = true;
        heli->playerInside = true;
        waitTime = false;
    } else if (useVehicle == 2) {
        setActive(fpCamera, false);
        inCar = false;
        heli->controlsEnabled = false;
        heli->playerInside = false;
        seating::unseat(*controller, yaw, getOutPosition->transform().position());
        // The player is already out; the wait only holds off a new boarding for 0.3 s.
        co_await eng::seconds(kLeavingWait);
        waitTime = false;
    }
}

void UseHelicopterScript::fields(eng::FieldTable& t) {
    t.field<&UseHelicopterScript::controller>("controller");
    t.field<&UseHelicopterScript::inCar>("inCar");
    t.field<&UseHelicopterScript::vehicleScript>("vehicleScript");
    t.field<&UseHelicopterScript::vehicle>("vehicle");
    t.field<&UseHelicopterScript::fpCamera>("fpCamera");
    t.field<&UseHelicopterScript::waitTime>("waitTime");
    t.field<&UseHelicopterScript::getOutPosition>("getOutPosition");
    t.field<&UseHelicopterScript::startEngine>("startEngine");
    t.field<&UseHelicopterScript::handbrake>("handbrake");
    t.field<&UseHelicopterScript::TargetName>("TargetName");
}
