// Vehicles as a level designer would set them up, for the scenes of the
// tests and benchmarks: a helicopter, a buggy, and what a target is sent.
// The shapes and tunings are these scenes', not the game's.
//
//   Helicopter                          Buggy
//   ├─ Body  (rigid body, layer 8)      ├─ Buggy Body (wheeled body, layer 8)
//   │  ├─ Main Rotor, Tail Rotor        │  ├─ Crash Trigger (ObjectSpeedNew)
//   │  ├─ Rotor Trigger (RotorHitNew)   │  ├─ Interior, Hands, Seat
//   │  ├─ Blades, Disc 1, Disc 2        │  ├─ Cam Holder, Steering Wheel
//   │  ├─ Dust, No Fuel                 │  └─ Wheel 0..3
//   │  └─ Cabin, Heli Camera            ├─ Buggy Get Out
//   ├─ Get Out                          └─ Buggy Wreck
//   └─ Wreck
#pragma once

#include <string>
#include <vector>

#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "game/damage.h"
#include "vehicles/buggy_damage.h"
#include "vehicles/buggy_feel.h"
#include "vehicles/car_controller.h"
#include "vehicles/helicopter_controller_new.h"
#include "vehicles/helicopter_health_new.h"
#include "vehicles/use_helicopter_script.h"
#include "vehicles/use_vehicle_new.h"

namespace vehicle_parts {

// Builds two vehicles as object trees under one root each, then wires their components together by
// plain pointers. Each spawn function creates the body first, hangs the parts under it, and fills
// in the scripts' fields last, since those point at objects and components made earlier. What
// comes back is a struct of borrowed pointers into the engine, so it is good only while the engine
// and those objects live. The two small helpers create and place the parts, and the message log
// records what reaches the object it sits on.
inline constexpr int kVehicleLayer = 8;

// `at` is local to `parent`; without a parent it is a world position. The collider is solid until
// the caller makes it a trigger.
inline eng::SceneObject& box(eng::Engine& engine, const std::string& name, eng::Vec3 at, eng::Vec3 size,
                             eng::Transform* parent = nullptr) {
    eng::SceneObject& o = engine.createObject(name, parent);
    o.transform().setLocalPosition(at);
    o.addComponent<eng::BoxCollider>().setSize(size);
    return o;
}

// Unlike box(), this needs a parent and adds no collider, so the part has no physical shape of its
// own. Left out, `at` puts it on the parent's origin.
inline eng::SceneObject& child(eng::Engine& engine, const std::string& name, eng::SceneObject& parent,
                               eng::Vec3 at = {}) {
    eng::SceneObject& o = engine.createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

// Counts what a target is sent: "ApplyDamage" amounts, "Damage" values, "Enable".
class MessageLog : public eng::Component {
public:
    // Amounts are kept one by one in order of arrival, so a test can check both how many came and
    // how large each was.
    std::vector<float> damage;
    std::vector<int> crash;
    int enabled = 0;
    void ApplyDamage(float d) { damage.push_back(d); }
    void Damage(int d) { crash.push_back(d); }
    void Enable() { ++enabled; }
    // Ties each message to its method. A new handler needs a row here as well as a method.
    static void answers(eng::AnswerTable& t) {
        t.on<&MessageLog::ApplyDamage>(msg::ApplyDamage);
        t.on<&MessageLog::Damage>(msg::Damage);
        t.on<&MessageLog::Enable>(msg::Enable);
    }
};

// Copies share the same vehicle: the struct owns nothing, and destroying it leaves the objects in
// the engine.
struct Helicopter {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* body = nullptr;
    HelicopterControllerNew* flight = nullptr;
    HelicopterHealthNew* health = nullptr;
    UseHelicopterScript* boarding = nullptr;
    eng::RigidBody* rb = nullptr;
    eng::SceneObject* rotorTrigger = nullptr;
    eng::SceneObject* cabin = nullptr;
    eng::SceneObject* camera = nullptr;
    eng::SceneObject* getOut = nullptr;
    eng::SceneObject* wreck = nullptr;
    eng::SoundEmitter* warning = nullptr;
    eng::ParticleEmitter* dust = nullptr;
};

struct Buggy {
    eng::SceneObject* root = nullptr;
    eng::SceneObject* body = nullptr;
    CarController* car = nullptr;
    Drivetrain* drivetrain = nullptr;
    eng::RigidBody* rb = nullptr;
    UseVehicleNew* seating = nullptr;
    BuggyDamageNew* damage = nullptr;
    ObjectSpeedNew* crash = nullptr;
    BuggyAdjustRotationNew* jolt = nullptr;
    SoundController* sound = nullptr;
    eng::SceneObject* interior = nullptr;
    eng::SceneObject* hands = nullptr;
    eng::SceneObject* seat = nullptr;
    eng::SceneObject* camHolder = nullptr;
    eng::SceneObject* steeringWheel = nullptr;
    eng::SceneObject* getOut = nullptr;
    eng::SceneObject* wreck = nullptr;
    std::vector<eng::SceneObject*> wheels;
};

// Parked on the ground at `at`, facing +z; rotors, tail and tunings as a designer might set them.
inline Helicopter spawnHelicopter(eng::Engine& engine, eng::Vec3 at, float hitPoints = 1000, float fuel = 100) {
    Helicopter h;
    // Lives until the return, so it covers the wiring at the end as well as the creation of the
    // objects.
    eng::Engine::BuildScope scope(engine);
    h.root = &engine.createObject("Helicopter");
    h.root->transform().setPosition(at);
    // Two high and centred one above the root, the hull spans y 0 to 2, so its underside rests at
    // the height of `at`.
    h.body = &box(engine, "Body", {0, 1, 0}, {3, 2, 8}, &h.root->transform());
    h.body->setLayer(kVehicleLayer);
    h.rb = &h.body->addComponent<eng::RigidBody>();
    h.rb->setMass(1000);
    // The body itself damps no spin; whatever slows a turn has to come from elsewhere.
    h.rb->setAngularDrag(0);
    h.body->addComponent<eng::SoundEmitter>();
    h.flight = &h.body->addComponent<HelicopterControllerNew>();
    h.health = &h.body->addComponent<HelicopterHealthNew>();
    h.boarding = &h.body->addComponent<UseHelicopterScript>();
    eng::SceneObject& mainRotor = child(engine, "Main Rotor", *h.body, {0, 1.2f, 0});
    eng::SceneObject& tailRotor = child(engine, "Tail Rotor", *h.body, {0.4f, 0.5f, -4});
    // Spans y 1.3 to 1.7 above the body's centre, clear of the hull's top at 1. It reaches 4 to
    // each side where the hull reaches 1.5, so a wall beside the helicopter meets the rotor first.
    h.rotorTrigger = &box(engine, "Rotor Trigger", {0, 1.5f, 0}, {8, 0.4f, 8}, &h.body->transform());
    h.rotorTrigger->getComponent<eng::BoxCollider>()->setTrigger(true);
    h.rotorTrigger->setLayer(eng::kIgnoreRaysLayer);
    auto& rotorHit = h.rotorTrigger->addComponent<RotorHitNew>();
    // The health component must already be on the body here, or the trigger would be handed a null
    // pointer.
    rotorHit.hhp = h.health;
    // The blades and the first disc hang under the main rotor, the second disc under the tail
    // rotor, so each turns with its own rotor.
    eng::SceneObject& blades = child(engine, "Blades", mainRotor);
    blades.addComponent<eng::Renderer>();
    eng::SceneObject& disc1 = child(engine, "Disc 1", mainRotor);
    disc1.addComponent<eng::Renderer>();
    eng::SceneObject& disc2 = child(engine, "Disc 2", tailRotor);
    disc2.addComponent<eng::Renderer>();
    eng::SceneObject& dust = child(engine, "Dust", *h.body);
    h.dust = &dust.addComponent<eng::ParticleEmitter>();
    eng::SceneObject& noFuel = child(engine, "No Fuel", *h.body);
    h.warning = &noFuel.addComponent<eng::SoundEmitter>();
    h.warning->clip = eng::makeSound("NoFuel", 1);
    h.warning->loop = true;
    // Set to loop but switched off, so it stays silent until something enables it.
    h.warning->setEnabled(false);
    eng::SceneObject& smoke = child(engine, "Smoke", *h.body);
    // Smoke and its sound start off; the health component is given this object as its `particle`
    // below.
    smoke.addComponent<eng::ParticleEmitter>().playOnCreate = false;
    smoke.addComponent<eng::SoundEmitter>().setEnabled(false);
    h.cabin = &child(engine, "Cabin", *h.body);
    h.cabin->setActive(false);
    h.camera = &child(engine, "Heli Camera", *h.body, {0, 3, -12});
    h.camera->addComponent<eng::Camera>();
    h.camera->setActive(false);
    // Beside the body under the root, so the body's own motion does not carry it. It lies 2.5 out
    // from the hull's side.
    h.getOut = &child(engine, "Get Out", *h.root, {-4, 1.02f, 0});
    h.wreck = &child(engine, "Wreck", *h.root);
    h.wreck->addComponent<MessageLog>();
    h.wreck->setActive(false);

    HelicopterControllerNew& f = *h.flight;
    f.main_Rotor_Object = &mainRotor;
    f.tail_Rotor_Object = &tailRotor;
    // Applied in full to the mass of 1000, this force would give an acceleration of 40.
    f.max_Rotor_Force = 40000;
    f.max_Rotor_Velocity = 2000;
    f.max_tail_Rotor_Force = 6000;
    f.max_Tail_Rotor_Velocity = 3000;
    f.forward_Rotor_Torque_Multiplier = 0.05f;
    f.sideways_Rotor_Torque_Multiplier = 0.05f;
    f.main_Rotor_Active = true;
    f.tail_Rotor_Active = true;
    f.fuel = fuel;
    f.noFuelSoundGO = &noFuel;
    f.rotatorSound = eng::makeSound("Rotor", 2);
    f.rotatorTextureGO1 = &disc1;
    f.rotatorTextureGO2 = &disc2;
    f.bladesTextureGO = &blades;
    f.rayDistance = 2;
    f.sensitivity = 2;
    f.stabilizacijasAtrums = 2;
    f.dustEffect = h.dust;
    // Layer 0 alone: the hull is on layer 8, so a ray with this mask passes through the
    // helicopter's own body.
    f.layerMask = eng::layerBit(0);

    h.health->hitPoints = hitPoints;
    h.health->deadReplacement = h.wreck;
    h.health->particle = &smoke;
    h.health->vScript = h.boarding;

    // Mind the names: `vehicleScript` takes the body that carries the scripts, `vehicle` the
    // cabin, which starts inactive.
    h.boarding->vehicleScript = h.body;
    h.boarding->vehicle = h.cabin;
    h.boarding->fpCamera = h.camera;
    h.boarding->getOutPosition = h.getOut;
    return h;
}

// `explosion`: what its destruction spawns.
inline Buggy spawnBuggy(eng::Engine& engine, eng::Vec3 at, const eng::Template& explosion, int hitPoints = 100) {
    Buggy b;
    eng::Engine::BuildScope scope(engine);
    b.root = &engine.createObject("Buggy");
    b.root->transform().setPosition(at);
    // The hull spans y 0.5 to 1.3 above the root, leaving room for the wheels beneath.
    b.body = &box(engine, "Buggy Body", {0, 0.9f, 0}, {2, 0.8f, 4}, &b.root->transform());
    b.body->setLayer(kVehicleLayer);
    b.rb = &b.body->addComponent<eng::RigidBody>();
    b.rb->setMass(800);
    auto& wheels = b.body->addComponent<eng::WheeledBody>();
    // Order matters: indices 0 and 1 are the pair at positive z, 2 and 3 the pair at negative z.
    // The connections are local to the body.
    for (eng::Vec3 p :
         {eng::Vec3{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}}) {
        eng::WheeledBody::Wheel w;
        w.connection = p;
        wheels.wheels.push_back(w);
    }
    b.drivetrain = &b.body->addComponent<Drivetrain>();
    b.car = &b.body->addComponent<CarController>();
    b.body->addComponent<eng::SoundEmitter>();
    b.sound = &b.body->addComponent<SoundController>();
    b.sound->engine = eng::makeSound("Engine", 1);
    b.sound->skid = eng::makeSound("Skid", 1);
    b.seating = &b.body->addComponent<UseVehicleNew>();
    b.damage = &b.body->addComponent<BuggyDamageNew>();

    // Larger than the hull and shifted forward: it ends at z 2.5 against the hull's 2, but at -2.1
    // against -2 behind, so an obstacle ahead enters it before touching the hull.
    eng::SceneObject& trigger = box(engine, "Crash Trigger", {0, 0.2f, 0.2f}, {2.4f, 1, 4.6f}, &b.body->transform());
    trigger.getComponent<eng::BoxCollider>()->setTrigger(true);
    trigger.setLayer(eng::kIgnoreRaysLayer);
    trigger.addComponent<eng::SoundEmitter>();
    b.crash = &trigger.addComponent<ObjectSpeedNew>();
    b.interior = &child(engine, "Interior", *b.body);
    b.interior->setActive(false);
    b.hands = &child(engine, "Hands", *b.body);
    b.hands->setActive(false);
    b.seat = &child(engine, "Seat", *b.body, {0, 0.5f, 0});
    b.camHolder = &child(engine, "Cam Holder", *b.body, {0, 1.5f, -5});
    b.jolt = &b.camHolder->addComponent<BuggyAdjustRotationNew>();
    b.steeringWheel = &child(engine, "Steering Wheel", *b.body, {-0.4f, 0.6f, 0.5f});
    auto& wheelTurn = b.steeringWheel->addComponent<RotatetWheel>();
    wheelTurn.maxSteeringAngle = 90;
    wheelTurn.carcontroller = b.car;
    // These are the wheels' visible objects, apart from the physical wheels above. They start at
    // the body's origin, and the car gets them in the same order as `b.wheels`.
    for (int i = 0; i < 4; ++i) {
        b.wheels.push_back(&child(engine, "Wheel " + std::to_string(i), *b.body));
        b.car->wheelModels.emplace_back(b.wheels.back());
    }
    b.getOut = &child(engine, "Buggy Get Out", *b.root, {-3, 1.02f, 0});
    b.wreck = &child(engine, "Buggy Wreck", *b.root);
    b.wreck->setActive(false);

    b.jolt->car = b.car;
    // The component is pointed at the very object it sits on.
    b.jolt->camHolder = b.camHolder;
    b.jolt->returnSpeed = 2;
    b.seating->vehicleScript = b.body;
    b.seating->vehicle = b.interior;
    b.seating->hands = b.hands;
    b.seating->getOutPosition = b.getOut;
    b.seating->startEngine = eng::makeSound("StartEngine", 1);
    b.seating->handbrake = eng::makeSound("Handbrake", 0.5f);
    b.seating->seat = b.seat;
    b.damage->cc = b.car;
    b.damage->hitPoints = hitPoints;
    b.damage->vScript = b.seating;
    b.damage->deadReplacement = b.wreck;
    // Must follow the loop that fills `b.wheels`; indexing the empty vector would be undefined
    // behaviour.
    b.damage->unparentWheels = {b.wheels[0], b.wheels[1]};
    b.damage->explosion = explosion;
    b.damage->explosion2 = explosion;
    b.damage->pos = b.body;
    // Links the crash trigger to the damage, camera and seating components, so one hit can reach
    // all three.
    b.crash->crashSound = eng::makeSound("Crash", 1);
    b.crash->bDamage = b.damage;
    b.crash->camRot = b.jolt;
    b.crash->uw = b.seating;
    return b;
}

}  // namespace vehicle_parts
