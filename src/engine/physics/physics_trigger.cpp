// Trigger pairs: a trigger only asks whether it overlaps the other collider
// now, so its pairs skip Bullet's contact manifolds. Each step the algorithm
// tests the pair's shapes (every part of a body's compound on its own) and
// notes each overlapping pair of colliders with the world.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/physics_world.h"

namespace eng {

namespace {

// Squared distance from the segment a + t d (t in 0..1) to the box of half
// extents h centred at the origin: the distance is convex and quadratic
// between the points where a coordinate crosses a face, so the least of each
// piece's minimum is exact.
btScalar segmentBoxDistance2(const btVector3& a, const btVector3& d, const btVector3& h) {
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i)
        if (d[i] != 0)
            for (btScalar face : {-h[i], h[i]})
                if (const btScalar t = (face - a[i]) / d[i]; t > 0 && t < 1) cuts[n++] = t;
    cuts[n++] = 1;
    // At most eight: a plain insertion sort.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    btScalar best = BT_LARGE_FLOAT;
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar lo = cuts[k], hi = cuts[k + 1], mid = (lo + hi) / 2;
        // The faces outside which the piece lies, and the minimum of the sum of squares beyond them.
        btScalar num = 0, den = 0;
        btVector3 face(0, 0, 0), out(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            const btScalar x = a[i] + mid * d[i];
            if (std::fabs(x) <= h[i]) continue;
            face[i] = x > 0 ? h[i] : -h[i];
            out[i] = 1;
            num -= d[i] * (a[i] - face[i]);
            den += d[i] * d[i];
        }
        const btScalar t = den > 0 ? std::clamp(num / den, lo, hi) : lo;
        btScalar f = 0;
        for (int i = 0; i < 3; ++i)
            if (out[i] != 0) f += (a[i] + t * d[i] - face[i]) * (a[i] + t * d[i] - face[i]);
        best = std::min(best, f);
    }
    return best;
}

// Squared distance between the segments p + s d1 and q + t d2 (s, t in 0..1).
btScalar segmentSegmentDistance2(const btVector3& p, const btVector3& d1, const btVector3& q, const btVector3& d2) {
    const btVector3 r = p - q;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length2();
    if (a <= SIMD_EPSILON) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) t = 0, s = std::clamp(-c / a, btScalar(0), btScalar(1));
            else if (t > 1) t = 1, s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
        }
    }
    return (p + d1 * s - (q + d2 * t)).length2();
}

// Separating axes of two boxes (half extents with their margins: the size
// the designer gave).
bool boxesOverlap(const btVector3& h0, const btTransform& t0, const btVector3& h1, const btTransform& t1) {
    const btMatrix3x3& a = t0.getBasis();
    const btMatrix3x3& b = t1.getBasis();
    const btVector3 d = t1.getOrigin() - t0.getOrigin();
    btVector3 ax[3], bx[3];
    for (int i = 0; i < 3; ++i) ax[i] = a.getColumn(i), bx[i] = b.getColumn(i);
    auto separates = [&](const btVector3& axis) {
        if (axis.length2() < 1e-12f) return false;  // parallel edges: a face axis decides
        btScalar ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) ra += h0[i] * std::fabs(ax[i].dot(axis)), rb += h1[i] * std::fabs(bx[i].dot(axis));
        return std::fabs(d.dot(axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separates(ax[i]) || separates(bx[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separates(ax[i].cross(bx[j]))) return false;
    return true;
}

// Spheres and capsules as a segment with a radius.
struct Rounded {
    btVector3 from, along;
    btScalar radius;
};

bool rounded(const btConvexShape& s, const btTransform& t, Rounded& out) {
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {t.getOrigin(), btVector3(0, 0, 0), static_cast<const btSphereShape&>(s).getRadius()};
        return true;
    }
    if (s.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(s);
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 from = t(-axis);
    out = {from, t(axis) - from, capsule.getRadius()};
    return true;
}

bool convexOverlap(const btConvexShape& s0, const btTransform& t0, const btConvexShape& s1, const btTransform& t1) {
    const bool box0 = s0.getShapeType() == BOX_SHAPE_PROXYTYPE, box1 = s1.getShapeType() == BOX_SHAPE_PROXYTYPE;
    Rounded r0, r1;
    const bool round0 = rounded(s0, t0, r0), round1 = rounded(s1, t1, r1);
    if (box0 && box1)
        return boxesOverlap(static_cast<const btBoxShape&>(s0).getHalfExtentsWithMargin(), t0,
                            static_cast<const btBoxShape&>(s1).getHalfExtentsWithMargin(), t1);
    if (round0 && round1) {
        const btScalar reach = r0.radius + r1.radius;
        return segmentSegmentDistance2(r0.from, r0.along, r1.from, r1.along) < reach * reach;
    }
    if ((box0 && round1) || (round0 && box1)) {
        const auto& box = static_cast<const btBoxShape&>(box0 ? s0 : s1);
        const btTransform toBox = (box0 ? t0 : t1).inverse();
        const Rounded& r = box0 ? r1 : r0;
        const btVector3 from = toBox(r.from);
        const btVector3 along = toBox.getBasis() * r.along;
        return segmentBoxDistance2(from, along, box.getHalfExtentsWithMargin()) < r.radius * r.radius;
    }
    // Convex meshes: the distance between the cores against the margins.
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&s0, t0, &s1, t1, t0.getOrigin() - t1.getOrigin(), result)) return true;
    return result.distance < s0.getMargin() + s1.getMargin();
}

// Calls f(shape, world transform, child index) for each convex part of the
// wrapped object: the children of a compound, or the shape itself (child 0).
template <class F>
void forEachPart(const btCollisionObjectWrapper* w, F&& f) {
    const btCollisionShape* shape = w->getCollisionShape();
    const btTransform& t = w->getWorldTransform();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        f(*static_cast<const btConvexShape*>(shape), t, 0);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        f(*static_cast<const btConvexShape*>(compound->getChildShape(i)), t * compound->getChildTransform(i), i);
}

// The convex shapes colliders make, and bodies' compounds of them.
constexpr int kTriggerPairTypes[] = {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                     CONVEX_HULL_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE};

class TriggerPairAlgorithm final : public btCollisionAlgorithm {
public:
    TriggerPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, World& world)
        : btCollisionAlgorithm(ci), world_(world) {}

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult*) override {
        const btBroadphaseProxy* p0 = w0->getCollisionObject()->getBroadphaseHandle();
        const btBroadphaseProxy* p1 = w1->getCollisionObject()->getBroadphaseHandle();
        // The broadphase keeps a pair until its fattened boxes part.
        if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) return;
        const bool many0 = w0->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
        const bool many1 = w1->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
        forEachPart(w0, [&](const btConvexShape& s0, const btTransform& t0, int i0) {
            btVector3 lo0 = p0->m_aabbMin, hi0 = p0->m_aabbMax;
            if (many0) {
                s0.getAabb(t0, lo0, hi0);
                if (!TestAabbAgainstAabb2(lo0, hi0, p1->m_aabbMin, p1->m_aabbMax)) return;
            }
            forEachPart(w1, [&](const btConvexShape& s1, const btTransform& t1, int i1) {
                if (many1) {
                    btVector3 lo1, hi1;
                    s1.getAabb(t1, lo1, hi1);
                    if (!TestAabbAgainstAabb2(lo0, hi0, lo1, hi1)) return;
                }
                if (convexOverlap(s0, t0, s1, t1))
                    world_.noteTriggerOverlap(World::colliderOf(w0->getCollisionObject(), i0),
                                              World::colliderOf(w1->getCollisionObject(), i1));
            });
        });
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

private:
    World& world_;
};

// Takes pairs with a trigger among convex shapes and compounds of them;
// hands every other pair to Bullet's own choice.
struct TriggerCreateFunc final : btCollisionAlgorithmCreateFunc {
    World* world = nullptr;
    btCollisionAlgorithmCreateFunc* fallback = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        if (w0->getCollisionObject()->hasContactResponse() && w1->getCollisionObject()->hasContactResponse())
            return fallback->CreateCollisionAlgorithm(ci, w0, w1);
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerPairAlgorithm));
        return new (mem) TriggerPairAlgorithm(ci, *world);
    }
};

}  // namespace

void World::registerTriggerPairs() {
    triggerFuncs_.clear();
    for (int t0 : kTriggerPairTypes)
        for (int t1 : kTriggerPairTypes) {
            auto f = std::make_unique<TriggerCreateFunc>();
            f->world = this;
            f->fallback = config_->getCollisionAlgorithmCreateFunc(t0, t1);
            dispatcher_->registerCollisionCreateFunc(t0, t1, f.get());
            triggerFuncs_.push_back(std::move(f));
        }
}

}  // namespace eng
