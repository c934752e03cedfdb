/*
 * Keeps a Bullet dynamics world in step with the scene: colliders and rigid bodies become Bullet
 * objects, simulated poses are written back, and touches reach components as hooks. A collider is
 * either a part of its body's shape or a Bullet object of its own, and syncCollider decides which.
 * Moves and edits wait in a dirty list and a list of stale bodies; a flush syncs the dirty entries
 * first, then rebuilds the bodies those syncs made stale. A step flushes, simulates, writes poses
 * back, gathers touches, compares them with the step before and delivers the events, in that
 * order. User indices and the user pointer on each Bullet object lead back to our side, so they
 * must be set before the object enters the world.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <LinearMath/btAabbUtil2.h>

#include "engine/scene/engine.h"

namespace eng {

namespace {
// Solid pairs count as touching within Bullet's contact margin, so the step
// in which the solver first absorbs an impact is the one that reports it.
constexpr float kSolidContactDistance = 0.02f;

// Up to this many sleeping bodies, waking tests each one's box directly.
constexpr std::size_t kDirectWakeLimit = 64;

// The same key for a pair in either order: ids 7 and 3 both ways give 3 in the high half and 7 in
// the low one. The inner casts to 32 bits stop a negative id from spreading its sign bits into the
// other half.
std::uint64_t pairKey(std::int32_t a, std::int32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}

// Within float noise of each other: a part whose body moved has the same
// place in it, up to the rounding of going through world space.
bool samePose(const btTransform& a, const btTransform& b) {
    // Lengths are compared squared, so the tolerance is squared too. The loop applies the same
    // limit to each row of the rotation.
    constexpr btScalar kTolerance = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kTolerance * kTolerance) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > kTolerance * kTolerance) return false;
    return true;
}

// User index 2 tells what the user pointer holds: a RigidBody when it is 1, otherwise a Collider,
// for which attach stores 0. The casts from the user pointer depend on this.
bool isBodyObject(const btCollisionObject* o) { return o->getUserIndex2() == 1; }

// User index 3 is written by addObject and stays on the object after removal, which lets readd and
// sceneUnloaded put it back in the same group.
int pairGroupOf(const btCollisionObject& o) { return o.getUserIndex3(); }

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

bool related(const SceneObject& a, const SceneObject& b) {
    return a.transform().isChildOf(b.transform()) || b.transform().isChildOf(a.transform());
}

// A collider with its own object can still have a body: a trigger or a concave shape riding under
// one. Null means it has none.
RigidBody* bodyOf(const btCollisionObject* o) {
    if (isBodyObject(o)) return static_cast<RigidBody*>(o->getUserPointer());
    return static_cast<Collider*>(o->getUserPointer())->impl()->body;
}

const CharacterMover* moverOf(const btCollisionObject* o) {
    return isBodyObject(o) ? nullptr : static_cast<Collider*>(o->getUserPointer())->impl()->mover;
}
}  // namespace

// The groups that g agrees to pair with. The pair filter asks both sides, so a pair needs both to
// agree: Static leaves out Kinematic, hence a kinematic body and a fixed wall make no pair. An
// unknown group gets 0 and pairs with nothing.
int group::maskOf(int g) {
    switch (g) {
        case Static: return Dynamic | MovingTrigger;
        case Dynamic: return -1;
        case Kinematic: return Dynamic | StaticTrigger | MovingTrigger;
        case StaticTrigger: return Dynamic | Kinematic | MovingTrigger;
        case MovingTrigger: return -1;
    }
    return 0;
}

// Group masks first, then the pairs our rules keep apart.
class World::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const World& w) : world_(w) {}
    // Runs when Bullet considers a new pair, and the pair is then cached. A later change to these
    // rules has no effect on an existing pair until one of the objects is added again, as
    // ignoreCollision does.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int ga = pairGroupOf(*a), gb = pairGroupOf(*b);
        if (!(ga & group::maskOf(gb)) || !(gb & group::maskOf(ga))) return false;
        RigidBody* ba = bodyOf(a);
        RigidBody* bb = bodyOf(b);
        // Keeps a body's own trigger from meeting its solid parts, and bodies apart when one sits
        // above the other in the hierarchy.
        if (ba && bb && (ba == bb || related(ba->object(), bb->object()))) return false;
        if (const CharacterMover* m = moverOf(a); m && ownerObject(b).transform().isChildOf(m->transform()))
            return false;
        if (const CharacterMover* m = moverOf(b); m && ownerObject(a).transform().isChildOf(m->transform()))
            return false;
        return !world_.ignored(a, b);
    }

private:
    const World& world_;
};

std::unique_ptr<Physics> Physics::create(Engine& engine) {
    auto world = std::make_unique<World>();
    engine.watchMoves(*world);
    return world;
}

// The filter is made before build, which hands its raw pointer to the pair cache. It outlives each
// Bullet world, so a rebuild uses the same one.
World::World() : filter_(std::make_unique<PairFilter>(*this)) {
    probe_.setCollisionShape(&probeSphere_);
    build();
}

World::~World() { tearDownBullet(nullptr); }

// Makes an empty world with our settings; callers add the objects. The later pieces hold raw
// pointers to the earlier ones, which fixes the order here and the reverse order in
// tearDownBullet.
void World::build() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    registerTriggerPairs();
    broadphase_ = makeBroadphase();

    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBt(gravity_));
    // Resting objects keep their boxes; flushes refresh the ones that move.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // The last argument asks for the call before the tick's work, not after it. The world pointer
    // comes back in preTick as the user info.
    world_->setInternalTickCallback(&World::preTick, this, true);
}

// Takes the objects out without destroying them, since the world doesn't own them. With keep
// given, they are listed first, because the array shrinks as they go. Going through removeObject
// also clears them from dynamicBodies_ and sleepers_.
void World::tearDownBullet(std::vector<btCollisionObject*>* keep) {
    if (!world_) return;
    auto& all = world_->getCollisionObjectArray();
    if (keep)
        for (int i = 0; i < all.size(); ++i) keep->push_back(all[i]);
    while (all.size() > 0) removeObject(*all[all.size() - 1]);
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

// Moves what is still registered into fresh Bullet structures, so cached pairs and manifolds start
// empty. Actions come back from our own list, as the old world took its list with it.
void World::sceneUnloaded() {
    std::vector<btCollisionObject*> keep;
    tearDownBullet(&keep);
    build();
    for (btCollisionObject* o : keep) addObject(*o, pairGroupOf(*o));
    for (btActionInterface* a : actions_) world_->addAction(a);
}

void World::addAction(btActionInterface& a) {
    if (std::find(actions_.begin(), actions_.end(), &a) != actions_.end()) return;
    actions_.push_back(&a);
    world_->addAction(&a);
}

void World::removeAction(btActionInterface& a) {
    std::erase(actions_, &a);
    world_->removeAction(&a);
}

void World::setGravity(Vec3 g) {
    // Kept for later use: build gives it to a new world and addBody to a new body.
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (RigidBody* b : bodies_) b->impl()->body->activate(true);
}

// --- Bullet objects ----------------------------------------------------------

void World::addObject(btCollisionObject& o, int g) {
    // Must come before the add calls, since the pair filter reads the group and may run as soon as
    // the proxy exists.
    o.setUserIndex3(g);
    // The proxy's group field carries the layers, for queries to test without
    // touching the object; pairing goes by the object's group in the filter.
    const int layers = o.getUserIndex();
    if (auto* rb = btRigidBody::upcast(&o)) {
        world_->addRigidBody(rb, layers, -1);
        if (g == group::Dynamic) {
            dynamicBodies_.push_back(rb);
            // noteSleepers runs after the simulation, so a body that enters asleep is noted here,
            // or changes before then would not wake it. Noting needs the proxy, so it follows
            // addRigidBody.
            if (!rb->isActive()) noteSleeper(*rb);
        }
    } else {
        world_->addCollisionObject(&o, layers, -1);
    }
}

// The user index keeps the layers while the object is out of the world, where addObject finds them
// later. With a proxy, its field is changed in place; pairs stay as they are, because the filter
// doesn't read layers.
void World::setLayers(btCollisionObject& o, std::uint32_t layers) {
    o.setUserIndex(int(layers));
    if (btBroadphaseProxy* p = o.getBroadphaseHandle()) p->m_collisionFilterGroup = int(layers);
}

// Drops our own raw pointers along with Bullet's. Removal also frees the proxy and its box, so
// callers that want neighbours woken must call wakeAround first.
void World::removeObject(btCollisionObject& o) {
    if (auto* rb = btRigidBody::upcast(&o)) {
        if (pairGroupOf(o) == group::Dynamic) {
            std::erase(dynamicBodies_, rb);
            std::erase_if(sleepers_, [rb](const Sleeper& s) { return s.body == rb; });
        }
        world_->removeRigidBody(rb);
    } else {
        world_->removeCollisionObject(&o);
    }
}

// Does nothing for triggers, on which nothing rests, or for an object outside the world, which has
// no box.
void World::wakeAround(const btCollisionObject& o) {
    if (const btBroadphaseProxy* p = o.getBroadphaseHandle(); p && o.hasContactResponse())
        wakeWithin(p->m_aabbMin, p->m_aabbMax);
}

void World::wakeWithin(const btVector3& lo, const btVector3& hi) {
    // Bullet leaves bodies asleep when what they rest on moves or goes: wake
    // every sleeping body whose box meets this one.
    if (sleepers_.empty()) return;
    // Few sleepers: test their boxes, as the broadphase would, without walking its trees.
    if (sleepers_.size() <= kDirectWakeLimit) {
        for (Sleeper& s : sleepers_)
            if (s.body && TestAabbAgainstAabb2(lo, hi, s.lo, s.hi)) {
                // The entry is emptied rather than erased, so the loop is not disturbed and later
                // calls skip a body already woken. The next noteSleepers makes a new list.
                s.body->activate();
                s.body = nullptr;
            }
        return;
    }
    // The broadphase holds fixed objects, kinematic ones and triggers as well, so each hit is
    // tested before waking. Returning true continues the search.
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* q) override {
            auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(q->m_clientObject));
            if (rb && !rb->isStaticOrKinematicObject() && !rb->isActive()) rb->activate();
            return true;
        }
    } waker;
    broadphase_->aabbTest(lo, hi, waker);
}

// Made anew after each simulation, because Bullet puts bodies to sleep and wakes them within it.
void World::noteSleepers() {
    sleepers_.clear();
    for (btRigidBody* rb : dynamicBodies_)
        if (!rb->isActive()) noteSleeper(*rb);
}

void World::noteSleeper(btRigidBody& rb) {
    if (const btBroadphaseProxy* p = rb.getBroadphaseHandle()) sleepers_.push_back({&rb, p->m_aabbMin, p->m_aabbMax});
}

void World::readd(btCollisionObject& o) {
    removeObject(o);
    addObject(o, pairGroupOf(o));
}

// Finds the collider behind a hit. Compound children are added in the order of parts, so child 2
// is parts[2]. Null comes back when the index matches no part, as with a body that has none.
Collider* World::colliderOf(const btCollisionObject* o, int child) {
    if (!isBodyObject(o)) return static_cast<Collider*>(o->getUserPointer());
    const auto& b = *static_cast<RigidBody*>(o->getUserPointer())->impl();
    if (b.direct) child = 0;  // hits on a plain shape name no child
    return child >= 0 && child < int(b.parts.size()) ? b.parts[child] : nullptr;
}

SceneObject& World::ownerObject(const btCollisionObject* o) {
    if (isBodyObject(o)) return static_cast<RigidBody*>(o->getUserPointer())->object();
    return static_cast<Collider*>(o->getUserPointer())->object();
}

// Null when the collider is currently not represented in Bullet: a part whose body waits for its
// rebuild, or a collider with group 0, which is not attached.
btCollisionObject* World::bulletObjectOf(Collider& c) {
    auto& im = *c.impl();
    if (im.part) return im.body->impl()->inWorld ? im.body->impl()->body.get() : nullptr;
    return im.group ? &im.object : nullptr;
}

// --- Entries and the flush ---------------------------------------------------------

World::Entry& World::entryOf(SceneObject& o) {
    // The object's state caches the pointer, so the map is searched once per entry. The dirty
    // lists keep such pointers too, so entries must stay at the same address while others come and
    // go.
    if (Entry* e = o.physicsState().entry) return *e;
    Entry& e = entries_.try_emplace(&o).first->second;
    e.object = &o;
    o.physicsState().entry = &e;
    return e;
}

// Frees the entry once neither a collider nor a body uses it, after taking it off the dirty list
// so a flush can't reach it. When objectAlive is null the object's state is left alone and its
// address serves only as the map key.
void World::releaseEntry(Entry& e, SceneObject* objectAlive) {
    if (!e.colliders.empty() || e.body) return;
    std::erase(dirty_, &e);
    if (objectAlive) {
        objectAlive->physicsState().queued = false;
        objectAlive->physicsState().entry = nullptr;
    }
    entries_.erase(e.object);
}

void World::queue(Entry& e) {
    auto& state = e.object->physicsState();
    // The flag keeps an object in the list once, however often it moves. During write-back the
    // entry goes to a separate list, so that poses coming from Bullet are not sent back to it as
    // if the user had moved the object.
    if (state.queued) return;
    state.queued = true;
    (writingBack_ ? touchedByWriteBack_ : dirty_).push_back(&e);
}

void World::objectMoved(SceneObject& object) {
    if (Entry* e = object.physicsState().entry) queue(*e);
}

void World::flushQueued() {
    // Syncs may queue more entries; index loops pick them up.
    for (std::size_t i = 0; i < dirty_.size(); ++i) syncEntry(*dirty_[i]);
    dirty_.clear();
    // Rebuilding after the entries are synced lets one rebuild cover many changes: five colliders
    // added to a body mark it stale once and build one compound.
    for (std::size_t i = 0; i < staleBodies_.size(); ++i) rebuildBody(*staleBodies_[i]);
    staleBodies_.clear();
}

void World::syncEntry(Entry& e) {
    // Cleared before the work, so a change made during the sync can queue the entry again. A stale
    // body is skipped below because its rebuild reads the pose afresh.
    e.object->physicsState().queued = false;
    if (e.body && !e.body->impl()->stale) syncBodyPose(*e.body);
    for (std::size_t i = 0; i < e.colliders.size(); ++i) syncCollider(*e.colliders[i]);
}

// The search starts at the object itself, so its own body wins over one further up. Null means no
// body at or above it.
RigidBody* World::nearestBody(SceneObject& o) {
    for (Transform* t = &o.transform(); t; t = t->parent()) {
        const SceneObject::PhysicsState& state = t->object().physicsState();
        if (state.users > 0 && state.entry && state.entry->body) return state.entry->body;
    }
    return nullptr;
}

// Scale is left out, because makeShape builds it into the shape. A mover's shape stays upright and
// its centre is added in world axes; for the others the centre goes through the object's
// transform.
btTransform World::colliderPose(const Collider& c) {
    const Transform& t = c.transform();
    if (c.impl()->mover) return btTransform(btQuaternion::getIdentity(), toBt(t.position() + c.center()));
    return btTransform(toBt(t.rotation()), toBt(t.toWorldPoint(c.center())));
}

btTransform World::partPose(const Collider& c, const RigidBody& b) const {
    // Bullet's body frame is the object's pose times centerOfMass, so both are undone in reverse
    // order. Without rotation, a body at x 10 with its centre of mass at 1 places a collider at
    // world x 13 at 13 - 10 - 1 = 2.
    return b.impl()->centerOfMass.inverse() * poseOf(b.transform()).inverse() * colliderPose(c);
}

// Brings one collider in line with its object: a new shape if the scale changed, then its role,
// and only a new pose if the role is the same. Movers take no body, even below one.
void World::syncCollider(Collider& c) {
    auto& im = *c.impl();
    RigidBody* body = im.mover ? nullptr : nearestBody(c.object());
    Vec3 scale = c.transform().worldScale();
    if (im.shapeStale || !(scale == im.shapeScale)) {
        // The old shape may still be in use by the body's compound or the collider's own object,
        // so the collider leaves Bullet before the shape is replaced.
        detach(c);
        im.shape = c.makeShape(scale);
        im.shapeScale = scale;
        im.shapeStale = false;
    }
    // Solid convex shapes join the body's compound. Triggers and concave shapes keep an object of
    // their own, which follows the body as MovingTrigger or Kinematic; without a body they are
    // StaticTrigger or Static. A part has group 0.
    bool part = body && !c.isTrigger() && !im.shape->isConcave();
    int g = 0;
    if (!part) {
        if (c.isTrigger()) g = body ? group::MovingTrigger : group::StaticTrigger;
        else g = body || im.mover ? group::Kinematic : group::Static;
    }
    // After a new shape this is true in any case: detach has cleared body, part and group, while
    // the wanted role has either part set or a group other than 0.
    if (body != im.body || part != im.part || g != im.group) {
        detach(c);
        attach(c, body, part, g);
        return;
    }
    if (part) {
        auto& b = *body->impl();
        if (b.stale) return;  // the rebuild places it
        // Parts mostly move with their body; their place in it stays.
        const btTransform pose = partPose(c, *body);
        bool moved = false;
        if (b.direct) {
            // The body's frame is the shape's: a shape that moves in it needs a new frame.
            if (!samePose(pose, btTransform::getIdentity())) {
                bodyChanged(*body);
                return;
            }
        } else {
            // Positions in parts match the compound's children only in a built body, which is why
            // a stale one has returned above.
            const int index = int(std::find(b.parts.begin(), b.parts.end(), &c) - b.parts.begin());
            if (!samePose(pose, b.compound->getChildTransform(index))) {
                b.compound->updateChildTransform(index, pose, true);
                moved = true;
            }
        }
        // The body's object carries the layers of its parts together, so one part changing layer
        // means gathering them again.
        if (c.object().layer() != im.partLayer) refreshBodyLayers(*body);
        if (moved) world_->updateSingleAabb(b.body.get());
    } else {
        // A solid without a body wakes what sleeps where it was and where it goes.
        const btBroadphaseProxy* proxy = im.object.getBroadphaseHandle();
        const bool wakes = im.group == group::Static && !sleepers_.empty() && proxy;
        // Copied before the move, because updateSingleAabb overwrites the proxy's box.
        const btVector3 wasLo = wakes ? proxy->m_aabbMin : btVector3(), wasHi = wakes ? proxy->m_aabbMax : btVector3();
        im.object.setWorldTransform(colliderPose(c));
        setLayers(im.object, layerBit(c.object().layer()));
        world_->updateSingleAabb(&im.object);
        if (wakes) {
            // One box around the old and new places. A wall going from x 0..1 to x 5..6 wakes
            // sleepers from 0 to 6, those in between included.
            btVector3 lo = wasLo, hi = wasHi;
            lo.setMin(proxy->m_aabbMin);
            hi.setMax(proxy->m_aabbMax);
            wakeWithin(lo, hi);
        }
    }
}

// Expects a detached collider. A part gets no object here; it joins the lists and waits for the
// body's rebuild. The body's members hold its parts and its riding triggers and concave shapes
// alike, while parts holds just those in its shape.
void World::attach(Collider& c, RigidBody* body, bool part, int g) {
    auto& im = *c.impl();
    im.body = body;
    im.part = part;
    if (body) body->impl()->members.push_back(&c);
    if (part) {
        body->impl()->parts.push_back(&c);
        bodyChanged(*body);
        return;
    }
    btCollisionObject& o = im.object;
    o.setCollisionShape(im.shape.get());
    o.setUserPointer(&c);
    o.setUserIndex2(0);
    setLayers(o, layerBit(c.object().layer()));
    const bool fixed = g == group::Static || g == group::StaticTrigger;
    // The same Bullet object is used again when the collider changes role, so flags from the last
    // role are cleared first.
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= fixed ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Fixed objects rest (their pairs run while the other side is awake); moving ones never do.
    o.forceActivationState(fixed ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    btTransform pose = colliderPose(c);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    addObject(o, g);
    // A group other than 0 marks the object as being in the world; detach and bulletObjectOf go by
    // it.
    im.group = g;
}

void World::detach(Collider& c) {
    auto& im = *c.impl();
    if (im.part) {
        // From here parts no longer match the compound's children, so bodyChanged takes the body
        // out of the world at once instead of leaving it until the flush.
        std::erase(im.body->impl()->parts, &c);
        bodyChanged(*im.body);
    } else if (im.group) {
        // Waking comes first because it reads the box from the proxy, which removal destroys.
        wakeAround(im.object);
        removeObject(im.object);
    }
    if (im.body) std::erase(im.body->impl()->members, &c);
    im.body = nullptr;
    im.part = false;
    im.group = 0;
}

// Gathers the layers of the parts into one mask: parts on layers 2 and 5 make a body with both
// bits. Each part's layer is remembered so syncCollider can notice a change. Without parts the
// mask is 0.
void World::refreshBodyLayers(RigidBody& b) {
    std::uint32_t bits = 0;
    for (Collider* c : b.impl()->parts) {
        c->impl()->partLayer = c->object().layer();
        bits |= layerBit(c->impl()->partLayer);
    }
    setLayers(*b.impl()->body, bits);
}

// Carries a moved object's pose to Bullet, shifted to the centre of mass. Out of the world there
// is nothing to do, as the rebuild reads the pose.
void World::syncBodyPose(RigidBody& b) {
    auto& im = *b.impl();
    if (!im.inWorld) return;
    btRigidBody& rb = *im.body;
    btTransform pose = poseOf(b.transform()) * im.centerOfMass;
    rb.setWorldTransform(pose);
    // A kinematic body's velocity comes from the move; anything else is teleported.
    if (im.dynamic()) {
        // The interpolation pose follows, so that the jump is not taken for motion from the old
        // place.
        rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
    }
    world_->updateSingleAabb(&rb);
}

void World::rebuildBody(RigidBody& b) {
    auto& im = *b.impl();
    im.stale = false;
    if (im.inWorld) {
        removeObject(*im.body);
        im.inWorld = false;
    }
    const int n = int(im.parts.size());
    const btTransform pose = poseOf(b.transform());
    const btTransform toBody = pose.inverse();
    // A kinematic body whose one collider sits on its own object needs no
    // mass spread and never sees that collider move against it: the
    // collider's shape is the body's, centred on it, without a compound.
    im.direct = n == 1 && !im.dynamic() && &im.parts[0]->object() == &b.object();
    if (im.direct) {
        Collider& c = *im.parts[0];
        // The collider shares the object's rotation, so an offset alone describes its frame. With
        // a collider centre of (0, 1, 0) and no scaling, Bullet's body sits one unit above the
        // object's origin along its own y axis.
        im.centerOfMass = btTransform(btMatrix3x3::getIdentity(), (toBody * colliderPose(c)).getOrigin());
        im.body->setCollisionShape(c.impl()->shape.get());
        im.inertia.setZero();
        addRebuiltBody(b, pose);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, n);
    for (Collider* c : im.parts) compound->addChildShape(toBody * colliderPose(*c), c->impl()->shape.get());

    // Mass spreads over the parts by the volume of their boxes.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    std::vector<btScalar> masses(n);
    btScalar total = 0;
    for (int i = 0; i < n; ++i) {
        btVector3 lo, hi;
        // Measured in the child's own frame, so turning a part doesn't change its share of the
        // mass.
        compound->getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = hi - lo;
        masses[i] = e.x() * e.y() * e.z();
        total += masses[i];
    }
    // The floor keeps the sum of the part masses above zero, since the principal axis calculation
    // divides by it.
    const float mass = std::max(b.mass(), 1e-4f);
    // With no parts, or with boxes of no volume, there is nothing to spread: the frame stays at
    // the object's and the inertia at zero.
    if (total > 0) {
        // Boxes of volume 1 and 3 in a body of mass 8 get 2 and 6.
        for (btScalar& m : masses) m *= mass / total;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform back = principal.inverse();
        // The body frame moves to the principal axes, so the children move the opposite way and
        // stay put in the world. The false puts off the box update, which is done once after the
        // loop.
        for (int i = 0; i < n; ++i) compound->updateChildTransform(i, back * compound->getChildTransform(i), false);
        compound->recalculateLocalAabb();
    }
    im.centerOfMass = principal;
    // The body takes the new shape before the move below frees the old compound.
    im.body->setCollisionShape(compound.get());
    im.compound = std::move(compound);
    im.inertia = inertia;
    addRebuiltBody(b, pose);
}

// The order matters: the world inertia comes from the mass properties and the rotation, so both
// are set before updateInertiaTensor, and the layers are set before addObject copies them to the
// proxy.
void World::addRebuiltBody(RigidBody& b, const btTransform& pose) {
    auto& im = *b.impl();
    im.applyMassProps();
    const btTransform bodyPose = pose * im.centerOfMass;
    im.body->setWorldTransform(bodyPose);
    im.body->setInterpolationWorldTransform(bodyPose);
    im.body->updateInertiaTensor();
    refreshBodyLayers(b);
    addObject(*im.body, im.dynamic() ? group::Dynamic : group::Kinematic);
    im.inWorld = true;
}

// --- Registration -----------------------------------------------------------------

void World::addCollider(Collider& c) {
    auto& im = *c.impl();
    if (im.world) return;
    Entry& e = entryOf(c.object());
    e.colliders.push_back(&c);
    ++c.object().physicsState().users;
    im.world = this;
    syncCollider(c);
}

// With owed set, the object is still alive: its user count drops and the other colliders get their
// exits. Otherwise the object's state is left alone and the touches are dropped silently. Either
// way previous_ keeps no pointer to the collider.
void World::removeCollider(Collider& c, bool owed) {
    auto& im = *c.impl();
    if (!im.world) return;
    detach(c);
    im.world = nullptr;
    auto it = entries_.find(&c.object());
    if (it != entries_.end()) {
        std::erase(it->second.colliders, &c);
        if (owed) --c.object().physicsState().users;
        releaseEntry(it->second, owed ? &c.object() : nullptr);
    }
    if (owed) {
        oweExits(c);
    } else {
        std::erase_if(previous_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
    }
}

void World::addBody(RigidBody& b) {
    auto& im = *b.impl();
    if (im.world) return;
    Entry& e = entryOf(b.object());
    // A second body on the same object is left unregistered, with its world still null, so
    // removeBody returns early for it.
    if (e.body) return;  // one body per object
    e.body = &b;
    ++b.object().physicsState().users;
    im.world = this;
    bodies_.push_back(&b);
    im.applyGravity(toBt(gravity_));
    im.applyDamping();
    // Builds nothing yet: the body is marked stale and enters the world at the next flush.
    bodyChanged(b);
    // Colliders below start moving with it.
    for (Collider* c : b.object().getComponentsInChildren<Collider>())
        if (c->impl()->world == this) syncCollider(*c);
}

void World::removeBody(RigidBody& b, bool silent) {
    auto& im = *b.impl();
    if (!im.world) return;
    if (im.inWorld) {
        if (!silent) wakeAround(*im.body);
        removeObject(*im.body);
        im.inWorld = false;
    }
    // Both the flag and the list entry must go: a flag left set would make bodyChanged skip the
    // body if it is added again, and the entry would have a flush rebuild a removed body.
    im.stale = false;
    std::erase(staleBodies_, &b);
    std::erase(bodies_, &b);
    im.world = nullptr;
    im.parts.clear();
    std::vector<Collider*> members;
    // Taken out of the body before the links are cut, because syncing the colliders below changes
    // membership lists. With their body pointers cleared, their detach doesn't reach back into
    // this body.
    members.swap(im.members);
    for (Collider* c : members) {
        c->impl()->body = nullptr;
        c->impl()->part = false;
    }
    auto it = entries_.find(&b.object());
    if (it != entries_.end()) {
        // Cleared before the colliders are synced, so nearestBody passes this object and looks
        // further up.
        it->second.body = nullptr;
        if (!silent) --b.object().physicsState().users;
        releaseEntry(it->second, silent ? nullptr : &b.object());
    }
    if (silent) return;
    // They stay in the world on their own, or with a body further up.
    for (Collider* c : members) syncCollider(*c);
}

void World::colliderChanged(Collider& c) {
    if (!c.impl()->world) return;
    queue(entryOf(c.object()));
}

// Repeated calls before the rebuild do nothing, so the body is in the stale list once.
void World::bodyChanged(RigidBody& b) {
    auto& im = *b.impl();
    if (!im.world || im.stale) return;
    // A stale body is out of Bullet until its rebuild, so its old compound is never used.
    if (im.inWorld) {
        wakeAround(*im.body);
        removeObject(*im.body);
        im.inWorld = false;
    }
    im.stale = true;
    staleBodies_.push_back(&b);
}

// --- Ignored pairs -------------------------------------------------------------------

bool World::ignored(const btCollisionObject* a, const btCollisionObject* b) const {
    if (ignoredPairs_.empty()) return false;
    auto each = [](const btCollisionObject* o, auto&& f) {
        if (!isBodyObject(o)) return f(static_cast<const Collider*>(o->getUserPointer()));
        for (const Collider* c : static_cast<RigidBody*>(o->getUserPointer())->impl()->parts)
            if (f(c)) return true;
        return false;
    };
    return each(a, [&](const Collider* ca) {
        return each(b, [&](const Collider* cb) {
            return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(),
                                      pairKey(ca->instanceId(), cb->instanceId()));
        });
    });
}

void World::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const std::uint64_t key = pairKey(a.instanceId(), b.instanceId());
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = it != ignoredPairs_.end() && *it == key;
    if (ignore == present) return;
    if (ignore) {
        // Inserting at the lower bound keeps the list sorted. A request that matches the present
        // state has returned above, so a key is stored once.
        ignoredPairs_.insert(it, key);
        a.impl()->ignoring = b.impl()->ignoring = true;
    } else {
        ignoredPairs_.erase(it);
    }
    // Re-adding runs the pair filter again for both.
    flush();
    // The flush has to come first: a body waiting for its rebuild is out of the world and would
    // give null here.
    if (btCollisionObject* o = bulletObjectOf(a)) readd(*o);
    // Two parts of the same body share one object, which is added again just once.
    if (btCollisionObject* o = bulletObjectOf(b); o && o != bulletObjectOf(a)) readd(*o);
}

void World::forgetIgnores(const Collider& c) {
    const auto id = std::uint32_t(c.instanceId());
    // The id may be in either half of a key. Erasing keeps the remaining keys in order.
    std::erase_if(ignoredPairs_,
                  [id](std::uint64_t k) { return std::uint32_t(k >> 32) == id || std::uint32_t(k) == id; });
}

// --- The step ----------------------------------------------------------------------------

void World::physicsStep(float dt) {
    flush();
    ++stepCount_;
    triggerOverlaps_.clear();
    // With 0 substeps Bullet advances once by exactly dt, without saving up time or interpolating,
    // so preTick runs once for a nonzero dt.
    world_->stepSimulation(dt, 0, dt);
    noteSleepers();
    // Before the touches are delivered, so hooks see the poses of this step.
    writeBack();
    findTouches();
    diffTouches();
    drainEvents();
}

// Saves velocities before the solver changes them. A body that hits a wall at speed 10 may be at
// rest after the step; velocityOf still reports the 10.
void World::preTick(btDynamicsWorld* w, btScalar) {
    auto* self = static_cast<World*>(w->getWorldUserInfo());
    for (RigidBody* b : self->bodies_) b->impl()->preStepVelocity = b->impl()->body->getLinearVelocity();
}

void World::writeBack() {
    writeOrder_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        auto& im = *bodies_[i]->impl();
        // Sleeping bodies haven't moved and kinematic ones are led by their transforms, so neither
        // is written.
        if (im.inWorld && im.dynamic() && im.body->isActive())
            writeOrder_.emplace_back(depthOf(bodies_[i]->transform()), std::int32_t(i));
    }
    // Parents first, so a child body's pose is the last word on it.
    std::sort(writeOrder_.begin(), writeOrder_.end());
    writingBack_ = true;
    for (auto [depth, i] : writeOrder_) {
        RigidBody& b = *bodies_[i];
        auto& im = *b.impl();
        // Undoes the shift to the centre of mass that addRebuiltBody and syncBodyPose apply,
        // giving the object's pose.
        const btTransform t = im.body->getWorldTransform() * im.centerOfMass.inverse();
        b.transform().setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
        im.writtenStep = stepCount_;
    }
    writingBack_ = false;
    for (Entry* e : touchedByWriteBack_) {
        // A clean pose makes the next move notify again.
        e->object->transform().position();
        // If Bullet already agrees with the new pose, the entry is simply released. Otherwise it
        // joins the dirty list with its flag still set, and the next flush syncs it.
        if (consistentAfterWriteBack(*e)) e->object->physicsState().queued = false;
        else dirty_.push_back(e);
    }
    touchedByWriteBack_.clear();
}

// True when the entry's body and colliders were placed by bodies written in this step. A trigger
// riding on a body fails this, since its own object still has to be moved; so does a sleeping body
// carried along by a parent.
bool World::consistentAfterWriteBack(const Entry& e) const {
    auto written = [&](const RigidBody* b) {
        return b && b->impl()->inWorld && b->impl()->dynamic() && b->impl()->writtenStep == stepCount_;
    };
    if (e.body && !written(e.body)) return false;
    for (const Collider* c : e.colliders)
        if (!c->impl()->part || !written(c->impl()->body)) return false;
    return true;
}

std::uint64_t World::Touch::key() const { return pairKey(a->instanceId(), b->instanceId()); }

Vec3 World::velocityOf(const Collider& c) const {
    if (c.impl()->mover) return c.impl()->mover->velocity();
    if (const RigidBody* b = c.impl()->body) return toVec(b->impl()->preStepVelocity);
    return {};
}

// Collects a record per contact, sorts them by pair and folds each run into one Touch, whose
// contacts lie side by side in contacts_. The result is in key order, which diffTouches relies on.
void World::findTouches() {
    raw_.clear();
    contacts_.clear();
    touches_.clear();
    auto moving = [](const Collider* c) { return c->impl()->body || c->impl()->mover; };
    auto dynamic = [](const Collider* c) { return c->impl()->body && !c->impl()->body->isKinematic(); };
    auto note = [&](Collider* c0, Collider* c1, bool trigger, Vec3 point, Vec3 normal) {
        // The lower id goes first, so a pair has the same sides whichever way Bullet reports it.
        // The normal is turned with the swap and keeps pointing toward the first collider.
        if (c0->instanceId() > c1->instanceId()) {
            std::swap(c0, c1);
            normal = -normal;
        }
        raw_.push_back({pairKey(c0->instanceId(), c1->instanceId()),
                        std::uint32_t(raw_.size()),
                        c0,
                        c1,
                        trigger,
                        {point, normal}});
    };
    for (const TriggerOverlap& o : triggerOverlaps_)
        if (o.a && o.b && o.a != o.b && (moving(o.a) || moving(o.b))) note(o.a, o.b, true, {}, {});
    // Solid pairs, and triggers on shapes the overlap test leaves to Bullet (triangle meshes).
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* pm = dispatcher_->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = pm->getBody0();
        const btCollisionObject* o1 = pm->getBody1();
        for (int p = 0; p < pm->getNumContacts(); ++p) {
            const btManifoldPoint& pt = pm->getContactPoint(p);
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            // Triggers need real overlap, solids just closeness: a gap of 0.01 counts for two
            // solids but not for a trigger.
            if (trigger ? pt.getDistance() >= 0 : pt.getDistance() > kSolidContactDistance) continue;
            // For a trigger it is enough that one side can move, kinematic bodies and movers
            // included. A solid touch needs a body that isn't kinematic on at least one side.
            if (trigger ? !moving(c0) && !moving(c1) : !dynamic(c0) && !dynamic(c1)) continue;
            // Bullet's normal points from body 1 toward body 0.
            note(c0, c1, trigger, toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                 toVec(pt.m_normalWorldOnB));
        }
    }
    // In place (a stable sort takes a buffer): the finding order breaks ties.
    std::sort(raw_.begin(), raw_.end(),
              [](const RawContact& x, const RawContact& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });
    for (std::size_t i = 0; i < raw_.size();) {
        std::size_t j = i;
        // The first contact's index is taken before the run is added. Keys 5, 5, 9 give a touch
        // with first 0 and count 2, then one with first 2 and count 1.
        Touch t{raw_[i].a,
                raw_[i].b,
                raw_[i].trigger,
                velocityOf(*raw_[i].b) - velocityOf(*raw_[i].a),
                std::uint32_t(contacts_.size()),
                0};
        for (; j < raw_.size() && raw_[j].key == raw_[i].key; ++j) contacts_.push_back(raw_[j].point);
        t.contactCount = std::uint32_t(j - i);
        touches_.push_back(t);
        i = j;
    }
}

// Walks two lists in key order side by side; a list that has run out counts as the highest key.
// Previous 3, 5 against current 5, 8 gives Exit 3, Stay 5, Enter 8.
void World::diffTouches() {
    std::size_t i = 0, j = 0;
    while (i < previous_.size() || j < touches_.size()) {
        const std::uint64_t kp = i < previous_.size() ? previous_[i].key() : ~std::uint64_t{0};
        const std::uint64_t kc = j < touches_.size() ? touches_[j].key() : ~std::uint64_t{0};
        if (kp < kc) {
            events_.push_back({Phase::Exit, previous_[i++], false});
        } else if (kc < kp) {
            events_.push_back({Phase::Enter, touches_[j++], false});
        } else if (previous_[i].trigger != touches_[j].trigger) {
            // The pair still touches but has changed between trigger and solid, so it leaves as
            // the old kind and enters as the new.
            events_.push_back({Phase::Exit, previous_[i++], false});
            events_.push_back({Phase::Enter, touches_[j++], false});
        } else {
            ++i;
            events_.push_back({Phase::Stay, touches_[j++], false});
        }
    }
    // The events still find their points through contacts_, which stays as it is until the next
    // findTouches.
    previous_.swap(touches_);
}

void World::oweExits(Collider& c) {
    for (const Touch& t : previous_)
        if (t.a == &c || t.b == &c) events_.push_back({Phase::Exit, t, true});
    // Erased once the exits are queued, so the next step doesn't report them a second time.
    std::erase_if(previous_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
    drainEvents();
}

void World::drainEvents() {
    // Called from within a hook, this returns and lets the outer loop deliver what was added.
    if (dispatching_) return;
    dispatching_ = true;
    // Hooks may owe more exits; they join the end of the list.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // A copy, because a hook may add events and make the vector move its storage.
        const Event e = events_[i];
        deliver(e);
    }
    events_.clear();
    dispatching_ = false;
}

void World::deliver(const Event& e) {
    Collider& a = *e.touch.a;
    Collider& b = *e.touch.b;
    // An earlier hook may have removed a collider, and then its Enter or Stay is dropped. Exits go
    // through, as a removed collider still owes them.
    if (e.phase != Phase::Exit && (!a.impl()->world || !b.impl()->world)) return;
    if (e.touch.trigger) {
        deliverSide(e, a, b, nullptr);
        deliverSide(e, b, a, nullptr);
        return;
    }
    const bool exit = e.phase == Phase::Exit;
    scratch_.collider = &b;
    scratch_.rigidBody = b.attachedRigidBody();
    // An exit has neither velocity nor points: its touch comes from an earlier step, and its
    // indices no longer fit contacts_.
    scratch_.relativeVelocity = exit ? Vec3{} : e.touch.relativeVelocity;
    scratch_.contacts.clear();
    if (!exit)
        for (std::uint32_t k = 0; k < e.touch.contactCount; ++k)
            scratch_.contacts.push_back(contacts_[e.touch.firstContact + k]);
    deliverSide(e, a, b, &scratch_);
    scratch_.collider = &a;
    scratch_.rigidBody = a.attachedRigidBody();
    // The same event seen from the other side. With a at rest and b moving at 3 along x, a is told
    // 3 and b is told -3. The one scratch object serves both calls, so hooks must not keep a
    // reference to it.
    scratch_.relativeVelocity = -scratch_.relativeVelocity;
    for (ContactPoint& p : scratch_.contacts) p.normal = -p.normal;
    deliverSide(e, b, a, &scratch_);
}

namespace {
// A null collision selects the trigger hooks. The phase indexes the tables, so they must keep the
// order of the Phase values.
void callHooks(SceneObject& o, int phase, Collider& other, const Collision* collision) {
    static constexpr const char* kTriggerNames[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    static constexpr const char* kCollisionNames[] = {"onCollisionEnter", "onCollisionStay", "onCollisionExit"};
    static constexpr std::uint32_t kTriggerBits[] = {hooks::TriggerEnter, hooks::TriggerStay, hooks::TriggerExit};
    static constexpr std::uint32_t kCollisionBits[] = {hooks::CollisionEnter, hooks::CollisionStay,
                                                       hooks::CollisionExit};
    const std::uint32_t bit = collision ? kCollisionBits[phase] : kTriggerBits[phase];
    const char* name = collision ? kCollisionNames[phase] : kTriggerNames[phase];
    Engine& engine = o.engine();
    const auto& list = o.components();
    // Index loop: hooks may add components.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        // Tested for each component in turn, since a hook that ran before may have stopped this
        // one.
        if (!(c->hookMask() & bit) || !c->isRunning()) continue;
        engine.guarded(c, name, [&] {
            switch (phase) {
                case 0: collision ? c->onCollisionEnter(*collision) : c->onTriggerEnter(other); break;
                case 1: collision ? c->onCollisionStay(*collision) : c->onTriggerStay(other); break;
                default: collision ? c->onCollisionExit(*collision) : c->onTriggerExit(other); break;
            }
        });
    }
}
}  // namespace

void World::deliverSide(const Event& e, Collider& self, Collider& other, const Collision* collision) {
    SceneObject& o = self.object();
    // An object being destroyed doesn't hear its own owed exits, but the other side still does.
    if (e.owed && o.destroyRequested()) return;
    const int phase = int(e.phase);
    callHooks(o, phase, other, collision);
    // The body's object hears the touches of colliders below it too. When the collider sits on the
    // body's own object, the hooks run just once. The body is looked up after the first hooks,
    // which may have changed it.
    if (RigidBody* b = self.attachedRigidBody(); b && &b->object() != &o)
        callHooks(b->object(), phase, other, collision);
}

}  // namespace eng
