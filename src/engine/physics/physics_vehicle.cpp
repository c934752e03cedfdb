// Wheeled bodies: Bullet's raycast vehicle on a body of ours, with its own
// ray filter so wheels stand on solid ground only.
#include <cmath>
#include <stdexcept>

#include "engine/physics/physics_world.h"
#include "engine/scene/field_table.h"

namespace eng {

namespace {

// Closest solid hit that is not the chassis itself.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    LayerMask mask;

    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* s, LayerMask m)
        : ClosestRayResultCallback(from, to), self(s), mask(m) {
        m_flags = kRayTestFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->hasContactResponse() && (std::uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
    }
};

class WheelCaster : public btVehicleRaycaster {
public:
    WheelCaster(btRigidBody& chassis, const LayerMask& mask) : chassis_(chassis), mask_(mask) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        btCollisionWorld* world = world_;
        if (!world) return nullptr;
        WheelRay ray(from, to, &chassis_, mask_);
        world->rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // The vehicle only tests the pointer; it solves friction against a fixed body.
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }
    btCollisionWorld* world_ = nullptr;

private:
    btRigidBody& chassis_;
    const LayerMask& mask_;
};

}  // namespace

// Radians a step: a wheel turning slower than this shows no spin.
constexpr btScalar kStillSpin = 1e-6f;

struct WheeledBody::Impl : btActionInterface {
    Impl(WheeledBody& o, RigidBody& b)
        : owner(o), body(b), caster(*b.impl()->body, o.groundLayers), vehicle(tuning, b.impl()->body.get(), &caster) {
        vehicle.setCoordinateSystem(0, 1, 2);
    }

    // Connection points are kept in the object's frame; the chassis frame is
    // the body's centre of mass, which moves when the body's shape changes.
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        if (unchanged()) return;
        caster.world_ = world;
        const btTransform toChassis = body.impl()->centerOfMass.inverse();
        for (std::size_t i = 0; i < owner.wheels.size(); ++i)
            vehicle.getWheelInfo(int(i)).m_chassisConnectionPointCS = toChassis * toBt(owner.wheels[i].connection);
        vehicle.updateVehicle(dt);
        publish();
        stale = false;
        lastPose = body.impl()->body->getWorldTransform();
        lastCenterOfMass = body.impl()->centerOfMass;
    }

    // A parked body (kinematic or asleep) standing where it stood, with the
    // same commands and no wheel still spinning in the air, would probe the
    // same ground again and report the same: the rays are skipped, as a
    // campaign parks many cars.
    bool unchanged() const {
        if (stale || !(body.isKinematic() || body.isSleeping())) return false;
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle.getWheelInfo(i);
            if (!w.m_raycastInfo.m_isInContact && std::abs(w.m_deltaRotation) > kStillSpin) return false;
        }
        return body.impl()->body->getWorldTransform() == lastPose && body.impl()->centerOfMass == lastCenterOfMass;
    }
    void debugDraw(btIDebugDraw*) override {}

    void publish() {
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle.getWheelInfo(i);
            WheelState& s = owner.states_[std::size_t(i)];
            s.grounded = w.m_raycastInfo.m_isInContact;
            s.contactPoint = toVec(w.m_raycastInfo.m_contactPointWS);
            s.contactNormal = toVec(w.m_raycastInfo.m_contactNormalWS);
            s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
            s.rotation = w.m_rotation * kRad2Deg;
            s.spin = w.m_deltaRotation * kRad2Deg;
            s.skid = w.m_skidInfo;
            vehicle.updateWheelTransform(i, false);
            s.position = toVec(w.m_worldTransform.getOrigin());
            s.orientation = toQuat(w.m_worldTransform.getRotation());
        }
    }

    WheeledBody& owner;
    RigidBody& body;
    btRaycastVehicle::btVehicleTuning tuning;
    WheelCaster caster;
    btRaycastVehicle vehicle;
    World* world = nullptr;
    // Set until the first update after enabling or a command change.
    bool stale = true;
    btTransform lastPose, lastCenterOfMass;
};

WheeledBody::WheeledBody() = default;

WheeledBody::~WheeledBody() {
    if (impl_ && impl_->world) impl_->world->removeAction(*impl_);
}

void WheeledBody::onEnable() {
    RigidBody* body = getComponent<RigidBody>();
    if (!body) throw std::logic_error("WheeledBody needs a RigidBody on its object");
    impl_ = std::make_unique<Impl>(*this, *body);
    states_.assign(wheels.size(), {});
    for (const Wheel& w : wheels) {
        btWheelInfo& info = impl_->vehicle.addWheel(toBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    w.suspensionRestLength, w.radius, impl_->tuning, false);
        info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100;
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        info.m_frictionSlip = w.frictionSlip;
        info.m_rollInfluence = w.rollInfluence;
        info.m_maxSuspensionForce = w.maxSuspensionForce;
    }
    impl_->world = &worldOf(*this);
    impl_->world->addAction(*impl_);
}

void WheeledBody::onDisable() {
    if (impl_ && impl_->world) impl_->world->removeAction(*impl_);
    impl_.reset();
}

// A changed command wakes the body; the same one every step lets a parked body sleep.
void WheeledBody::setEngineForce(std::size_t wheel, float newtons) {
    if (!impl_ || wheel >= states_.size()) throw std::out_of_range("WheeledBody: no such wheel");
    btWheelInfo& w = impl_->vehicle.getWheelInfo(int(wheel));
    if (w.m_engineForce == newtons) return;
    w.m_engineForce = newtons;
    impl_->stale = true;
    impl_->body.wakeUp();
}

void WheeledBody::setBrake(std::size_t wheel, float brake) {
    if (!impl_ || wheel >= states_.size()) throw std::out_of_range("WheeledBody: no such wheel");
    btWheelInfo& w = impl_->vehicle.getWheelInfo(int(wheel));
    if (w.m_brake == brake) return;
    w.m_brake = brake;
    impl_->stale = true;
    impl_->body.wakeUp();
}

void WheeledBody::setSteering(std::size_t wheel, float degrees) {
    if (!impl_ || wheel >= states_.size()) throw std::out_of_range("WheeledBody: no such wheel");
    const float radians = degrees * kDeg2Rad;
    if (impl_->vehicle.getSteeringValue(int(wheel)) == radians) return;
    impl_->vehicle.setSteeringValue(radians, int(wheel));
    impl_->stale = true;
    impl_->body.wakeUp();
}

void WheeledBody::Wheel::fields(FieldTable& t) {
    t.field<&Wheel::connection>("connection");
    t.field<&Wheel::radius>("radius").atLeast(0).unit("m");
    t.field<&Wheel::suspensionRestLength>("suspensionRestLength");
    t.field<&Wheel::maxSuspensionTravel>("maxSuspensionTravel");
    t.field<&Wheel::suspensionStiffness>("suspensionStiffness");
    t.field<&Wheel::dampingCompression>("dampingCompression");
    t.field<&Wheel::dampingRelaxation>("dampingRelaxation");
    t.field<&Wheel::frictionSlip>("frictionSlip");
    t.field<&Wheel::rollInfluence>("rollInfluence");
    t.field<&Wheel::maxSuspensionForce>("maxSuspensionForce");
}

void WheeledBody::fields(FieldTable& t) {
    t.field<&WheeledBody::wheels>("wheels");
    t.field<&WheeledBody::groundLayers>("groundLayers");
}

}  // namespace eng
