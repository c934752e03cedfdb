/*
 * Switches the package car between parked and driven, with the player carried along as an inactive
 * child in between. Action does both directions as near mirror images: body, controls, camera,
 * engine, player and slash button change at once, then a short wait, then the off-screen
 * indicator. `waitTime` covers that wait, and `inCar` lets E start the way out. Apart from this,
 * the trigger deals crash damage whether or not anyone is driving.
 */
#include "vehicles/use_vehicle_new2.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/hud_manager.h"
#include "flow/level_manager.h"
#include "flow/off_screen_indicator.h"
#include "game/damage.h"
#include "vehicles/car_controller.h"

namespace {
constexpr float kEntryWait = 0.4f, kLeavingWait = 0.3f, kSecondKill = 2;
constexpr int kIndicatorStyle = 1;
constexpr int kCrashMessage = 500;
const eng::Name kWaitedEffect{"waitedeffect"};

}  // namespace

void UseVehicleNew2::answers(eng::AnswerTable& t) {
    t.on<&UseVehicleNew2::Action>(msg::Action);
    t.on<&UseVehicleNew2::waitedeffect>(kWaitedEffect);
}

void UseVehicleNew2::onFirstFrame() {
    CarScript->KillEngine();
    callLater(kWaitedEffect, kSecondKill);
}

void UseVehicleNew2::waitedeffect() { CarScript->KillEngine(); }

void UseVehicleNew2::onFrame() {
    if (inCar && engine().input().key(eng::Key::E)) startRoutine(Action(2), msg::Action);
}

void UseVehicleNew2::onTriggerEnter(eng::Collider& other) {
    // Sent upward, so hitting a collider on a child part also reaches a receiver on its parents.
    if (!other.object().hasTag(tag::Player)) other.object().send(msg::Damage, kCrashMessage, eng::Reach::Upward);
}

eng::Routine UseVehicleNew2::Action(int useVehicle) {
    // Checked before `waitTime` is set, so an unknown value cannot leave the car locked.
    if (useVehicle != 1 && useVehicle != 2) co_return;
    if (waitTime) co_return;
    waitTime = true;
    LevelManager* flow = LevelManager::m_instance.get();
    eng::RigidBody* body = getComponent<eng::RigidBody>();
    // A handle, since the indicator is used only after the wait.
    const eng::Handle<OffScreenIndicator> indicator = engine().findComponent<OffScreenIndicator>();
    if (useVehicle == 1) {
        if (body) body->setKinematic(false);
        if (flow) flow->CarControls();
        if (eng::SceneObject* camera = CarCamera.get()) {
            // Detached so that the car's movement and tilt no longer carry the camera.
            camera->transform().setParent(nullptr);
            camera->setActive(true);
        }
        CarScript->StartEngine();
        PlayerObject->setActive(false);
        // Parenting makes the inactive player travel with the car, which is why leaving sets no
        // position.
        PlayerObject->transform().setParent(&transform());
        inCar = true;
        if (flow) {
            flow->PlayerInCar();
            setActive(flow->ZhanJibtn, false);
        }
        co_await eng::seconds(kEntryWait);
        waitTime = false;
        if (indicator) indicator->RemoveIndicator(object());
    } else {
        if (body) body->setKinematic(true);
        if (flow) flow->NormalControls();
        PlayerObject->setActive(true);
        PlayerObject->transform().setParent(nullptr);
        if (eng::SceneObject* camera = CarCamera.get()) {
            camera->setActive(false);
            // Back under the car, the camera is carried along again until the next entry detaches
            // it.
            camera->transform().setParent(&transform());
        }
        CarScript->KillEngine();
        // The crosshair was hidden by the use ray on entry.
        if (HUDManager* hud = engine().findComponent<HUDManager>())
            if (eng::TintedRect* cross = hud->RootCross.get()) cross->object().setActive(true);
        inCar = false;
        if (flow) setActive(flow->ZhanJibtn, true);
        co_await eng::seconds(kLeavingWait);
        waitTime = false;
        if (indicator) indicator->AddIndicator(object(), kIndicatorStyle);
    }
}

void UseVehicleNew2::fields(eng::FieldTable& t) {
    t.field<&UseVehicleNew2::inCar>("inCar");
    t.field<&UseVehicleNew2::CarCamera>("CarCamera");
    t.field<&UseVehicleNew2::CarScript>("CarScript");
    t.field<&UseVehicleNew2::PlayerObject>("PlayerObject");
    t.field<&UseVehicleNew2::waitTime>("waitTime");
}
