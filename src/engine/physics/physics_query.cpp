// Ray casts, sphere casts and overlaps. Callbacks live on the stack and
// results go to reused buffers, so a query allocates nothing.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/physics/physics_world.h"

namespace eng {

namespace {
constexpr float kMaxQueryDistance = 100000.f;

bool inMask(const btBroadphaseProxy* proxy, LayerMask mask) {
    return (std::uint32_t(proxy->m_collisionFilterGroup) & mask) != 0;
}

int childOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// A body's broadphase entry carries the layers of all its parts; this checks the part hit.
bool partInMask(const btCollisionObject* o, int child, LayerMask mask) {
    if (o->getUserIndex2() != 1) return true;
    const Collider* c = World::colliderOf(o, child);
    return c && (layerBit(c->object().layer()) & mask);
}

// A ray starting on a surface meets it at once; like a ray starting inside a
// shape, that does not count as a hit.
struct RayBase : btCollisionWorld::RayResultCallback {
    float minFraction;

    explicit RayBase(float length) : minFraction(1e-4f / length) { m_flags = kRayTestFlags; }
    bool atStart(const btCollisionWorld::LocalRayResult& r) const { return r.m_hitFraction <= minFraction; }
    static btVector3 worldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
        return normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
};

struct ClosestRay : RayBase {
    LayerMask mask;
    int child = -1;
    btVector3 normal;

    ClosestRay(LayerMask m, float length) : RayBase(length), mask(m) {}
    auto result() { return std::tie(m_collisionObject, child, normal); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return inMask(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int c = childOf(r.m_localShapeInfo);
        if (r.m_hitFraction >= m_closestHitFraction || atStart(r) || !partInMask(r.m_collisionObject, c, mask))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        child = c;
        normal = worldNormal(r, normalInWorldSpace);
        return m_closestHitFraction;
    }
};

struct AllRays : RayBase {
    LayerMask mask;
    std::vector<RawRayHit>& out;

    AllRays(LayerMask m, float length, std::vector<RawRayHit>& o) : RayBase(length), mask(m), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return inMask(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int c = childOf(r.m_localShapeInfo);
        if (atStart(r) || !partInMask(r.m_collisionObject, c, mask)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        out.push_back({r.m_collisionObject, c, r.m_hitFraction, worldNormal(r, normalInWorldSpace)});
        return m_closestHitFraction;
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    const btCollisionObject* object = nullptr;
    int child = -1;
    btVector3 normal, point;

    explicit ClosestSweep(LayerMask m) : mask(m) {}
    auto result() { return std::tie(object, child, normal, point); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return inMask(proxy, mask); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int c = childOf(r.m_localShapeInfo);
        // Touching at the start is an overlap, not a hit.
        if (r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction ||
            !partInMask(r.m_hitCollisionObject, c, mask))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        child = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return m_closestHitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    LayerMask mask;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;

    Overlaps(LayerMask m, const btCollisionObject* p, std::vector<Collider*>& o) : mask(m), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return inMask(proxy, mask); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() >= 0) return 0;
        const bool first = w0->getCollisionObject() != probe;
        const btCollisionObject* o = first ? w0->getCollisionObject() : w1->getCollisionObject();
        const int child = first ? index0 : index1;
        if (!partInMask(o, child, mask)) return 0;
        if (Collider* c = World::colliderOf(o, child)) out.push_back(c);
        return 0;
    }
};

// --- The nearest hit of a ray ----------------------------------------------------------

// Bullet's convex casts report a hit once within this of the surface (metres),
// doubled for safety.
constexpr float kCastTolerance = 0.002f;

// A segment from `from` along `delta` (to - from), carrying a box from `lo`
// to `hi` round it (zero for a ray); fractions run from 0 to 1.
struct Segment {
    btVector3 from, delta, inverse, lo, hi;
    Segment(const btVector3& f, const btVector3& t, const btVector3& l, const btVector3& h)
        : from(f), delta(t - f), lo(l), hi(h) {
        for (int i = 0; i < 3; ++i) inverse[i] = delta[i] != 0 ? 1 / delta[i] : BT_LARGE_FLOAT;
    }
    // Where its box first meets a box, or a value past `limit` when it does not before there.
    float entry(const btVector3& boxLo, const btVector3& boxHi, float limit) const {
        float enter = 0, leave = limit;
        for (int i = 0; i < 3; ++i) {
            float a = (boxLo[i] - hi[i] - from[i]) * inverse[i], b = (boxHi[i] - lo[i] - from[i]) * inverse[i];
            if (a > b) std::swap(a, b);
            enter = std::max(enter, a);
            leave = std::min(leave, b);
            if (enter > leave) return limit + 1;
        }
        return enter;
    }
};

template <class F>
void eachLeaf(const btDbvtNode* node, F& f) {
    if (node->isleaf()) return f(static_cast<const btBroadphaseProxy*>(node->data));
    eachLeaf(node->childs[0], f);
    eachLeaf(node->childs[1], f);
}

// Visits the broadphase's objects along a segment, nearer boxes first, and
// none whose box the segment meets only beyond `best`, the fraction of the
// nearest hit so far: `test(object, best)` meets one object and returns the
// new best. `wants(proxy)` filters objects first.
//
// Dynamic bodies are the exception: the step moves them after it has
// refreshed their boxes, so between steps a box may lag behind its body. They
// are met apart (`dynamic`), each whose tree box the whole segment crosses, as
// Bullet's own traversal does; the boxes of everything else follow every move.
template <class Wants, class Test>
void nearestFirst(btDbvtBroadphase& broadphase, const std::vector<btRigidBody*>& dynamic, const Segment& ray,
                  Wants wants, Test test) {
    float best = 1;
    // Bullet's casts stop within a millimetre of a surface, and a box in the
    // tree may fit its shape without a margin: look that much further.
    const float slack = kCastTolerance / std::max(ray.delta.length(), kCastTolerance);
    auto reach = [&] { return std::min(best + slack, 1.f); };
    for (btRigidBody* body : dynamic) {
        const auto* proxy = static_cast<const btDbvtProxy*>(body->getBroadphaseHandle());
        if (proxy && proxy->leaf && wants(proxy) &&
            ray.entry(proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs(), 1) <= 1)
            best = test(body, best);
    }
    auto leaf = [&](const btBroadphaseProxy* proxy) {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex3() != group::Dynamic && wants(proxy) &&
            ray.entry(proxy->m_aabbMin, proxy->m_aabbMax, reach()) <= reach())
            best = test(o, best);
    };
    // Depth first, the nearer child first; a small fixed stack suffices for trees of this depth.
    constexpr int kStack = 128;
    const btDbvtNode* stack[kStack];
    float entries[kStack];
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        int depth = 0;
        stack[depth] = tree.m_root;
        entries[depth++] = ray.entry(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), reach());
        while (depth > 0) {
            --depth;
            const btDbvtNode* node = stack[depth];
            if (entries[depth] > reach()) continue;
            if (node->isleaf()) {
                leaf(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            const btDbvtNode* a = node->childs[0];
            const btDbvtNode* b = node->childs[1];
            float ea = ray.entry(a->volume.Mins(), a->volume.Maxs(), reach());
            float eb = ray.entry(b->volume.Mins(), b->volume.Maxs(), reach());
            if (ea > eb) std::swap(a, b), std::swap(ea, eb);
            if (depth + 2 > kStack) {
                // Deeper than any tree here: the rest of this branch, every leaf.
                if (ea <= reach()) eachLeaf(a, leaf);
                if (eb <= reach()) eachLeaf(b, leaf);
                continue;
            }
            if (eb <= reach()) stack[depth] = b, entries[depth++] = eb;
            if (ea <= reach()) stack[depth] = a, entries[depth++] = ea;
        }
    }
}

// Whether Bullet's own traversal meets `a` before `b`: the moving set before
// the resting one, and within a tree the second child of a node before the first.
bool metFirstByBullet(const btCollisionObject* a, const btCollisionObject* b) {
    const auto* pa = static_cast<const btDbvtProxy*>(a->getBroadphaseHandle());
    const auto* pb = static_cast<const btDbvtProxy*>(b->getBroadphaseHandle());
    const bool restingA = pa->stage == btDbvtBroadphase::STAGECOUNT,
               restingB = pb->stage == btDbvtBroadphase::STAGECOUNT;
    if (restingA != restingB) return !restingA;
    for (const btDbvtNode* upB = pb->leaf; upB->parent; upB = upB->parent)
        for (const btDbvtNode* upA = pa->leaf; upA->parent; upA = upA->parent)
            if (upA->parent == upB->parent) return upA == upA->parent->childs[1];
    return false;
}

// Meets one object with Bullet's test through `closest`, a callback keeping
// the closest hit it accepts (its result fields in `result()`), as a
// whole-world test would: a hit as near as the best so far (on `holder`) wins
// only if Bullet's traversal would have met it first.
template <class Closest, class Meet>
float meetInBulletsOrder(Closest& closest, btCollisionObject* o, float best, const btCollisionObject*& holder,
                         Meet meet) {
    const auto held = std::apply([](const auto&... f) { return std::make_tuple(f...); }, closest.result());
    closest.m_closestHitFraction = holder ? std::nextafter(best, 2.f) : best;
    meet(o);
    const float now = closest.m_closestHitFraction;
    const bool hit = holder ? now <= best : now < best;
    if (!hit || (now == best && holder && !metFirstByBullet(o, holder))) {
        closest.result() = held;
        closest.m_closestHitFraction = best;
        return best;
    }
    holder = o;
    return now;
}

// The nearest hit of a ray, each object met by Bullet's own test through
// `closest`, so the hit is the one a whole-world ray test finds, with far
// fewer objects tested.
template <class Wants, class Closest>
bool nearestRayHit(btDbvtBroadphase& broadphase, const std::vector<btRigidBody*>& dynamic, const btVector3& from,
                   const btVector3& to, Wants wants, Closest& closest) {
    const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
    auto meet = [&](btCollisionObject* o) {
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), closest);
    };
    const btCollisionObject* holder = nullptr;
    nearestFirst(broadphase, dynamic, Segment(from, to, {0, 0, 0}, {0, 0, 0}), wants,
                 [&](btCollisionObject* o, float best) { return meetInBulletsOrder(closest, o, best, holder, meet); });
    return closest.hasHit();
}

// The nearest hit of an unturning convex shape swept along a segment, the same way.
template <class Wants, class Closest>
bool nearestSweepHit(btDbvtBroadphase& broadphase, const std::vector<btRigidBody*>& dynamic, const btConvexShape& shape,
                     const btTransform& from, const btTransform& to, Wants wants, Closest& closest) {
    btTransform turn = btTransform::getIdentity();
    turn.setRotation(from.getRotation());
    btVector3 lo, hi;
    shape.getAabb(turn, lo, hi);
    auto meet = [&](btCollisionObject* o) {
        btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(), o->getWorldTransform(),
                                            closest, 0);
    };
    const btCollisionObject* holder = nullptr;
    nearestFirst(broadphase, dynamic, Segment(from.getOrigin(), to.getOrigin(), lo, hi), wants,
                 [&](btCollisionObject* o, float best) { return meetInBulletsOrder(closest, o, best, holder, meet); });
    return closest.hasHit();
}

// Fills a hit record from a fraction along from..to.
void fill(RayHit& hit, Collider* c, const btVector3& point, const btVector3& normal, float fraction, float length) {
    hit.collider = c;
    hit.point = toVec(point);
    hit.normal = toVec(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = fraction * length;
}
}  // namespace

bool World::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, LayerMask mask) {
    flush();
    const Vec3 dir = direction.normalized();
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    if (!(maxDistance > 0) || dir == Vec3{}) return false;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    ClosestRay cb(mask, maxDistance);
    auto inLayers = [mask](const btBroadphaseProxy* p) { return inMask(p, mask); };
    if (!nearestRayHit(*broadphase_, dynamicBodies_, from, to, inLayers, cb)) return false;
    fill(hit, colliderOf(cb.m_collisionObject, cb.child), from.lerp(to, cb.m_closestHitFraction), cb.normal,
         cb.m_closestHitFraction, maxDistance);
    return hit.collider != nullptr;
}

void World::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<RayHit>& hits, LayerMask mask) {
    hits.clear();
    flush();
    const Vec3 dir = direction.normalized();
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    if (!(maxDistance > 0) || dir == Vec3{}) return;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    rawHits_.clear();
    AllRays cb(mask, maxDistance, rawHits_);
    world_->rayTest(from, to, cb);
    for (const RawRayHit& r : rawHits_) {
        RayHit h;
        fill(h, colliderOf(r.object, r.child), from.lerp(to, r.fraction), r.normal, r.fraction, maxDistance);
        if (h.collider) hits.push_back(h);
    }
    // One hit per collider, its nearest; then nearest first, ties in creation order.
    auto byCollider = [](const RayHit& a, const RayHit& b) {
        return a.collider->instanceId() != b.collider->instanceId()
                   ? a.collider->instanceId() < b.collider->instanceId()
                   : a.distance < b.distance;
    };
    std::sort(hits.begin(), hits.end(), byCollider);
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RayHit& a, const RayHit& b) { return a.collider == b.collider; }),
               hits.end());
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->instanceId() < b.collider->instanceId();
    });
}

bool World::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RayHit& hit, LayerMask mask) {
    flush();
    const Vec3 dir = direction.normalized();
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    if (!(maxDistance > 0) || dir == Vec3{} || !(radius > 0)) return false;
    probeSphere_.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + dir * maxDistance));
    ClosestSweep cb(mask);
    auto inLayers = [mask](const btBroadphaseProxy* p) { return inMask(p, mask); };
    nearestSweepHit(*broadphase_, dynamicBodies_, probeSphere_, from, to, inLayers, cb);
    if (!cb.object) return false;
    fill(hit, colliderOf(cb.object, cb.child), cb.point, cb.normal, cb.m_closestHitFraction, maxDistance);
    return hit.collider != nullptr;
}

void World::overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask) {
    out.clear();
    flush();
    if (!(radius > 0)) return;
    probeSphere_.setUnscaledRadius(radius);
    probe_.setCollisionShape(&probeSphere_);
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    Overlaps cb(mask, &probe_, out);
    world_->contactTest(&probe_, cb);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {
// Whether the contact test met one given collider (a part is told apart by its child index).
struct OverlapsOne : btCollisionWorld::ContactResultCallback {
    const Collider& want;
    const btCollisionObject* probe;
    bool met = false;

    OverlapsOne(const Collider& c, const btCollisionObject* p) : want(c), probe(p) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() >= 0) return 0;
        const bool first = w0->getCollisionObject() != probe;
        if (World::colliderOf(first ? w0->getCollisionObject() : w1->getCollisionObject(), first ? index0 : index1) ==
            &want)
            met = true;
        return 0;
    }
};
}  // namespace

bool World::overlapsSphere(const Collider& collider, Vec3 center, float radius) {
    flush();
    const Collider::Impl* c = collider.impl();
    if (!(radius > 0) || !c || c->world != this) return false;
    btCollisionObject* target = c->part ? c->body->impl()->body.get() : const_cast<btCollisionObject*>(&c->object);
    probeSphere_.setUnscaledRadius(radius);
    probe_.setCollisionShape(&probeSphere_);
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapsOne cb(collider, &probe_);
    world_->contactPairTest(&probe_, target, cb);
    return cb.met;
}

// --- For the character mover ---------------------------------------------------------

namespace {
// Solid colliders a mover may touch: not triggers, not its own hierarchy, not ignored.
bool moverMayTouch(const World& w, const CharacterMover& self, const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->hasContactResponse()) return false;
    if (World::ownerObject(o).transform().isChildOf(self.transform())) return false;
    return !w.ignored(o, &self.impl()->object);
}

struct MoverSweep : btCollisionWorld::ConvexResultCallback {
    const World& world;
    const CharacterMover& self;
    btVector3 dir;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    MoverSweep(const World& w, const CharacterMover& s, const btVector3& d) : world(w), self(s), dir(d) {}
    auto result() { return std::tie(normal, point); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return moverMayTouch(world, self, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces it moves away from or along do not stop it.
        if (n.dot(dir) >= -1e-4f || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        point = r.m_hitPointLocal;
        return m_closestHitFraction;
    }
};

struct MoverRay : RayBase {
    const World& world;
    const CharacterMover& self;
    btVector3 normal{0, 0, 0};

    MoverRay(const World& w, const CharacterMover& s, float length) : RayBase(length), world(w), self(s) {}
    auto result() { return std::tie(m_collisionObject, normal); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return moverMayTouch(world, self, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction || atStart(r)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = worldNormal(r, normalInWorldSpace);
        return m_closestHitFraction;
    }
};

struct MoverOverlap : btCollisionWorld::ContactResultCallback {
    const World& world;
    const CharacterMover& self;
    const btCollisionObject* probe;
    float depth = 0;
    btVector3 normal{0, 0, 0};

    MoverOverlap(const World& w, const CharacterMover& s, const btCollisionObject* p) : world(w), self(s), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return moverMayTouch(world, self, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = -cp.getDistance();
        if (d <= depth) return 0;
        depth = d;
        // Bullet's normal points from object 1 toward object 0.
        normal = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};
}  // namespace

bool World::sweepSolid(const CharacterMover& self, const btConvexShape& shape, Vec3 from, Vec3 to, SweepHit& hit) {
    const btVector3 f = toBt(from), t = toBt(to);
    if ((t - f).fuzzyZero()) return false;
    MoverSweep cb(*this, self, (t - f).normalized());
    if (!nearestSweepHit(
            *broadphase_, dynamicBodies_, shape, btTransform(btQuaternion::getIdentity(), f),
            btTransform(btQuaternion::getIdentity(), t),
            [&](const btBroadphaseProxy* p) { return moverMayTouch(*this, self, p); }, cb))
        return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = toVec(cb.normal.normalized());
    hit.point = toVec(cb.point);
    return true;
}

bool World::raySolid(const CharacterMover& self, Vec3 from, Vec3 to, SweepHit& hit) {
    MoverRay cb(*this, self, std::max(distance(from, to), 1e-6f));
    if (!nearestRayHit(
            *broadphase_, dynamicBodies_, toBt(from), toBt(to),
            [&](const btBroadphaseProxy* p) { return moverMayTouch(*this, self, p); }, cb))
        return false;
    hit.fraction = cb.m_closestHitFraction;
    hit.normal = toVec(cb.normal.normalized());
    hit.point = lerpUnclamped(from, to, hit.fraction);
    return true;
}

bool World::deepestOverlap(const CharacterMover& self, const btConvexShape& shape, Vec3 at, Vec3& push) {
    probe_.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    MoverOverlap cb(*this, self, &probe_);
    world_->contactTest(&probe_, cb);
    probe_.setCollisionShape(&probeSphere_);
    if (cb.depth <= 0) return false;
    push = toVec(cb.normal.normalized()) * cb.depth;
    return true;
}

}  // namespace eng
