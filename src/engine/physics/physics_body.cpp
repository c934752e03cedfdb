/*
 * Wraps a Bullet rigid body: settings live on the wrapper and are turned into Bullet state by the
 * apply functions of Impl. Drag, gravity and rotation freezing act on the Bullet body at once,
 * while mass and kinematic changes are reported to the physics world. Every push passes through
 * one gate that refuses unregistered and kinematic bodies, flushes pending world changes and wakes
 * the body. Callers give angular velocity in degrees, Bullet works in radians, and the conversion
 * happens here.
 */
#include <cmath>
#include "engine/scene/field_table.h"

#include "engine/physics/physics_world.h"

namespace eng {

namespace {
// Bullet's damping multiplies velocity by (1 - d)^dt each step.
float dampingOf(float drag) { return 1.f - std::exp(-std::max(drag, 0.f)); }
}  // namespace

// The compound starts empty and no motion state is given. Bullet keeps a plain pointer to the
// shape, so the compound must stay alive as long as the body uses it. The user pointer leads from
// a Bullet body back to its owner.
RigidBody::Impl::Impl(RigidBody& b) : owner(b), compound(std::make_unique<btCompoundShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get());
    body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&owner);
    body->setUserIndex2(1);
    body->setUserIndex(0);
    body->setSleepingThresholds(0.1f, 0.1f);
}

// Reads the stored inertia, so that must be current before this runs.
void RigidBody::Impl::applyMassProps() {
    btRigidBody& rb = *body;
    if (owner.isKinematic()) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        // Bullet marks a body of zero mass as static. That flag has to come off again for the body
        // to count as kinematic alone.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The floor keeps a mass of zero or less from turning a dynamic body static.
        rb.setMassProps(std::max(owner.mass(), 1e-4f), inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because a plain setActivationState is ignored while the body is held at
        // DISABLE_DEACTIVATION, as it is after being kinematic.
        rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setAngularFactor(owner.freezeRotation() ? 0.f : 1.f);
    // setMassProps changes just the local inverse inertia; the world-space tensor has to be
    // rebuilt from it.
    rb.updateInertiaTensor();
}

// A drag of 1 gives a damping of about 0.632, leaving 0.368 of the speed after one second whatever
// the step length. Negative drag counts as zero.
void RigidBody::Impl::applyDamping() { body->setDamping(dampingOf(owner.drag()), dampingOf(owner.angularDrag())); }

void RigidBody::Impl::applyGravity(const btVector3& worldGravity) {
    if (owner.useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(worldGravity);
    } else {
        // The flag stops Bullet's world from writing its own gravity into the body when it is
        // added or world gravity changes. The zero clears what was set before.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
}

RigidBody::RigidBody() : impl_(std::make_unique<Impl>(*this)) {}

RigidBody::~RigidBody() {
    if (impl_->world) impl_->world->removeBody(*this, true);
}

void RigidBody::onEnable() { worldOf(*this).addBody(*this); }

void RigidBody::onDisable() {
    if (impl_->world) impl_->world->removeBody(*this, false);
}

// Only stores the value and tells the world. An unregistered body just keeps the number.
void RigidBody::setMass(float m) {
    mass_ = m;
    if (impl_->world) impl_->world->bodyChanged(*this);
}

void RigidBody::setDrag(float d) {
    drag_ = d;
    impl_->applyDamping();
}

void RigidBody::setAngularDrag(float d) {
    angularDrag_ = d;
    impl_->applyDamping();
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    impl_->applyGravity(toBt(engine().part<eng::Physics>().gravity()));
    // A sleeping body is not integrated, so without this it would hang in place when gravity comes
    // back.
    if (on) impl_->body->activate(true);
}

void RigidBody::setKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (impl_->world) impl_->world->bodyChanged(*this);
}

void RigidBody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    impl_->body->setAngularFactor(on ? 0.f : 1.f);
    // A zero angular factor blocks new torque but leaves existing spin running, so the spin is
    // cleared too.
    if (on) impl_->body->setAngularVelocity(btVector3(0, 0, 0));
}

Vec3 RigidBody::velocity() const { return toVec(impl_->body->getLinearVelocity()); }

void RigidBody::setVelocity(Vec3 v) {
    impl_->body->setLinearVelocity(toBt(v));
    impl_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const { return toVec(impl_->body->getAngularVelocity()) * kRad2Deg; }

void RigidBody::setAngularVelocity(Vec3 w) {
    // Bullet's setter ignores the angular factor, so a frozen body must be guarded here.
    if (freezeRotation_) return;
    impl_->body->setAngularVelocity(toBt(w * kDeg2Rad));
    impl_->body->activate(true);
}

// Flushing first may put the body into Bullet's world, so inWorld is tested after it. Otherwise
// the centre is worked out from the transform and the stored local centre.
Vec3 RigidBody::worldCenterOfMass() const {
    if (impl_->world) impl_->world->flush();
    if (impl_->inWorld) return toVec(impl_->body->getCenterOfMassPosition());
    return toVec((poseOf(transform()) * impl_->centerOfMass).getOrigin());
}

void RigidBody::wakeUp() { impl_->body->activate(true); }

// A body that is merely about to sleep still counts as awake, and so does one held at
// DISABLE_DEACTIVATION.
bool RigidBody::isSleeping() const { return impl_->body->getActivationState() == ISLAND_SLEEPING; }

// --- Pushes ---------------------------------------------------------------------------

namespace {
// The body to push, brought up to date; null when pushes do nothing.
btRigidBody* pushable(const RigidBody& b) {
    if (!b.impl()->world || b.isKinematic()) return nullptr;
    // Must come before the caller reads mass, inertia or centre of mass, which a pending change
    // may alter.
    b.impl()->world->flush();
    btRigidBody* rb = b.impl()->body.get();
    rb->activate(true);
    return rb;
}

float massOf(const btRigidBody& rb) { return rb.getInvMass() > 0 ? 1.f / rb.getInvMass() : 0.f; }
}  // namespace

// Forces build up until the next step, impulses change velocity at once. Bullet divides both by
// mass, so the mass-independent modes multiply by it first: with mass 2 and v 3, VelocityChange
// applies an impulse of 6 and gains 3, while Impulse gains 1.5.
void RigidBody::pushLinear(Vec3 v, ForceMode mode) {
    btRigidBody* rb = pushable(*this);
    if (!rb) return;
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(toBt(v)); break;
        case ForceMode::Acceleration: rb->applyCentralForce(toBt(v * massOf(*rb))); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(toBt(v)); break;
        case ForceMode::VelocityChange: rb->applyCentralImpulse(toBt(v * massOf(*rb))); break;
    }
}

// Force and Impulse take t as a plain torque; the other two modes read it as degrees.
void RigidBody::pushAngular(Vec3 t, ForceMode mode) {
    btRigidBody* rb = pushable(*this);
    if (!rb) return;
    // Mass-independent modes: turn the angular change into a torque through the inertia.
    auto throughInertia = [&](Vec3 degrees) {
        // An axis with zero inverse inertia cannot turn, so it gets zero instead of a division by
        // zero.
        const btVector3 inv = rb->getInvInertiaDiagLocal();
        const btVector3 local(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                              inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& r = rb->getWorldTransform().getBasis();
        // The inertia is diagonal only in the body's own axes: rotate in, scale, rotate back. With
        // inertia 2 about x, 90 degrees becomes 1.571 radians and a torque of 3.142, which Bullet
        // divides by 2 again.
        return r * (local * (r.transpose() * toBt(degrees * kDeg2Rad)));
    };
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(toBt(t)); break;
        case ForceMode::Acceleration: rb->applyTorque(throughInertia(t)); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(toBt(t)); break;
        case ForceMode::VelocityChange: rb->applyTorqueImpulse(throughInertia(t)); break;
    }
}

void RigidBody::addForce(Vec3 force, ForceMode mode) { pushLinear(force, mode); }

void RigidBody::addRelativeForce(Vec3 localForce, ForceMode mode) {
    pushLinear(transform().rotation() * localForce, mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) { pushAngular(torque, mode); }

void RigidBody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    pushAngular(transform().rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* rb = pushable(*this);
    if (!rb) return;
    // Bullet wants the offset from the centre of mass in world axes, not the point itself.
    const btVector3 arm = toBt(worldPoint) - rb->getCenterOfMassPosition();
    const float scale = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? massOf(*rb) : 1.f;
    const btVector3 f = toBt(force * scale);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb->applyForce(f, arm);
    else rb->applyImpulse(f, arm);
}

// Pushes along a line through the centre of mass, so it adds no spin. A radius of zero or less
// means full force at any distance.
void RigidBody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    if (!pushable(*this)) return;
    const Vec3 com = worldCenterOfMass();
    const float d = distance(center, com);
    if (radius > 0 && d >= radius) return;
    // Linear falloff: radius 10 at distance 4 leaves 0.6 of the force.
    const float falloff = radius > 0 ? 1.f - d / radius : 1.f;
    // The modifier lowers the origin for the direction only; falloff keeps the real distance. A
    // body level with the centre and 2 away, with a modifier of 2, is pushed up at 45 degrees.
    Vec3 dir = (com - (center - Vec3{0, upwardsModifier, 0})).normalized();
    if (dir == Vec3{}) dir = Vec3::up();
    pushLinear(dir * (force * falloff), mode);
}

void RigidBody::fields(FieldTable& t) {
    t.property<&RigidBody::setMass, &RigidBody::mass>("mass");
    t.property<&RigidBody::setDrag, &RigidBody::drag>("drag");
    t.property<&RigidBody::setAngularDrag, &RigidBody::angularDrag>("angularDrag");
    t.property<&RigidBody::setUseGravity, &RigidBody::useGravity>("useGravity");
    t.property<&RigidBody::setKinematic, &RigidBody::isKinematic>("isKinematic");
    t.property<&RigidBody::setFreezeRotation, &RigidBody::freezeRotation>("freezeRotation");
}

}  // namespace eng
