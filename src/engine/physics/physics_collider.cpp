/*
 * Turns collider settings into Bullet collision shapes and keeps the physics world informed of
 * changes. A setter stores its value and, while the collider is registered, reports it; changes to
 * geometry also mark the shape stale. Each makeShape builds a fresh shape with the scale baked in
 * and hands ownership to the caller, so shapes are replaced rather than edited. Sizes are made
 * positive and given a small minimum where a primitive could otherwise collapse.
 */
#include <algorithm>
#include <cmath>
#include "engine/scene/field_table.h"

#include "engine/physics/physics_world.h"

namespace eng {

// --- Hit records -------------------------------------------------------------------

RigidBody* RayHit::rigidBody() const { return collider->attachedRigidBody(); }
// These lookups go through the record's collider, which must be set and still alive when they are
// called.
Transform& RayHit::transform() const { return collider->transform(); }
SceneObject& RayHit::object() const { return collider->object(); }
SceneObject& Collision::object() const { return collider->object(); }
Transform& Collision::transform() const { return collider->transform(); }

// --- Collider ------------------------------------------------------------------------

Collider::Collider() : impl_(std::make_unique<Impl>()) {}

Collider::~Collider() {
    // Still registered only when the engine tears down: leave without hooks.
    if (impl_->world) impl_->world->removeCollider(*this, false);
    // Tested apart from registration: ignore pairs may exist while impl_->world is null, so the
    // world is reached through worldOf.
    if (impl_->ignoring) worldOf(*this).forgetIgnores(*this);
}

void Collider::onEnable() { worldOf(*this).addCollider(*this); }

void Collider::onDisable() {
    if (impl_->world) impl_->world->removeCollider(*this, true);
}

// The geometry is the same for a trigger and a solid, so the shape is not marked stale. Setting
// the same value again costs the world nothing.
void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (impl_->world) impl_->world->colliderChanged(*this);
}

void Collider::setCenter(Vec3 c) {
    if (center_ == c) return;
    // The centre shifts the collider's pose and is not read by the shape builders here, so no
    // rebuild is asked for.
    center_ = c;
    if (impl_->world) impl_->world->colliderChanged(*this);
}

void Collider::shapeChanged() {
    // Marked even while unregistered, so the change is not lost when there is no world to tell.
    impl_->shapeStale = true;
    if (impl_->world) impl_->world->colliderChanged(*this);
}

RigidBody* Collider::attachedRigidBody() const { return impl_->body; }

Vec3 Collider::worldCenter() const {
    // A mover ignores rotation and scale. With centre (0, 1, 0) and a scale of 2, its centre sits
    // 1 above the position, where another unrotated collider's would sit 2 above.
    if (impl_->mover) return transform().position() + center_;
    return transform().toWorldPoint(center_);
}

// Gives the axis-aligned box around the posed shape. Each call builds a shape and throws it away,
// which for a concave mesh means copying its triangles and building a tree.
Bounds Collider::worldBounds() const {
    // A shape of its own, so the answer does not wait for the world to build one.
    const std::unique_ptr<btCollisionShape> shape = makeShape(transform().worldScale());
    btVector3 lo, hi;
    shape->getAabb(World::colliderPose(*this), lo, hi);
    return {toVec(lo), toVec(hi)};
}

// --- Shapes --------------------------------------------------------------------------

namespace {
constexpr float kMinExtent = 1e-3f;

// Mirroring scales are negative, and Bullet's primitives need positive sizes.
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float largest(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// A triangle mesh that owns its triangles.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// The order of the bases matters: MeshHolder is built first, so the mesh exists when Bullet's
// constructor reads it, and destroyed last, so it outlives the shape, which does not own it.
struct OwningMeshShape : MeshHolder, btBvhTriangleMeshShape {
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};
}  // namespace

void BoxCollider::setSize(Vec3 s) { setShapeField(size_, s); }

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vec3 scale) const {
    // The parameter hides the function of the same name, hence eng::scale. A size of (2, -1, 0) at
    // scale 1 gives halves (1, 0.5, 0), and the next line lifts the last to 0.001. The margin then
    // becomes 0.00025 instead of 0.04.
    Vec3 half = absolute(eng::scale(size_, scale)) * 0.5f;
    half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // The margin lies inside the box; keep it small against thin boxes.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

void SphereCollider::setRadius(float r) { setShapeField(radius_, r); }

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vec3 scale) const {
    // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * largest(absolute(scale)), kMinExtent));
}

void CapsuleCollider::setRadius(float r) { setShapeField(radius_, r); }

void CapsuleCollider::setHeight(float h) { setShapeField(height_, h); }

void CapsuleCollider::setAxis(Axis a) { setShapeField(axis_, a); }

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vec3 scale) const {
    const Vec3 s = absolute(scale);
    // The axis the capsule lies along scales its height, and the larger of the other two scales
    // its radius, keeping it round.
    float along = s.y, across = std::max(s.x, s.z);
    if (axis_ == Axis::X) along = s.x, across = std::max(s.y, s.z);
    if (axis_ == Axis::Z) along = s.z, across = std::max(s.x, s.y);
    const float r = std::max(std::fabs(radius_) * across, kMinExtent);
    // Bullet's height leaves out the caps, while height_ includes them. Height 2 and radius 0.5
    // along Y at scale (1, 2, 3) give a radius of 1.5 and a cylinder of 4 - 3 = 1. A capsule too
    // short for its caps becomes a sphere.
    const float cylinder = std::max(std::fabs(height_) * along - 2 * r, 0.f);
    switch (axis_) {
        case Axis::X: return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case Axis::Y: return std::make_unique<btCapsuleShape>(r, cylinder);
        case Axis::Z: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    }
    // Reached only if axis_ holds none of the three values.
    return nullptr;
}

// Triangles are triples of indices into the vertices. They are not checked here but when the shape
// is built, and the shape is marked stale without comparing old and new data.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) { setShapeField(convex_, convex); }

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) const {
    // A hull uses the vertices alone and ignores the triangles.
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, so it runs once after the last point instead
        // of once per point.
        for (Vec3 v : vertices_) hull->addPoint(toBt(eng::scale(v, scale)), false);
        // A hull without points has no usable bounds, so an empty mesh becomes a single point at
        // the origin.
        if (vertices_.empty()) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        // The hull's margin lies outside it: keep it thin.
        hull->setMargin(0.01f);
        return hull;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    const int n = int(vertices_.size());
    // Leftover indices are dropped: seven make two triangles. Adding 2 to i, rather than
    // subtracting from the size, keeps an empty list from wrapping around.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        // One bad index skips only its own triangle; the rest of the mesh is kept.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        mesh->addTriangle(toBt(eng::scale(vertices_[a], scale)), toBt(eng::scale(vertices_[b], scale)),
                          toBt(eng::scale(vertices_[c], scale)));
    }
    // Bullet cannot build a tree over nothing; a degenerate triangle stands in.
    if (mesh->getNumTriangles() == 0) mesh->addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0));
    return std::make_unique<OwningMeshShape>(std::move(mesh));
}

void Collider::fields(FieldTable& t) {
    t.property<&Collider::setTrigger, &Collider::isTrigger>("isTrigger");
    t.property<&Collider::setCenter, &Collider::center>("center");
}

// Derived colliders list the shared fields first, then their own.
void BoxCollider::fields(FieldTable& t) {
    Collider::fields(t);
    t.property<&BoxCollider::setSize, &BoxCollider::size>("size").atLeast(0);
}

void SphereCollider::fields(FieldTable& t) {
    Collider::fields(t);
    t.property<&SphereCollider::setRadius, &SphereCollider::radius>("radius").atLeast(0).unit("m");
}

std::span<const EnumName> enumNames(CapsuleCollider::Axis) {
    // The numbers must match the values of Axis. The array is static because the returned span
    // only points at it.
    static constexpr EnumName names[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
    return names;
}

void CapsuleCollider::fields(FieldTable& t) {
    Collider::fields(t);
    t.property<&CapsuleCollider::setRadius, &CapsuleCollider::radius>("radius").atLeast(0).unit("m");
    t.property<&CapsuleCollider::setHeight, &CapsuleCollider::height>("height");
    t.property<&CapsuleCollider::setAxis, &CapsuleCollider::axis>("axis");
}

// Only the convex switch is listed; vertices and triangles come in through setMesh.
void MeshCollider::fields(FieldTable& t) {
    Collider::fields(t);
    t.property<&MeshCollider::setConvex, &MeshCollider::convex>("convex");
}

}  // namespace eng
