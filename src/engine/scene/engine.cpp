/*
 * Owns the scene's objects and drives their lives: creation, hooks, frames, messages, scene loads
 * and destruction. New components join the hook lists and pass through reconcile(), at once or
 * when the outermost BuildScope closes, and frame() then walks those lists in a fixed order.
 * Destruction is a request in a time-ordered heap; endOfFrame() retires what is due first and
 * frees it afterwards, so the hook lists can hold plain pointers during a frame. A requested scene
 * load comes last, when the frame's hooks are done. Parts, kept by slot and by order of making,
 * are stepped along with the components.
 */
#include "engine/scene/engine.h"

#include <algorithm>

#include "engine/core/store.h"
#include "engine/scene/scheduler.h"
#include "engine/scene/text_field.h"

namespace eng {

namespace {
const char* paramName(ParamKind k) {
    switch (k) {
        case ParamKind::None: return "nothing";
        case ParamKind::Int: return "int";
        case ParamKind::Float: return "float";
        case ParamKind::Double: return "double";
        case ParamKind::String: return "string";
        case ParamKind::Struct: break;  // named by its type
    }
    return "?";
}
}  // namespace

Engine::Engine(EngineConfig config)
    : random_(config.seed), scheduler_(std::make_unique<Scheduler>(*this)), store_(Store::inMemory()) {}

Engine::~Engine() {
    // Routines stop while every component still exists. This path does not go through retire(), so
    // it calls neither onDisable nor onDestroy.
    for (auto& o : objects_)
        for (auto& c : o->components_) scheduler_->stopHostedBy(*c, true);
    // Children go with their parents; free leaves first so no parent outlives a child's pointer to it.
    objects_.clear();
    // The parts go after the objects, last made first: a later part may lean on an earlier one.
    moveWatcher_ = nullptr;
    // Parts made in slots 2, 0, 1 are freed as 1, 0, 2. Each leaves the list before it is freed,
    // so the list never holds a freed part.
    while (!partsInOrder_.empty()) {
        EnginePart* last = partsInOrder_.back();
        partsInOrder_.pop_back();
        for (auto& p : parts_)
            if (p.get() == last) p.reset();
    }
}

namespace detail {
std::size_t newPartSlot() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace detail

EnginePart& Engine::addPart(std::size_t slot, std::unique_ptr<EnginePart> part) {
    // Slots are numbered across all part types, so one engine can have gaps: slot 4 in a table of
    // two grows it to five and leaves 2 and 3 null. The slot is expected to be unused, as
    // partsInOrder_ keeps a plain pointer to its part.
    if (parts_.size() <= slot) parts_.resize(slot + 1);
    EnginePart& ref = *part;
    parts_[slot] = std::move(part);
    partsInOrder_.push_back(&ref);
    // Made between loads, it catches up with the scene that is loaded.
    if (activeScene_ >= 0 && !sceneBuilding_) ref.sceneBuilt();
    return ref;
}

void Engine::setStore(std::unique_ptr<Store> store) { store_ = std::move(store); }

void Engine::openAddress(const std::string& url) { log("Open address " + url); }

// --- Objects -------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, Transform* parent) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *o;
    // The object's own position in objects_, which lets freeDead() remove it without a search.
    // Whatever moves an object within the list must update it.
    ref.index_ = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) ref.transform_.setParent(parent, false);
    return ref;
}

SceneObject& Engine::buildCopy(const Template& t, Transform* parent) {
    if (!t) throw std::runtime_error("spawn of a template that is not set");
    SceneObject& root = t.data_->build(*this);
    if (parent) root.transform_.setParent(parent, false);
    return root;
}

SceneObject& Engine::spawn(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    SceneObject* root;
    {
        // Holds the hooks back until the copy has its parent and position, so onCreate already
        // sees the final place. They run as the scope closes, before the reference is returned,
        // unless an outer scope is open; then they wait for that one.
        BuildScope scope(*this);
        root = &buildCopy(t, parent);
        root->transform_.setPositionAndRotation(position, rotation);
    }
    return *root;
}

SceneObject& Engine::spawn(const Template& t, Transform& parent) {
    SceneObject* root;
    {
        BuildScope scope(*this);
        root = &buildCopy(t, &parent);
    }
    return *root;
}

void Engine::destroy(SceneObject& object, float delay) {
    // Without a delay the object is hidden from the find functions at once, though its hooks and
    // its memory wait for destructionsDue().
    if (delay <= 0.f) object.destroyRequested_ = true;
    // Due times use scaled time: a delay of 2.5 at time 10 falls due at 12.5, and stands still
    // while timeScale is 0. The handle lets a request outlive its object, as it then yields null.
    pendingDestroys_.push_back({time_.time + std::max(0.f, delay), destroyOrder_++, Handle<SceneObject>(object), {}});
    // std::greater turns the heap around, so the front is the earliest request.
    std::push_heap(pendingDestroys_.begin(), pendingDestroys_.end(), std::greater<>{});
}

void Engine::destroy(Component& component, float delay) {
    // Only a mark at this point: runHookList() does not look at it, so the component's hooks go on
    // until retire().
    if (delay <= 0.f) component.destroyed_ = true;
    pendingDestroys_.push_back({time_.time + std::max(0.f, delay), destroyOrder_++, {}, Handle<Component>(component)});
    std::push_heap(pendingDestroys_.begin(), pendingDestroys_.end(), std::greater<>{});
}

// The mark goes to the root because performSceneLoad() looks at roots only; the whole tree around
// the object is therefore kept.
void Engine::keepAcrossLoads(SceneObject& object) { object.transform_.root().object_->keepAcrossLoads_ = true; }

Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
    // Scopes nest, and only the outermost one releases the components.
    if (--engine_.buildDepth_ > 0) return;
    std::vector<Handle<Component>> held;
    // The list is taken away first, since a hook may spawn and so fill heldBack_ again during the
    // loop. A component listed twice does no harm: its second reconcile() finds nothing left to
    // change.
    held.swap(engine_.heldBack_);
    for (auto& h : held)
        if (Component* c = h.get()) engine_.reconcile(*c);
}

SceneObject* Engine::findObject(std::string_view name) const {
    // The first match in list order wins. That is not always the oldest, because freeDead() moves
    // the last object into a freed place.
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* Engine::findWithTag(Name tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(Name tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

// --- Component life ----------------------------------------------------------------

void Engine::componentAttached(Component& c) {
    c.order_ = nextComponentOrder_++;
    // The hook mask must be set before this call, as the lists are filled here once. Appending
    // keeps each list in order of creation, which is the order its hooks run in.
    if (c.hooks_ & hooks::Frame) frameHooks_.push_back(&c);
    if (c.hooks_ & hooks::PhysicsStep) physicsHooks_.push_back(&c);
    if (c.hooks_ & hooks::AfterFrame) afterFrameHooks_.push_back(&c);
    if (c.hooks_ & hooks::Gui) guiHooks_.push_back(&c);
    awaitingFirstFrame_.push_back(&c);
    if (buildDepth_ > 0) heldBack_.emplace_back(c);
    else reconcile(c);
}

void Engine::reconcile(Component& c) {
    if (c.dying_) return;
    if (c.object_->activeInHierarchy_ && !c.created_) {
        // Set before the hook runs: onCreate may call setEnabled(), which comes back into
        // reconcile() and would otherwise create the component twice.
        c.created_ = true;
        guarded(&c, "onCreate", [&] { c.onCreate(); });
    }
    // Worked out only after onCreate, which may have changed the answer. If it disabled the
    // component, onEnable is never called; if a nested reconcile() already called onEnable,
    // enabledHookOn_ keeps it from running again.
    bool on = c.created_ && c.enabled_ && c.object_->activeInHierarchy_;
    if (on && !c.enabledHookOn_) {
        c.enabledHookOn_ = true;
        // May count a component twice when it is switched off and on before its first frame. That
        // costs one needless scan at most, since firstFrameStep() counts afresh.
        if (!c.started_) ++firstFramesDue_;
        guarded(&c, "onEnable", [&] { c.onEnable(); });
    } else if (!on && c.enabledHookOn_) {
        c.enabledHookOn_ = false;
        guarded(&c, "onDisable", [&] { c.onDisable(); });
    }
}

void Engine::activationChanged(SceneObject& o, bool nowActive) {
    // Index loop: hooks may add components.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        // Routines end at once, even inside a BuildScope, and switching the object on again does
        // not restart them.
        if (!nowActive) scheduler_->stopHostedBy(c, false);
        if (buildDepth_ > 0) heldBack_.emplace_back(c);
        else reconcile(c);
    }
}

void Engine::componentEnabledChanged(Component& c) {
    if (buildDepth_ > 0) heldBack_.emplace_back(c);
    else reconcile(c);
}

// --- The frame -----------------------------------------------------------------------

void Engine::frame(float seconds) {
    // The clock has not moved yet, so the input gets the time this frame is about to reach.
    input_.latch(time_.unscaledTime + seconds);
    for (const Input::TextEntry& entry : input_.takeText()) deliverText(entry);

    time_.unscaledDeltaTime = seconds;
    time_.unscaledTime += seconds;
    // Only the scaled pair follows timeScale: a frame of 0.02 at scale 0.5 adds 0.01 to time and
    // 0.02 to unscaledTime.
    time_.deltaTime = seconds * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // Has to come before the other hooks, because runHookList() passes over components that have
    // not started. One attached during onFrame therefore waits for the next frame.
    firstFrameStep();
    physicsSteps();
    runHookList(frameHooks_, &Component::onFrame, "onFrame");
    scheduler_->resumeDue();
    // By index: a part may be made while another steps.
    for (std::size_t i = 0; i < partsInOrder_.size(); ++i) partsInOrder_[i]->frameStep(time_.deltaTime);
    runHookList(afterFrameHooks_, &Component::onAfterFrame, "onAfterFrame");
    gui_.beginPass();
    runHookList(guiHooks_, &Component::onGui, "onGui");
    endOfFrame();
}

// To the first shown input field on an object of that name; none is logged,
// as a finger would find nothing there to type into.
void Engine::deliverText(const Input::TextEntry& entry) {
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy_ || o->destroyRequested_ || o->name_ != entry.field) continue;
        TextField* field = o->getComponent<TextField>();
        // An object without a running field does not end the search; a later one of the same name
        // may have it.
        if (!field || !field->isRunning()) continue;
        if (entry.submit) guarded(field, "submit", [field] { field->submit(); });
        else field->type(entry.text);
        return;
    }
    log("No input field \"" + entry.field + "\" on screen to " + (entry.submit ? "submit" : "type into"));
}

void Engine::run(float seconds, float dt) {
    // The margin absorbs rounding: a hundred frames of 0.01 that add up to a hair under 1 do not
    // bring on one more. Whole frames are run, so 1 second at 0.3 takes four and ends at 1.2. dt
    // must be above 0 or the loop does not end.
    double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end) frame(dt);
}

void Engine::firstFrameStep() {
    if (firstFramesDue_ == 0) return;
    // Components created during this step wait for the next frame.
    const std::size_t n = awaitingFirstFrame_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = awaitingFirstFrame_[i];
        if (!c || !c->enabledHookOn_ || c->dying_) continue;
        c->started_ = true;
        // Cleared instead of erased, so that the indices hold while hooks append to the list.
        // Components that are switched off keep their entry for a later frame.
        awaitingFirstFrame_[i] = nullptr;
        guarded(c, "onFirstFrame", [&] { c->onFirstFrame(); });
    }
    std::erase(awaitingFirstFrame_, nullptr);
    // Those enabled during this step are still waiting and must be counted, or the next frame
    // would return early and never start them.
    firstFramesDue_ = static_cast<std::size_t>(std::count_if(awaitingFirstFrame_.begin(), awaitingFirstFrame_.end(),
                                                             [](const Component* c) { return c->enabledHookOn_; }));
}

void Engine::physicsSteps() {
    const float step = time_.fixedDeltaTime;
    if (step <= 0.f) return;
    physicsAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    // Whole steps are taken out and the rest is carried over: a frame of 0.05 with a step of 0.02
    // runs two and keeps 0.01. The small tolerance accepts a sum that rounding left just under a
    // step.
    for (int steps = 0; physicsAccumulator_ + 1e-7 >= step; ++steps) {
        if (steps == kMaxPhysicsStepsPerFrame) {
            // At the limit the backlog is dropped. Carried over, it would make the next frame slow
            // as well, and the steps might never catch up.
            physicsAccumulator_ = 0;
            break;
        }
        physicsAccumulator_ -= step;
        // Hooks, parts and routines read the step length as the frame time here; the real one is
        // put back after each step.
        time_.deltaTime = step;
        time_.inPhysicsStep = true;
        runHookList(physicsHooks_, &Component::onPhysicsStep, "onPhysicsStep");
        for (std::size_t i = 0; i < partsInOrder_.size(); ++i) partsInOrder_[i]->physicsStep(step);
        scheduler_->resumePhysicsStep();
        time_.inPhysicsStep = false;
        time_.deltaTime = frameDelta;
    }
}

void Engine::runHookList(std::vector<Component*>& list, void (Component::*hook)(), std::string_view name) {
    // Components added during the pass have not had their first frame: no need to reach them.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->enabledHookOn_) continue;
        guarded(c, name, [&] { (c->*hook)(); });
    }
}

void Engine::endOfFrame() {
    scheduler_->resumeEndOfFrame();
    destructionsDue();
    if (requestedScene_ >= 0) {
        int index = requestedScene_;
        // Cleared before the load, so a scene that asks for another one while being built has its
        // request kept for the next frame's end.
        requestedScene_ = -1;
        performSceneLoad(index);
    }
}

// --- Destruction ---------------------------------------------------------------------

void Engine::collectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
    // Parents come before their children: A with children B and D, and C under B, gives A, B, C,
    // D. freeDead() walks this backward to reach the leaves first.
    out.push_back(&o);
    for (Transform* c : o.transform_.children_) collectSubtree(*c->object_, out);
}

void Engine::retire(Component& c) {
    if (c.dying_) return;
    c.destroyed_ = true;
    if (c.enabledHookOn_) {
        c.enabledHookOn_ = false;
        guarded(&c, "onDisable", [&] { c.onDisable(); });
    }
    // A component whose object was never active had no onCreate and gets no onDestroy either.
    if (c.created_) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
    // After the hooks, so that a routine started in onDisable or onDestroy is stopped too.
    scheduler_->stopHostedBy(c, true);
    c.dying_ = true;
    dyingComponents_.push_back(&c);
}

void Engine::destructionsDue() {
    // Hooks of the dying may destroy more; loop until nothing is due.
    while (!pendingDestroys_.empty() && pendingDestroys_.front().due <= time_.time + kTimeEpsilon) {
        std::pop_heap(pendingDestroys_.begin(), pendingDestroys_.end(), std::greater<>{});
        // Taken out of the heap before any hook runs, because a hook that destroys something
        // pushes into the same vector.
        PendingDestroy d = std::move(pendingDestroys_.back());
        pendingDestroys_.pop_back();
        if (SceneObject* o = d.object.get()) {
            if (o->dying_) continue;  // already going, on its own or with an ancestor
            std::vector<SceneObject*> subtree;
            collectSubtree(*o, subtree);
            for (SceneObject* s : subtree) {
                s->destroyRequested_ = true;
                s->dying_ = true;
                for (std::size_t i = 0; i < s->components_.size(); ++i) retire(*s->components_[i]);
            }
            dyingObjects_.push_back(o);
        } else if (Component* c = d.component.get()) {
            retire(*c);
        }
    }
    // Freed only when nothing more is due, so hooks of the dying can still reach one another.
    if (!dyingObjects_.empty() || !dyingComponents_.empty()) freeDead();
}

void Engine::freeDead() {
    auto dead = [](Component* c) { return c->dying_; };
    for (auto* list : {&frameHooks_, &physicsHooks_, &afterFrameHooks_, &guiHooks_}) std::erase_if(*list, dead);
    // Entries can be null while firstFrameStep() is walking the list.
    std::erase_if(awaitingFirstFrame_, [](Component* c) { return c && c->dying_; });

    // Components destroyed on their own leave their object.
    for (Component* c : dyingComponents_) {
        SceneObject& o = *c->object_;
        // The whole object is going, and its components are freed with it.
        if (o.destroyRequested_) continue;
        auto& list = o.components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
        // The answerers hold pointers to components, so they are rebuilt without the one just
        // freed.
        o.rebuildAnswerers();
    }
    dyingComponents_.clear();

    // A dying object under another dying one goes with that one's subtree;
    // pick the outermost before anything is freed.
    std::vector<SceneObject*> roots;
    for (SceneObject* o : dyingObjects_) {
        Transform* p = o->transform_.parent_;
        // If B and its parent A both died this frame, only A is taken; B is freed as part of A's
        // subtree.
        if (!p || !p->object_->dying_) roots.push_back(o);
    }
    dyingObjects_.clear();
    for (SceneObject* root : roots) {
        std::vector<SceneObject*> subtree;
        collectSubtree(*root, subtree);
        root->transform_.setParent(nullptr, true);
        // Leaves first, so no child is left pointing at a freed parent.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            SceneObject* s = *it;
            std::size_t i = s->index_;
            std::unique_ptr<SceneObject> owned = std::move(objects_[i]);
            // Fills the gap with the last object: freeing index 2 of six moves the one at 5 there
            // and renumbers it. The test spares the last object a move onto itself.
            if (i + 1 != objects_.size()) {
                objects_[i] = std::move(objects_.back());
                objects_[i]->index_ = i;
            }
            objects_.pop_back();
            if (Transform* p = s->transform_.parent_) std::erase(p->children_, &s->transform_);
            s->transform_.parent_ = nullptr;
            s->transform_.children_.clear();
            // Last of all, when neither the object list nor a parent refers to the object any
            // longer.
            owned.reset();
        }
    }
}

// --- Messages -------------------------------------------------------------------------

inline void Engine::callAnswer(Component& c, const AnswerTable::Entry& e, const Payload& payload, Name message) {
    try {
        // A false result means the payload did not fit, and nothing was called. Exceptions end
        // here, so one failing receiver does not keep the message from the others.
        if (!e.thunk(c, payload, message)) reportUnfitPayload(c, e, payload, message);
    } catch (const std::exception& ex) {
        reportFault(&c, message.str(), ex.what());
    } catch (...) {
        reportFault(&c, message.str(), "unknown exception");
    }
}

bool Engine::deliver(SceneObject& o, Name message, const Payload& payload) {
    const std::uint64_t bit = nameBit(message);
    bool any = false;
    // Index loop: a handler may add components to this object.
    for (std::size_t i = 0; i < o.answerers_.size(); ++i) {
        const SceneObject::Answerer& a = o.answerers_[i];
        // Names share bits: ids 3 and 67 both map to bit 3. A set bit is therefore only a maybe,
        // and the name comparison below decides.
        if (!(a.mask & bit)) continue;
        for (const AnswerTable::Entry* e = a.begin; e != a.end; ++e) {
            if (e->name == message) {
                // An answer of that name counts as a receiver even if the payload does not fit, so
                // the mismatch is logged without a second line about no receiver.
                any = true;
                callAnswer(*a.component, *e, payload, message);
                // Leaves without reading the answerer again, as the handler may have added
                // components and moved the list. A table holds one entry per name, so there is
                // nothing more to find.
                break;
            }
        }
    }
    return any;
}

void Engine::reportUnfitPayload(const Component& c, const AnswerTable::Entry& e, const Payload& payload, Name message) {
    log("Message \"" + message.str() + "\" with " + payload.kindName() + " cannot reach " + c.className() + " (takes " +
        (e.type ? e.type->name : paramName(e.param)) + ")");
}

void Engine::deliverDownward(SceneObject& o, Name message, const Payload& payload, bool& any) {
    // Ends the descent as well: nothing below an inactive object is active in the hierarchy.
    if (!o.activeInHierarchy_) return;
    if (o.answerMask_ & nameBit(message)) any |= deliver(o, message, payload);
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
        deliverDownward(*o.transform_.children_[i]->object_, message, payload, any);
}

[[gnu::flatten]] void Engine::send(SceneObject& target, Name message, const Payload& payload, Reach reach,
                                   Receiver receiver) {
    bool any = false;
    const std::uint64_t bit = nameBit(message);
    switch (reach) {
        case Reach::Object:
            if (target.activeInHierarchy_ && (target.answerMask_ & bit)) any = deliver(target, message, payload);
            break;
        case Reach::Upward:
            // Follows the answering_ links and goes on past inactive objects. The |= calls
            // deliver() each time, so an earlier receiver does not stop the message on its way up.
            for (SceneObject* o = target.answering_; o; o = o->parentObject_ ? o->parentObject_->answering_ : nullptr)
                if (o->activeInHierarchy_ && (o->answerMask_ & bit)) any |= deliver(*o, message, payload);
            break;
        case Reach::Downward: deliverDownward(target, message, payload, any); break;
    }
    if (!any && receiver == Receiver::Required)
        log("Message \"" + message.str() + "\" reached no receiver on \"" + target.name() + "\"");
}

// --- Scenes -----------------------------------------------------------------------------

void Engine::registerScene(int buildIndex, std::string name, std::function<void(Engine&)> build) {
    scenes_[buildIndex] = {std::move(name), std::move(build)};
}

// Only notes the wish; endOfFrame() carries it out, and the last request of a frame wins.
void Engine::loadScene(int buildIndex) { requestedScene_ = buildIndex; }

const std::string& Engine::activeSceneName() const {
    // Gives the returned reference something lasting to point to when no scene is active.
    static const std::string none;
    const auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
}

// Does not wait for the end of the frame: objects of the old scene are freed before it returns, so
// the caller must not hold on to them.
void Engine::loadSceneNow(int buildIndex) { performSceneLoad(buildIndex); }

void Engine::performSceneLoad(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    // Checked before anything is destroyed, so an unknown index leaves the current scene as it
    // was.
    if (it == scenes_.end()) {
        log("Scene " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    for (const auto& o : objects_)
        if (!o->transform_.parent_ && !o->keepAcrossLoads_ && !o->destroyRequested_) destroy(*o);
    // Everything due now, whatever its delay said: the scene is going.
    for (auto& d : pendingDestroys_) d.due = std::min(d.due, time_.time);
    // The due times were changed in place, which can break the heap order that destructionsDue()
    // relies on.
    std::make_heap(pendingDestroys_.begin(), pendingDestroys_.end(), std::greater<>{});
    destructionsDue();
    for (std::size_t i = 0; i < partsInOrder_.size(); ++i) partsInOrder_[i]->sceneUnloaded();
    // Set before the build, so code that runs during it already reads the new scene's name.
    activeScene_ = buildIndex;
    sceneBuilding_ = true;
    {
        // Hooks wait until every object of the scene exists, so onCreate can find any of them
        // regardless of build order. The parts hear of the scene only after those hooks.
        BuildScope scope(*this);
        it->second.build(*this);
    }
    sceneBuilding_ = false;
    for (std::size_t i = 0; i < partsInOrder_.size(); ++i) partsInOrder_[i]->sceneBuilt();
}

// --- Faults -------------------------------------------------------------------------------

void Engine::reportFault(const Component* who, std::string_view hook, std::string_view what) {
    // Builds a line such as "Fault in BulletNew.onFrame: " followed by the reason; a null
    // component is shown as the engine.
    std::string line = "Fault in ";
    line += who ? who->className() : "engine";
    line += '.';
    line += hook;
    line += ": ";
    line += what;
    log(std::move(line));
}

}  // namespace eng
