/*
 * Enters the vehicle component classes into the engine's registry, each under a string equal to
 * its class name.
 */
#include "vehicles/components.h"

#include "engine/content/component_registry.h"
#include "vehicles/buggy_damage.h"
#include "vehicles/buggy_feel.h"
#include "vehicles/car_control.h"
#include "vehicles/car_controller.h"
#include "vehicles/helicopter_controller_new.h"
#include "vehicles/helicopter_health_new.h"
#include "vehicles/horse_control.h"
#include "vehicles/parachute_script_new.h"
#include "vehicles/use_helicopter_script.h"
#include "vehicles/use_vehicle_new.h"
#include "vehicles/use_vehicle_new2.h"
#include "vehicles/use_vehicle_script_new.h"
#include "vehicles/vehicle_camera_new.h"

// Content finds a class by the string, so renaming a class here must not change the string unless
// the content changes too. A new component needs both its header above and a line below.
void registerVehicleComponents(eng::ComponentRegistry& r) {
    r.add<AudioController>("AudioController");
    r.add<BuggyAdjustRotationNew>("BuggyAdjustRotationNew");
    r.add<BuggyDamageNew>("BuggyDamageNew");
    r.add<CarControl>("CarControl");
    r.add<CarController>("CarController");
    r.add<CollisionDetector>("CollisionDetector");
    // Registered apart from CarController, which looks for a Drivetrain on its own object and gets
    // no drive force without one.
    r.add<Drivetrain>("Drivetrain");
    r.add<HelicopterControllerNew>("HelicopterControllerNew");
    r.add<HelicopterHealthNew>("HelicopterHealthNew");
    r.add<HorseControl>("HorseControl");
    r.add<Jerrycan>("Jerrycan");
    r.add<ObjectSpeedNew>("ObjectSpeedNew");
    r.add<ParachuteScriptNew>("ParachuteScriptNew");
    r.add<RotatetWheel>("RotatetWheel");
    r.add<RotorHitNew>("RotorHitNew");
    r.add<SkitEmiterNew>("SkitEmiterNew");
    r.add<SoundController>("SoundController");
    r.add<UseHelicopterScript>("UseHelicopterScript");
    r.add<UseVehicleNew>("UseVehicleNew");
    r.add<UseVehicleNew2>("UseVehicleNew2");
    r.add<UseVehicleScriptNew>("UseVehicleScriptNew");
    r.add<VehicleCameraNew>("VehicleCameraNew");
}
