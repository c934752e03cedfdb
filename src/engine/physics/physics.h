// Physics on Bullet: colliders, rigid bodies, the character mover, queries
// and contact hooks.
//
// Every collider belongs to a scene object, follows its transform and has
// its layer. Queries always see the current transforms. Layer masks decide
// what a query can hit; triggers are hit too. A ray that starts inside a
// collider does not hit that collider; a ray meets a triangle mesh only on
// the front of its triangles (the side (v1 - v0) x (v2 - v0) points to).
// Hit records hold plain pointers that stay valid until the end of the frame.
//
// Rigid bodies and their colliders: a collider moves with the nearest
// enabled rigid body on its object or an ancestor. Solid convex colliders
// (box, sphere, capsule, convex mesh) form that body's shape together; the
// body's centre of mass is the volume-weighted centre of that shape.
// Triggers and triangle meshes stay shapes of their own that follow their
// transforms. Bodies on an object and on its ancestors or descendants never
// touch each other (a ragdoll's bones).
//
// Contact hooks: after each physics step, trigger hooks (a trigger and
// another collider, one of them with a rigid body or a character mover) and
// collision hooks (two solid colliders, one with a non-kinematic body) go to
// the enabled components of both colliders' objects, and of the body's object
// when that is another one, in the order of the pairs' collider ids. A
// collider that leaves the world (disabled, deactivated, destroyed) owes its
// exits at once; objects whose destruction is under way do not get them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_part.h"

class btCollisionShape;

namespace eng {

class Collider;
class RigidBody;
class CharacterMover;
class SceneObject;
class Transform;

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Layer 2 is the layer that ignores rays.
inline constexpr int kIgnoreRaysLayer = 2;
inline constexpr LayerMask kDefaultQueryLayers = ~(1u << kIgnoreRaysLayer);
constexpr LayerMask layerBit(int layer) { return 1u << layer; }

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    RigidBody* rigidBody() const;
    Transform& transform() const;
    SceneObject& object() const;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    Vec3 size() const { return max - min; }
    Vec3 center() const { return (min + max) * 0.5f; }
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // pointing from the other collider toward this one
};

// What a collision hook receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    // Velocity of the other side relative to this one, read before the step
    // resolved the impact. Zero in exit hooks.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty in exit hooks

    SceneObject& object() const;
    Transform& transform() const;
};

enum class ForceMode : std::uint8_t {
    Force,           // continuous, scaled by the step length and the mass
    Acceleration,    // continuous, independent of the mass
    Impulse,         // at once, scaled by the mass
    VelocityChange,  // at once, independent of the mass
};

// One world per engine; a scene load starts a fresh Bullet world inside it.
class Physics : public EnginePart {
public:
    virtual ~Physics() = default;

    // Closest hit along the ray within maxDistance (capped at 100 km).
    virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                         LayerMask mask = kDefaultQueryLayers) = 0;
    // Every collider along the ray once, nearest first, into `hits` (cleared first).
    virtual void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& hits,
                            LayerMask mask = kDefaultQueryLayers) = 0;
    // Sweeps a sphere; a zero-length sweep never hits, and neither do
    // colliders the sphere overlaps where it starts.
    virtual bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RayHit& hit,
                            LayerMask mask = kDefaultQueryLayers) = 0;
    // Colliders overlapping the sphere, one entry each in creation order, into `out` (cleared first).
    virtual void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers) = 0;
    // Whether this one collider overlaps the sphere (as overlapSphere would
    // list it); false for a collider that is not in the world.
    virtual bool overlapsSphere(const Collider& collider, Vec3 center, float radius) = 0;

    virtual Vec3 gravity() const = 0;
    virtual void setGravity(Vec3 g) = 0;
    // A pair told to ignore each other never touches: no contacts, no hooks,
    // the character mover passes through. A collider that is part of a
    // body's shape ignores on behalf of the whole body.
    virtual void ignoreCollision(Collider& a, Collider& b, bool ignore = true) = 0;

    // The engine's part (engine_part.h): each physics step is the world step,
    // pose write-back, trigger and collision hooks; an object's pose or layer
    // change reaches the world at its next query or step; a scene load starts
    // a fresh Bullet world, which colliders and bodies of objects kept across
    // the load join again.
    static std::unique_ptr<Physics> create(Engine& engine);
};

// Shape-independent part of every collider.
class Collider : public Component {
public:
    static void fields(FieldTable& t);
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the shape in the object's local space.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    // The rigid body this collider moves with: on its object or the nearest
    // ancestor; null while the collider is disabled.
    RigidBody* attachedRigidBody() const;
    // World-space centre of the shape.
    Vec3 worldCenter() const;
    // The world-space box around the shape where its transform is now.
    Bounds worldBounds() const;

    void onEnable() override;
    void onDisable() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    ~Collider() override;

protected:
    Collider();
    // Shape changed: rebuild it in the world.
    void shapeChanged();
    // Sets a field the shape is made from, rebuilding the shape when it changes.
    template <class T>
    void setShapeField(T& field, T value) {
        if (field == value) return;
        field = value;
        shapeChanged();
    }

private:
    friend class World;
    // The Bullet shape for the object's current world scale.
    virtual std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const = 0;

    bool isTrigger_ = false;
    Vec3 center_;
    std::unique_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
public:
    static void fields(FieldTable& t);
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

private:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
public:
    static void fields(FieldTable& t);
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    static void fields(FieldTable& t);
    enum class Axis : std::uint8_t { X, Y, Z };
    friend std::span<const EnumName> enumNames(Axis);
    float radius() const { return radius_; }
    // End to end, caps included.
    float height() const { return height_; }
    Axis axis() const { return axis_; }
    void setRadius(float r);
    void setHeight(float h);
    void setAxis(Axis a);

private:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis axis_ = Axis::Y;
};

// A convex hull of the vertices, or (not convex) a triangle mesh, which
// belongs on static or kinematic objects.
class MeshCollider : public Collider {
public:
    static void fields(FieldTable& t);
    // Three indices into `vertices` per triangle.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Static triangle meshes marked walkable are used to build the navigation mesh.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

private:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

class RigidBody : public Component {
public:
    static void fields(FieldTable& t);
    float mass() const { return mass_; }
    void setMass(float m);
    // Velocity decays as e^(-drag * t).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body follows its transform and pushes others; forces do not move it.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    // Of the centre of mass, world space.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // degrees per second about each world axis
    void setAngularVelocity(Vec3 w);
    // World-space centre of mass.
    Vec3 worldCenterOfMass() const;

    // Forces apply in the next physics step; impulses and velocity changes at
    // once. Every push wakes the body; a disabled or kinematic body ignores it.
    // Torques are in N·m; in the Acceleration and VelocityChange modes they are
    // angular accelerations and velocity changes in degrees per second.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes the centre of mass away from `center` with `force` × (1 - d / radius),
    // d being the distance from `center` to the centre of mass; nothing at d >= radius
    // (radius 0: no falloff). The direction is taken from `center` moved down by
    // `upwardsModifier`, which lifts bodies beside the blast.
    void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    RigidBody();
    ~RigidBody() override;

private:
    void pushLinear(Vec3 v, ForceMode mode);
    void pushAngular(Vec3 t, ForceMode mode);

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    std::unique_ptr<Impl> impl_;
};

// An upright capsule that moves by collide-and-slide against solid colliders
// (not triggers, not colliders on its own object or below it). In the world it
// is a kinematic collider: it meets triggers, pushes bodies and queries hit
// it. Gravity is not applied by the mover. The capsule ignores the object's
// rotation and scale; `center()` is its offset from the object's position.
class CharacterMover : public Collider {
public:
    static void fields(FieldTable& t);
    enum Flags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    CharacterMover();

    float height() const { return height_; }
    void setHeight(float h);
    float radius() const { return radius_; }
    void setRadius(float r);
    // Steepest walkable slope in degrees; steeper ones are walls.
    float slopeLimit = 45.f;
    // Highest ledge it steps onto.
    float stepOffset = 0.3f;
    // Gap kept to what it touches.
    float skinWidth = 0.08f;

    // Moves by `motion` (world units, not per second); returns what it touched.
    std::uint8_t move(Vec3 motion);
    // Touched or stands on something below during the last move.
    bool isGrounded() const { return grounded_; }
    std::uint8_t collisionFlags() const { return flags_; }
    // Actual displacement of the last move divided by its frame time.
    Vec3 velocity() const { return velocity_; }

private:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) const override;

    float height_ = 2.f;
    float radius_ = 0.5f;
    bool grounded_ = false;
    std::uint8_t flags_ = 0;
    Vec3 velocity_;
};

// A rigid body carried on wheels: Bullet's raycast vehicle on the body of
// the same object (enabling it without a RigidBody there is a fault). Each wheel is a suspension ray cast down (along the
// object's -Y) from its connection point; where it meets solid ground (not
// triggers, not the body itself, only `groundLayers`) the spring holds the
// body up and the tyre pushes it with the wheel's engine force, brakes it and
// resists sliding sideways. Forward is the object's +Z, the axles its X.
//
// The wheels are set before the component is enabled (a change while
// enabled applies at the next enable). Engine force (newtons, positive
// drives forward), brake (newton-seconds per step, Bullet's impulse units)
// and steering (degrees, positive turns toward +X) stay until changed; a
// change wakes the body. A kinematic body is not pushed, but its
// wheels still probe the ground; a parked one (kinematic or asleep) that
// has not moved or been commanded since, with no wheel spinning in the air,
// keeps its last report instead of probing the same ground again.
class WheeledBody : public Component {
public:
    static void fields(FieldTable& t);
    struct Wheel {
        static void fields(FieldTable& t);
        Vec3 connection;  // in the object's local space
        float radius = 0.4f;
        float suspensionRestLength = 0.4f;
        float maxSuspensionTravel = 0.3f;  // metres
        float suspensionStiffness = 30;    // per unit of chassis mass
        float dampingCompression = 4.4f;
        float dampingRelaxation = 2.3f;
        float frictionSlip = 2;
        float rollInfluence = 0.1f;
        float maxSuspensionForce = 100000;
    };
    // What a wheel reports after the last physics step.
    struct WheelState {
        bool grounded = false;
        Vec3 contactPoint;
        Vec3 contactNormal;
        float suspensionLength = 0;
        // Spin angle, degrees, and its change during the last step.
        float rotation = 0;
        float spin = 0;
        // Bullet's grip left on the tyre: 1 full grip, toward 0 sliding.
        float skid = 1;
        // World pose of the wheel's centre.
        Vec3 position;
        Quat orientation;
    };

    std::vector<Wheel> wheels;
    LayerMask groundLayers = kDefaultQueryLayers;

    void setEngineForce(std::size_t wheel, float newtons);
    void setBrake(std::size_t wheel, float brake);
    void setSteering(std::size_t wheel, float degrees);
    // Throws std::out_of_range for a wheel that is not there (or before the first enable).
    const WheelState& wheel(std::size_t i) const { return states_.at(i); }
    std::size_t wheelCount() const { return states_.size(); }

    void onEnable() override;
    void onDisable() override;

    struct Impl;
    WheeledBody();
    ~WheeledBody() override;

private:
    friend struct Impl;
    std::vector<WheelState> states_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
