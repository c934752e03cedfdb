// Physics on Bullet: colliders, rigid bodies, the character mover, queries
// and contact hooks.
//
// Every collider belongs to a scene object, follows its transform and has
// its layer. Queries always see the current transforms. Layer masks decide
// what a query can hit; triggers are hit too. A ray that starts inside a
// collider does not hit that collider. Hit records hold plain pointers that
// stay valid until the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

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

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // pointing from the other collider toward this one
};

// What a collision hook receives: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    // Velocity of the other side relative to this one, before the impact was resolved.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    SceneObject& object() const;
    Transform& transform() const;
};

enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

class Physics {
public:
    virtual ~Physics() = default;

    // Closest hit along the ray within maxDistance.
    virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                         LayerMask mask = kDefaultQueryLayers) = 0;
    // Every hit along the ray, nearest first, into `hits` (cleared first).
    virtual void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& hits,
                            LayerMask mask = kDefaultQueryLayers) = 0;
    // Sweeps a sphere; a zero-length sweep never hits.
    virtual bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RayHit& hit,
                            LayerMask mask = kDefaultQueryLayers) = 0;
    // Colliders overlapping the sphere, one entry each, into `out` (cleared first).
    virtual void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                               LayerMask mask = kAllLayers) = 0;

    virtual Vec3 gravity() const = 0;
    virtual void setGravity(Vec3 g) = 0;
    // A pair told to ignore each other never touches.
    virtual void ignoreCollision(Collider& a, Collider& b, bool ignore = true) = 0;

    // --- Engine side ------------------------------------------------------
    // One fixed step: world step, pose write-back, trigger and collision hooks.
    virtual void step(float dt) = 0;
    // The object's world pose changed (called by Transform).
    virtual void transformChanged(SceneObject& object) = 0;
    // A scene is loading: start a fresh world; colliders of objects kept
    // across the load join it again.
    virtual void reset() = 0;

    static std::unique_ptr<Physics> create();
};

// Shape-independent part of every collider.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    // The rigid body this collider moves with: on its object or the nearest ancestor.
    RigidBody* attachedRigidBody() const;
    // World-space centre of the shape.
    Vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    ~Collider() override;

protected:
    Collider();
    // Shape changed: rebuild it in the world.
    void shapeChanged();

private:
    friend struct Impl;
    bool isTrigger_ = false;
    Vec3 center_;
    std::unique_ptr<Impl> impl_;
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

private:
    Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    enum class Axis : std::uint8_t { X, Y, Z };
    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis axis() const { return axis_; }
    void setRadius(float r);
    void setHeight(float h);
    void setAxis(Axis a);

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis axis_ = Axis::Y;
};

// A convex hull of the vertices, or (not convex) a static triangle mesh.
class MeshCollider : public Collider {
public:
    void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Static triangle meshes marked walkable are used to build the navigation mesh.
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

class RigidBody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float m);
    // Linear damping per second (multiplicative).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool on);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // degrees per second about each axis
    void setAngularVelocity(Vec3 w);

    // Forces apply in the next physics step; impulses and velocity changes at once.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Push away from `center`, falling off linearly to 0 at `radius`;
    // `upwardsModifier` lifts the apparent centre below the body.
    void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    struct Impl;
    Impl* impl() const { return impl_.get(); }
    RigidBody();
    ~RigidBody() override;

private:
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    std::unique_ptr<Impl> impl_;
};

// A capsule that moves by collide-and-slide against solid colliders.
class CharacterMover : public Component {
public:
    enum Flags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    float height = 2.f;
    float radius = 0.5f;
    Vec3 center{0, 1, 0};
    float slopeLimit = 45.f;
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    // Moves by `motion` (world units, not per second); returns what it touched.
    std::uint8_t move(Vec3 motion);
    // Touched something below during the last move.
    bool isGrounded() const { return grounded_; }
    std::uint8_t collisionFlags() const { return flags_; }
    // Actual displacement of the last move divided by its frame time.
    Vec3 velocity() const { return velocity_; }

private:
    bool grounded_ = false;
    std::uint8_t flags_ = 0;
    Vec3 velocity_;
};

}  // namespace eng
