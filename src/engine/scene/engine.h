// The engine: scene objects, the frame, time, and the services behaviours use.
//
// One frame, `frame(seconds)`, runs in this order:
//   1. input latches (held state and went-down / went-up edges); text typed
//      into or submitted from UI input fields reaches them (a submit runs
//      the field's submit handling at once)
//   2. time advances (deltaTime = seconds * timeScale)
//   3. first-frame hooks of components that have not had one, in creation order
//   4. physics steps: for each whole step in the scaled time, physics-step
//      hooks, the world step, trigger and collision hooks, routines waiting
//      for a physics step (none at time scale 0); at most
//      kMaxPhysicsStepsPerFrame, the scaled time past them is dropped
//   5. every-frame hooks, in creation order
//   6. routines and delayed calls that are due
//   7. navigation agents move
//   8. after-every-frame hooks
//   9. the immediate-mode GUI pass
//  10. routines waiting for the end of the frame, destructions due, a
//      requested scene load
// Every hook, routine step and message handler runs behind one fault
// boundary: an exception is logged as "Fault in <Class>.<hook>: <what>" and
// the frame goes on with the next component.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/gui.h"
#include "engine/core/host_bridge.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/engine_part.h"
#include "engine/scene/scene_object.h"

namespace eng {

class Scheduler;
class Store;

struct EngineConfig {
    std::uint64_t seed = 1;
};

struct Screen {
    int width = 1920;
    int height = 1080;
    bool fullscreen = true;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- The frame ------------------------------------------------------
    void frame(float seconds);
    // Runs frames of `dt` until `seconds` of unscaled time have passed.
    void run(float seconds, float dt = 1.f / 60.f);

    // --- Services -------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    void log(std::string line) { log_.write(std::move(line)); }
    Input& input() { return input_; }
    Scheduler& scheduler() { return *scheduler_; }
    Gui& gui() { return gui_; }
    // The persistent store; an in-memory one until the program sets a file.
    Store& store() { return *store_; }
    void setStore(std::unique_ptr<Store> store);
    // Master volume 0..1 that every sound emitter is heard at.
    float globalVolume() const { return globalVolume_; }
    void setGlobalVolume(float v) { globalVolume_ = v; }
    Screen& screen() { return screen_; }
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The installed host activity, or null (then host calls do nothing).
    HostBridge* host() const { return host_; }
    void setHost(HostBridge* host) { host_ = host; }
    // The phone would open a browser; headless, the address is logged.
    void openAddress(const std::string& url);

    // --- Parts above the scene --------------------------------------------
    // The part of type T (physics, navigation: engine_part.h), made on first use.
    template <class T>
    T& part();
    // `part` hears objectMoved from now on; one part at a time does.
    void watchMoves(EnginePart& part) { moveWatcher_ = &part; }

    // --- Objects --------------------------------------------------------
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // Builds a fresh copy of `t` at the pose (world space), under `parent` if given.
    SceneObject& spawn(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    SceneObject& spawn(const Template& t) { return spawn(t, {}, {}); }
    // Builds a fresh copy of `t` under `parent`: the pose the template gives
    // its root becomes the copy's pose relative to `parent`.
    SceneObject& spawn(const Template& t, Transform& parent);
    // Takes effect at the end of the frame in which `delay` (scaled seconds) runs out.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    void keepAcrossLoads(SceneObject& object);

    // Holds back creation and enable hooks of everything added until the
    // scope ends, so a hierarchy is complete before its hooks see it.
    class BuildScope {
    public:
        explicit BuildScope(Engine& e);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // Lookups among objects active in the hierarchy.
    SceneObject* findObject(std::string_view name) const;
    SceneObject* findWithTag(Name tag) const;
    std::vector<SceneObject*> findAllWithTag(Name tag) const;
    template <class T>
    T* findComponent() const;
    template <class T>
    std::vector<T*> findComponents() const;
    const std::vector<std::unique_ptr<SceneObject>>& allObjects() const { return objects_; }

    // --- Named messages ---------------------------------------------------
    // Calls, at once and in order, every operation answering `message` on the
    // reached objects (inactive ones are not reached, disabled components are).
    void send(SceneObject& target, Name message, const Payload& payload = {}, Reach reach = Reach::Object,
              Receiver receiver = Receiver::Optional);

    // --- Scenes -----------------------------------------------------------
    void registerScene(int buildIndex, std::string name, std::function<void(Engine&)> build);
    // Loads at the end of the current frame.
    void loadScene(int buildIndex);
    // Loads now; for program start and tests.
    void loadSceneNow(int buildIndex);
    int activeScene() const { return activeScene_; }
    // The name it was registered under; "" before any load.
    const std::string& activeSceneName() const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    // --- Faults -----------------------------------------------------------
    template <class F>
    void guarded(const Component* who, std::string_view hook, F&& f);
    // The same, for message and operation names: the text is looked up only on a fault.
    template <class F>
    void guardedOperation(const Component* who, Name operation, F&& f);
    void reportFault(const Component* who, std::string_view hook, std::string_view what);

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    // Runs the build of `t` and hangs the root under `parent`, keeping its
    // local pose; the caller holds a BuildScope.
    SceneObject& buildCopy(const Template& t, Transform* parent);
    void componentAttached(Component& c);
    // Brings a component's creation and enable hooks in line with its state.
    void reconcile(Component& c);
    void activationChanged(SceneObject& o, bool nowActive);
    void componentEnabledChanged(Component& c);
    void firstFrameStep();
    void physicsSteps();
    void runHookList(std::vector<Component*>& list, void (Component::*hook)(), std::string_view name);
    void endOfFrame();
    void destructionsDue();
    void collectSubtree(SceneObject& o, std::vector<SceneObject*>& out);
    void retire(Component& c);
    void freeDead();
    bool deliver(SceneObject& o, Name message, const Payload& payload);
    [[gnu::always_inline]] inline void callAnswer(Component& c, const AnswerTable::Entry& e, const Payload& payload,
                                                  Name message);
    [[gnu::cold]] void reportUnfitPayload(const Component& c, const AnswerTable::Entry& e, const Payload& payload,
                                          Name message);
    void deliverDownward(SceneObject& o, Name message, const Payload& payload, bool& any);
    void performSceneLoad(int buildIndex);
    // An object keeping physics bookkeeping moved (told by Transform and SceneObject).
    void objectMoved(SceneObject& object) {
        if (moveWatcher_) moveWatcher_->objectMoved(object);
    }
    EnginePart& addPart(std::size_t slot, std::unique_ptr<EnginePart> part);
    void deliverText(const Input::TextEntry& entry);

    Time time_;
    Random random_;
    Log log_;
    Input input_;
    Gui gui_;
    std::unique_ptr<Scheduler> scheduler_;
    std::vector<std::unique_ptr<EnginePart>> parts_;  // by slot; a slot is empty until its part is made
    std::vector<EnginePart*> partsInOrder_;           // the order they were made in
    EnginePart* moveWatcher_ = nullptr;
    bool sceneBuilding_ = false;
    std::unique_ptr<Store> store_;
    Screen screen_;
    float globalVolume_ = 1;
    bool quitRequested_ = false;
    HostBridge* host_ = nullptr;
    double physicsAccumulator_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // every live object; the engine owns them
    std::uint64_t nextComponentOrder_ = 1;
    std::vector<Component*> frameHooks_, physicsHooks_, afterFrameHooks_, guiHooks_;
    std::vector<Component*> awaitingFirstFrame_;
    // Waiting components that may be enabled (at least those that are): most
    // wait switched off, and a frame where none is on skips the scan.
    std::size_t firstFramesDue_ = 0;
    int buildDepth_ = 0;
    std::vector<Handle<Component>> heldBack_;

    struct PendingDestroy {
        double due;
        std::uint64_t order;
        Handle<SceneObject> object;
        Handle<Component> component;
        bool operator>(const PendingDestroy& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    std::vector<PendingDestroy> pendingDestroys_;  // a min-heap by due time
    std::uint64_t destroyOrder_ = 0;
    std::vector<SceneObject*> dyingObjects_;
    std::vector<Component*> dyingComponents_;

    struct SceneEntry {
        std::string name;
        std::function<void(Engine&)> build;
    };
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int requestedScene_ = -1;
};

// --- Templates -----------------------------------------------------------

namespace detail {
// A small number per part class, given on first use: the part's slot.
std::size_t newPartSlot();
}  // namespace detail

template <class T>
T& Engine::part() {
    static_assert(std::is_base_of_v<EnginePart, T>);
    static const std::size_t slot = detail::newPartSlot();
    if (slot < parts_.size() && parts_[slot]) return static_cast<T&>(*parts_[slot]);
    return static_cast<T&>(addPart(slot, T::create(*this)));
}

template <class F>
void Engine::guarded(const Component* who, std::string_view hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportFault(who, hook, e.what());
    } catch (...) {
        reportFault(who, hook, "unknown exception");
    }
}

template <class F>
void Engine::guardedOperation(const Component* who, Name operation, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportFault(who, operation.str(), e.what());
    } catch (...) {
        reportFault(who, operation.str(), "unknown exception");
    }
}

inline void SceneObject::send(Name message, const Payload& payload, Reach reach, Receiver receiver) {
    engine_->send(*this, message, payload, reach, receiver);
}

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), classIdOf<T>(), answerTableOf<T>(), hookMaskOf<T>());
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = c->template as<T>(); t && !c->destroyed_) return t;
    return nullptr;
}

template <class T>
T& SceneObject::requireComponent() const {
    if (T* t = getComponent<T>()) return *t;
    throw MissingComponent(name(), prettyTypeName(typeid(T)));
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = c->template as<T>(); t && !c->destroyed_) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children_)
        if (T* t = child->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    appendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void SceneObject::appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = c->template as<T>(); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : transform_.children_) child->object().appendComponentsInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent_)
        if (T* c = t->object_->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class T>
T* Engine::findComponent() const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyRequested())
            if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findComponents() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyRequested())
            for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace eng
