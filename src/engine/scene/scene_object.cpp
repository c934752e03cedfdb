/*
 * Keeps a tree of transforms and the objects that own them. Setters store a local pose and mark
 * the node and its descendants dirty; world getters recompute the cache on demand, ancestors
 * first. A node can be clean only if its ancestors are, which lets both walks stop early. Active
 * state and the nearest message-answering object are instead pushed down the tree at once, so
 * reparenting has to update the links before it refreshes them. Activation changes and attached
 * components are reported to the engine, and moves too when the object has physics users.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/scene/engine.h"

namespace eng {

namespace {
const Name kUntagged{"Untagged"};
}

// --- Transform ---------------------------------------------------------------

void Transform::invalidate() {
    // A dirty node's descendants are dirty already.
    if (dirty_) return;
    dirty_ = true;
    // Reached only on the change from clean to dirty, so several moves with no world read in
    // between notify the engine once.
    if (object_->physicsState_.users > 0) object_->engine().objectMoved(*object_);
    for (Transform* c : children_) c->invalidate();
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent must be current before its cached values are used; this also keeps a clean
        // node from sitting under a dirty one.
        parent_->refresh();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = scale(parent_->worldScale_, localScale_);
        // The offset is scaled, then turned, then moved: with an unrotated parent at x = 10 and
        // scale 2, local x = 3 gives world x = 16.
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(Quat r) {
    localRotation_ = r.normalized();
    invalidate();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    invalidate();
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

Vec3 Transform::worldScale() const {
    refresh();
    return worldScale_;
}

// Multiplies full matrices up the chain and bypasses the cache, because a separate rotation and
// scale cannot hold shear. Under uneven parent scale the result can differ from toWorldPoint.
Mat4 Transform::worldMatrix() const {
    const Mat4 local = Mat4::translationRotationScale(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->worldMatrix() * local : local;
}

namespace {
// An axis with zero scale yields 0 instead of infinity or NaN, so the original coordinate on that
// axis is lost.
Vec3 divideSafe(Vec3 v, Vec3 s) {
    auto d = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

void Transform::setPosition(Vec3 p) {
    if (parent_) {
        parent_->refresh();
        // Undoes the steps of refresh in reverse order: world x = 16 under an unrotated parent at
        // 10 with scale 2 gives (16 - 10) / 2 = 3.
        localPosition_ =
            divideSafe(parent_->worldRotation_.inverse() * (p - parent_->worldPosition_), parent_->worldScale_);
    } else {
        localPosition_ = p;
    }
    invalidate();
}

void Transform::setRotation(Quat r) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * r : r).normalized();
    invalidate();
}

void Transform::setPositionAndRotation(Vec3 p, Quat r) {
    setPosition(p);
    setRotation(r);
}

Vec3 Transform::toWorldPoint(Vec3 local) const {
    refresh();
    return worldPosition_ + worldRotation_ * scale(worldScale_, local);
}

Vec3 Transform::toLocalPoint(Vec3 world) const {
    refresh();
    return divideSafe(worldRotation_.inverse() * (world - worldPosition_), worldScale_);
}

void Transform::translate(Vec3 delta, Space space) {
    // A Self delta is turned but not scaled, so its length is in world units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world axes.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 up) {
    Vec3 d = worldPoint - position();
    // A point at the node's own position gives no direction, so the rotation is left alone.
    if (d.sqrLength() > 0.f) setRotation(Quat::lookRotation(d, up));
}

Transform* Transform::parent() const { return parent_; }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Checked before anything changes, so a throw leaves the hierarchy as it was.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) throw std::runtime_error("a transform cannot be its own ancestor");
    // The world pose must be read while the old parent is still linked.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = worldScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    object_->parentObject_ = parent ? parent->object_ : nullptr;
    if (parent_) parent_->children_.push_back(this);
    // Reads parentObject_, so it has to follow the relinking above.
    object_->refreshAnswering();
    if (keepWorldPose) {
        if (parent_) {
            parent_->refresh();
            localPosition_ =
                divideSafe(parent_->worldRotation_.inverse() * (wp - parent_->worldPosition_), parent_->worldScale_);
            localRotation_ = (parent_->worldRotation_.inverse() * wr).normalized();
            localScale_ = divideSafe(ws, parent_->worldScale_);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    dirty_ = false;  // force the walk: the node's world pose may change
    invalidate();
    // Comes last because activation hooks may run here and should see the new parent and pose. A
    // root counts as having an active parent.
    object_->updateActiveInHierarchy(parent_ ? parent_->object_->activeInHierarchy_ : true);
}

// An index out of range throws std::out_of_range.
Transform& Transform::child(std::size_t i) const { return *children_.at(i); }

// Takes one name per pass: "a/b" looks up "a", then "b" below it. The first child with a matching
// name is followed with no backtracking to a later namesake. An empty path returns this node.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->object_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<std::size_t>(it - parent_->children_.begin());
}

// --- SceneObject -------------------------------------------------------------

SceneObject::SceneObject(Engine& engine, std::string name) : tag_(kUntagged), engine_(&engine), name_(std::move(name)) {
    transform_.object_ = this;
}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
    // Out-of-range values are pulled to the nearest end: 40 becomes 31, -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
    // Colliders pick their layer up at the next sync.
    if (physicsState_.users > 0) engine_->objectMoved(*this);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent_;
    // Under an inactive parent only activeSelf_ changes; no hooks run until the parent becomes
    // active.
    updateActiveInHierarchy(p ? p->object_->activeInHierarchy_ : true);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through this value, so an unchanged result ends the
    // walk.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->activationChanged(*this, now);
    // Copy: hooks may reparent children.
    std::vector<Transform*> children = transform_.children_;
    // Children that a hook moved elsewhere are skipped, and the flag is read afresh for each child
    // in case a hook toggled this object.
    for (Transform* c : children)
        if (c->parent_ == &transform_) c->object_->updateActiveInHierarchy(activeInHierarchy_);
}

Component& SceneObject::attach(std::unique_ptr<Component> c, ClassId cls, const AnswerTable& answers,
                               std::uint32_t hookMask) {
    Component& ref = *c;
    ref.object_ = this;
    ref.classId_ = cls;
    ref.answers_ = &answers;
    ref.hooks_ = hookMask;
    const bool answeredBefore = answerMask_ != 0;
    answerMask_ |= answers.mask();
    // Keeps pointers into the answer table, which must therefore outlive the component's entry.
    if (!answers.empty()) answerers_.push_back({&ref, answers.begin(), answers.end(), answers.mask()});
    components_.push_back(std::move(c));
    // Descendants care only whether this object answers anything, so the subtree is walked just
    // for the first answering component.
    if (!answeredBefore && answerMask_ != 0) refreshAnswering();
    engine_->componentAttached(ref);
    return ref;
}

// Recomputes the mask from scratch, since bits shared by several components cannot simply be
// cleared when one goes. Entries keep component order.
void SceneObject::rebuildAnswerers() {
    const bool answeredBefore = answerMask_ != 0;
    answerMask_ = 0;
    answerers_.clear();
    for (const auto& c : components_) {
        const AnswerTable& t = *c->answers_;
        answerMask_ |= t.mask();
        if (!t.empty()) answerers_.push_back({c.get(), t.begin(), t.end(), t.mask()});
    }
    if (answeredBefore != (answerMask_ != 0)) refreshAnswering();
}

void SceneObject::refreshAnswering() {
    // Relies on the parent's value being current, hence the top-down order. If only the root
    // answers, a grandchild points straight at the root.
    answering_ = answerMask_ != 0 ? this : (parentObject_ ? parentObject_->answering_ : nullptr);
    for (Transform* c : transform_.children_) c->object_->refreshAnswering();
}

MissingComponent::MissingComponent(const std::string& objectName, const char* typeName)
    : std::runtime_error("\"" + objectName + "\" has no " + typeName) {}

void setActive(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace eng
