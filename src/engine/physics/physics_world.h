// Engine-internal side of the physics layer: the Bullet world and the state
// colliders and bodies keep in it. Game code uses physics.h only.
//
// Bookkeeping: every scene object with colliders or a body registered has an
// Entry. Transform changes queue the entry (physicsState().queued); the queue
// is flushed into Bullet before every query and step. Structural changes
// (shape, trigger switch, which body a collider moves with) re-add the
// collider's Bullet object; bodies rebuild their compound shape lazily.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

namespace eng {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform poseOf(const Transform& t) { return btTransform(toBt(t.rotation()), toBt(t.position())); }

// Ray tests meet triangles from the front only, and use the GJK cast on convex
// shapes: Bullet's default sub-simplex cast reports hits that are not there on
// long rays that graze a box.
inline constexpr unsigned kRayTestFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

// Collision groups. Pairs form only where both masks allow, so kinematic
// bodies meet static triggers while static and kinematic solids never pair.
//
// A Bullet object keeps its group in user index 3 and its layer bits in user
// index 1 and in its broadphase proxy's group field; user index 2 tells a
// body (1) from a collider of its own (0), which the user pointer points to.
namespace group {
enum : int {
    Static = 1,          // solid colliders without a body
    Dynamic = 2,         // non-kinematic bodies
    Kinematic = 4,       // kinematic bodies, character movers, meshes on bodies
    StaticTrigger = 8,   // triggers without a body
    MovingTrigger = 16,  // triggers with a body
};
int maskOf(int g);
}  // namespace group

// One hit of a ray that collects them all.
struct RawRayHit {
    const btCollisionObject* object;
    int child;  // compound child index
    float fraction;
    btVector3 normal;
};

struct Collider::Impl {
    CharacterMover* mover = nullptr;  // set when the collider is a character mover
    class World* world = nullptr;     // registered with (enabled and active)
    bool ignoring = false;            // named in an ignored pair

    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale;
    bool shapeStale = true;

    RigidBody* body = nullptr;  // the body it moves with
    bool part = false;          // a child of the body's compound shape
    int partLayer = -1;         // the layer the body's entry last took from it
    int group = 0;              // own Bullet object's group; 0 when not in the world
    btCollisionObject object;   // own Bullet object unless a part
};

struct RigidBody::Impl {
    explicit Impl(RigidBody& b);

    RigidBody& owner;
    class World* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> parts;                           // compound children, in child order
    std::vector<Collider*> members;                         // every collider moving with it
    btTransform centerOfMass = btTransform::getIdentity();  // body frame in the object's frame
    btVector3 inertia{0, 0, 0};
    bool stale = false;   // compound awaits a rebuild
    bool direct = false;  // the one part's shape is the body's shape, no compound
    bool inWorld = false;
    std::uint64_t writtenStep = 0;  // step whose pose was written back
    btVector3 preStepVelocity{0, 0, 0};

    bool dynamic() const { return !owner.isKinematic(); }
    void applyMassProps();
    void applyDamping();
    void applyGravity(const btVector3& worldGravity);
};

// What the world keeps for a scene object with colliders or a body; the
// object's physics state points to it, so following a transform change takes
// no look-up.
struct SceneObject::PhysicsState::Entry {
    SceneObject* object;
    std::vector<Collider*> colliders;
    RigidBody* body = nullptr;
};

class World final : public Physics {
public:
    World();
    ~World() override;

    // --- Physics ------------------------------------------------------------
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, LayerMask mask) override;
    void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& hits, LayerMask mask) override;
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RayHit& hit, LayerMask mask) override;
    void overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask) override;
    bool overlapsSphere(const Collider& collider, Vec3 center, float radius) override;
    Vec3 gravity() const override { return gravity_; }
    void setGravity(Vec3 g) override;
    void ignoreCollision(Collider& a, Collider& b, bool ignore) override;
    void physicsStep(float dt) override;
    void objectMoved(SceneObject& object) override;
    void sceneUnloaded() override;

    // --- Colliders and bodies -------------------------------------------------
    void addCollider(Collider& c);
    // `owed`: dispatch the exits of its contacts (false when the engine tears down).
    void removeCollider(Collider& c, bool owed);
    void forgetIgnores(const Collider& c);
    // Shape, trigger switch or centre changed.
    void colliderChanged(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b, bool silent);
    // Mass, kinematic switch: rebuild at the next flush.
    void bodyChanged(RigidBody& b);
    // Bullet actions stepped with the world (wheeled bodies); kept across a reset.
    void addAction(btActionInterface& a);
    void removeAction(btActionInterface& a);

    // Brings Bullet up to date with the transforms.
    void flush() {
        if (!dirty_.empty() || !staleBodies_.empty()) flushQueued();
    }

    btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }
    // Where a collider's shape stands: a mover's upright, any other with its object's rotation.
    static btTransform colliderPose(const Collider& c);
    // The collider a Bullet object stands for; `child` is the compound child index.
    static Collider* colliderOf(const btCollisionObject* o, int child);
    static SceneObject& ownerObject(const btCollisionObject* o);
    bool ignored(const btCollisionObject* a, const btCollisionObject* b) const;
    // The trigger pairs' algorithm reports each overlap it finds in a step.
    void noteTriggerOverlap(Collider* a, Collider* b) { triggerOverlaps_.push_back({a, b}); }

    // Shared by the mover: the closest sweep of `shape` (or a ray) from `from`
    // to `to` against solid colliders that `self` may touch.
    struct SweepHit {
        float fraction = 1;
        Vec3 normal;
        Vec3 point;
    };
    bool sweepSolid(const CharacterMover& self, const btConvexShape& shape, Vec3 from, Vec3 to, SweepHit& hit);
    bool raySolid(const CharacterMover& self, Vec3 from, Vec3 to, SweepHit& hit);
    // Deepest overlap of `shape` at `at` with such colliders: the push out of it.
    bool deepestOverlap(const CharacterMover& self, const btConvexShape& shape, Vec3 at, Vec3& push);

private:
    using Entry = SceneObject::PhysicsState::Entry;
    // A pair of colliders in contact during the last step.
    struct Touch {
        Collider* a;  // lower instance id
        Collider* b;
        bool trigger;
        Vec3 relativeVelocity;  // of b relative to a
        std::uint32_t firstContact, contactCount;
        std::uint64_t key() const;
    };
    enum class Phase : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        Phase phase;
        Touch touch;
        bool owed;  // left the world: objects being destroyed are spared
    };
    struct RawContact {
        std::uint64_t key;
        std::uint32_t seq;  // order of finding, kept among equal keys
        Collider* a;
        Collider* b;
        bool trigger;
        ContactPoint point;  // normal from b toward a
    };
    class PairFilter;

    void build();
    // Trigger pairs among convex shapes and compounds go to our overlap test.
    void registerTriggerPairs();
    // Colliders without a body rest in it while they move.
    static std::unique_ptr<btDbvtBroadphase> makeBroadphase();
    void tearDownBullet(std::vector<btCollisionObject*>* keep);
    Entry& entryOf(SceneObject& o);
    void releaseEntry(Entry& e, SceneObject* objectAlive);
    void queue(Entry& e);
    void flushQueued();
    void syncEntry(Entry& e);
    void syncCollider(Collider& c);
    void syncBodyPose(RigidBody& b);
    void rebuildBody(RigidBody& b);
    // Mass, pose and layers of a body whose shape is set; adds it to Bullet.
    void addRebuiltBody(RigidBody& b, const btTransform& pose);
    void attach(Collider& c, RigidBody* body, bool part, int group);
    void detach(Collider& c);
    void addObject(btCollisionObject& o, int g);
    static void setLayers(btCollisionObject& o, std::uint32_t layers);
    void removeObject(btCollisionObject& o);
    void readd(btCollisionObject& o);
    void wakeAround(const btCollisionObject& o);
    void wakeWithin(const btVector3& lo, const btVector3& hi);
    // The sleeping bodies, listed after each step for moving solids to wake.
    void noteSleepers();
    void noteSleeper(btRigidBody& rb);
    RigidBody* nearestBody(SceneObject& o);
    btTransform partPose(const Collider& c, const RigidBody& b) const;
    void refreshBodyLayers(RigidBody& b);
    btCollisionObject* bulletObjectOf(Collider& c);

    static void preTick(btDynamicsWorld* w, btScalar dt);
    void writeBack();
    bool consistentAfterWriteBack(const Entry& e) const;
    void findTouches();
    Vec3 velocityOf(const Collider& c) const;
    void diffTouches();
    void oweExits(Collider& c);
    void drainEvents();
    void deliver(const Event& e);
    void deliverSide(const Event& e, Collider& self, Collider& other, const Collision* collision);

    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> triggerFuncs_;  // registered with the dispatcher
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<PairFilter> filter_;

    std::unordered_map<const SceneObject*, Entry> entries_;  // owns the entries; never iterated
    std::vector<Entry*> dirty_;
    std::vector<Entry*> touchedByWriteBack_;
    bool writingBack_ = false;
    std::vector<RigidBody*> bodies_;           // registration order
    std::vector<btRigidBody*> dynamicBodies_;  // non-kinematic bodies in Bullet
    struct Sleeper {
        btRigidBody* body;  // null once woken
        btVector3 lo, hi;
    };
    std::vector<Sleeper> sleepers_;
    std::vector<RigidBody*> staleBodies_;
    std::vector<std::pair<int, std::int32_t>> writeOrder_;
    std::uint64_t stepCount_ = 0;

    std::vector<btActionInterface*> actions_;
    std::vector<std::uint64_t> ignoredPairs_;  // sorted pairs of collider ids

    struct TriggerOverlap {
        Collider* a;
        Collider* b;
    };
    std::vector<TriggerOverlap> triggerOverlaps_;  // of the step under way
    std::vector<RawContact> raw_;
    std::vector<Touch> touches_, previous_;
    std::vector<ContactPoint> contacts_;  // of this step's touches
    std::vector<Event> events_;
    bool dispatching_ = false;
    Collision scratch_;

    // Query scratch, reused so queries do not allocate.
    std::vector<RawRayHit> rawHits_;
    btSphereShape probeSphere_{0.5f};
    btCollisionObject probe_;
};

inline World& worldOf(const Component& c) { return static_cast<World&>(c.engine().part<eng::Physics>()); }

}  // namespace eng
