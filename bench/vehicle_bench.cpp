// One frame (one physics step) of four driven cars circling on raycast
// wheels and a flying helicopter, through the engine and the vehicle
// components, against a raw Bullet world stepping the same four raycast
// vehicles and the same helicopter body with the same forces.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"
#include "ratio.h"
#include "vehicles/car_controller.h"
#include "vehicles/helicopter_controller_new.h"

using namespace eng;

namespace {

constexpr float kStep = 0.02f;
constexpr int kCars = 4;
constexpr float kGroundSize = 600;
const Vec3 kChassis{2, 0.8f, 4};
constexpr float kCarMass = 800, kHeliMass = 1000, kRotorForce = 40000;
const Vec3 kWheelPoints[4] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
// Gentle circles (3° of lock, 53 m across) at no more than about 10.6 m/s,
// so no car rolls over or meets another: one gear of 3.3 × 3.6 up to 3000 rpm.
constexpr float kSteer = 0.1f;
const std::vector<float> kGears{3.3f};
constexpr float kMaxRpm = 3000;
constexpr float kWheelRadius = 0.4f;
const float kTopSpeed = kMaxRpm / (3.3f * 3.6f) / 60 * 2 * kPi * kWheelRadius;
// The raw world's drive force per rear wheel: the drivetrain's at full throttle, below top speed.
constexpr float kRawDrive = 320 * 3.3f * 3.6f / kWheelRadius / 2;

// Puts the cars at x = -180, -60, 60 and 180, inside ground that ends at 300 either way. Both
// scenes use it, so they start alike.
Vec3 carStart(int i) { return {-180.f + 120.f * float(i), 1.2f, 0}; }

struct EngineScene {
    Engine engine;
    EngineScene() {
        SceneObject& ground = engine.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({kGroundSize, 1, kGroundSize});
        for (int i = 0; i < kCars; ++i) {
            // Lives until the end of this loop pass, so it closes after the car's components have
            // all their fields set.
            Engine::BuildScope scope(engine);
            SceneObject& car = engine.createObject("Car");
            car.transform().setPosition(carStart(i));
            car.addComponent<BoxCollider>().setSize(kChassis);
            car.addComponent<RigidBody>().setMass(kCarMass);
            auto& wheels = car.addComponent<WheeledBody>();
            for (Vec3 p : kWheelPoints) {
                // Only the connection point is set here and the rest keeps the Wheel defaults.
                // RawScene writes its wheel numbers out by hand, so a changed default has to be
                // carried over there for the two scenes to stay comparable.
                WheeledBody::Wheel w;
                w.connection = p;
                wheels.wheels.push_back(w);
            }
            auto& gearbox = car.addComponent<Drivetrain>();
            gearbox.gearRatios = kGears;
            gearbox.maxRPM = kMaxRpm;
            auto& c = car.addComponent<CarController>();
            c.activate = true;
            c.controlsEnabled = true;
            c.fuel = 1e9f;
        }
        Engine::BuildScope scope(engine);
        SceneObject& heli = engine.createObject("Helicopter");
        heli.transform().setPosition({-20, 30, 0});
        heli.addComponent<BoxCollider>().setSize({3, 2, 8});
        heli.addComponent<RigidBody>().setMass(kHeliMass);
        auto& f = heli.addComponent<HelicopterControllerNew>();
        f.max_Rotor_Force = kRotorForce;
        f.max_tail_Rotor_Force = 6000;
        f.main_Rotor_Active = f.tail_Rotor_Active = true;
        f.controlsEnabled = f.playerInside = true;
        f.rotor_Velocity = 1;
        f.fuel = 1e9f;
        f.sensitivity = 2;
        f.stabilizacijasAtrums = 2;
        f.layerMask = kAllLayers;
        // The cars and the helicopter share this one input, and the benchmark loop does not set it
        // again.
        engine.input().setAxis(Name("Vertical"), 1);
        engine.input().setAxis(Name("Horizontal"), kSteer);
    }
};

// The same scene in plain Bullet. The world keeps bare pointers to the parts declared above it, so
// the member order matters: they must be built before it and destroyed after it.
struct RawScene {
    std::unique_ptr<btDefaultCollisionConfiguration> config = std::make_unique<btDefaultCollisionConfiguration>();
    std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
        std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<btDiscreteDynamicsWorld> world =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Bullet boxes take half extents where setSize takes full ones: the helicopter's 3 x 2 x 8
    // becomes 1.5, 1, 4.
    btBoxShape groundShape{btVector3(kGroundSize / 2, 0.5f, kGroundSize / 2)};
    btBoxShape chassisShape{toBt(kChassis * 0.5f)};
    btBoxShape heliShape{btVector3(1.5f, 1, 4)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRaycastVehicle::btVehicleTuning tuning;
    btRigidBody* heli = nullptr;

    // Mass 0 makes a static body and leaves the inertia zero. The returned reference stays valid
    // while `bodies` grows, because the vector moves only the owning pointers. The shape is not
    // copied and must outlive the body.
    btRigidBody& body(btCollisionShape& shape, float mass, Vec3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(toBt(at));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    RawScene() {
        world->setGravity(btVector3(0, -9.81f, 0));
        // Static boxes keep their bounds, as in the engine's world.
        world->setForceUpdateAllAabbs(false);
        body(groundShape, 0, {0, -0.5f, 0});
        raycaster = std::make_unique<btDefaultVehicleRaycaster>(world.get());
        for (int i = 0; i < kCars; ++i) {
            btRigidBody& chassis = body(chassisShape, kCarMass, carStart(i));
            // A sleeping chassis would drop out of the simulation and make the step look cheaper
            // than it is.
            chassis.setActivationState(DISABLE_DEACTIVATION);
            vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster.get()));
            btRaycastVehicle& v = *vehicles.back();
            v.setCoordinateSystem(0, 1, 2);
            for (Vec3 p : kWheelPoints) {
                // The two 0.4 values are the suspension's rest length and the wheel radius. The
                // reference points into the vehicle's wheel array, which the next addWheel may
                // move, so it is used only within this pass.
                btWheelInfo& w =
                    v.addWheel(toBt(p), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.4f, 0.4f, tuning, false);
                w.m_maxSuspensionTravelCm = 30;
                w.m_suspensionStiffness = 30;
                w.m_wheelsDampingCompression = 4.4f;
                w.m_wheelsDampingRelaxation = 2.3f;
                w.m_frictionSlip = 2;
                w.m_rollInfluence = 0.1f;
                w.m_maxSuspensionForce = 100000;
            }
            world->addAction(&v);
        }
        heli = &body(heliShape, kHeliMass, {-20, 30, 0});
        heli->setActivationState(DISABLE_DEACTIVATION);
    }
    // Members die in reverse order, so vehicles, bodies and shapes go before the world. They are
    // taken out here first, or the world's own destructor would reach freed bodies.
    ~RawScene() {
        for (auto& v : vehicles) world->removeAction(v.get());
        for (auto& b : bodies) world->removeRigidBody(b.get());
    }

    void step() {
        for (auto& v : vehicles) {
            // A wheel keeps its engine force until it is overwritten, so the zero must be applied
            // too. At 10.5 m/s each rear wheel, 2 and 3, gets 4752 N; at 10.6 m/s it gets none.
            const float drive = v->getRigidBody()->getLinearVelocity().length() < kTopSpeed ? kRawDrive : 0.f;
            v->applyEngineForce(drive, 2);
            v->applyEngineForce(drive, 3);
            v->setSteeringValue(kSteer * 30 * kDeg2Rad, 0);
            v->setSteeringValue(kSteer * 30 * kDeg2Rad, 1);
        }
        const btMatrix3x3& basis = heli->getWorldTransform().getBasis();
        // Bullet clears forces after a step, so this is applied anew each time. Along the body's
        // own up axis, 13,333 N against a weight of 9,810 N makes it climb.
        heli->applyCentralForce(basis * btVector3(0, kRotorForce / 3, 0));
        // With zero substeps Bullet advances by exactly the time given, in one step and without
        // carrying a remainder over.
        world->stepSimulation(kStep, 0, kStep);
    }
};

void BM_VehicleStepEngine(benchmark::State& state) {
    EngineScene s;
    // Two simulated seconds outside the timing, for the cars to drop onto their wheels and gather
    // speed. The Bullet benchmark must warm up equally long.
    for (int i = 0; i < 100; ++i) s.engine.frame(kStep);
    for (auto _ : state) s.engine.frame(kStep);
    const Vec3 heli = s.engine.findObject("Helicopter")->transform().position();
    // Written as a negated comparison so that a NaN height fails too.
    if (!(heli.y > 30)) state.SkipWithError("the helicopter is not flying");
    for (const auto& o : s.engine.allObjects())
        if (o->name() == "Car" && !(o->transform().up().y > 0.9f)) state.SkipWithError("a car rolled over");
}
BENCHMARK(BM_VehicleStepEngine);

void BM_VehicleStepBullet(benchmark::State& state) {
    RawScene s;
    for (int i = 0; i < 100; ++i) s.step();
    for (auto _ : state) s.step();
    // Column 1 is the chassis's up axis; its y is the cosine of the tilt, so 0.9 allows about 26
    // degrees.
    for (auto& v : s.vehicles)
        if (!(v->getRigidBody()->getWorldTransform().getBasis().getColumn(1).y() > 0.9f))
            state.SkipWithError("a car rolled over");
}
BENCHMARK(BM_VehicleStepBullet);

// The two names must match the registered benchmarks exactly. If Bullet's step took 100 µs, the
// engine's frame could take up to 110 µs.
[[maybe_unused]] const bool kVehicleGoal =
    bench::goal({"vehicle frame over raw Bullet vehicles", "BM_VehicleStepEngine", "BM_VehicleStepBullet", 1.1});

}  // namespace
