// Scene objects and their transforms.
//
// A scene object has a name, a tag ("Untagged" by default), a layer (0..31),
// an active flag, a transform and its components, in the order they were
// added. Objects are made by Engine::createObject or by spawning a Template;
// they are destroyed through Engine::destroy, at the end of the frame.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/core/payload.h"
#include "engine/scene/component.h"

namespace eng {

class Engine;
class SceneObject;

// Where a named message goes from its target.
enum class Reach : std::uint8_t {
    Object,    // the target's components only
    Upward,    // the target and every ancestor up to the root
    Downward,  // the target and all its descendants, depth first
};
// Whether a send that reaches no answering operation writes a log line.
enum class Receiver : std::uint8_t { Optional, Required };

enum class Space : std::uint8_t { Self, World };

class Transform {
public:
    SceneObject& object() const { return *object_; }

    // Local pose, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    void setPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 toWorldPoint(Vec3 local) const;
    Vec3 toLocalPoint(Vec3 world) const;
    // Rotation only.
    Vec3 toWorldDirection(Vec3 local) const { return rotation() * local; }
    Vec3 toLocalDirection(Vec3 world) const { return rotation().inverse() * world; }
    // Local space to world space, through every parent's scale, rotation
    // and position (a parent's uneven scale shears its turned children).
    Mat4 worldMatrix() const;
    Mat4 inverseWorldMatrix() const { return worldMatrix().inverseAffine(); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void lookAt(Vec3 worldPoint, Vec3 up = Vec3::up());

    // Hierarchy. setParent keeps the world pose unless told otherwise.
    Transform* parent() const;
    void setParent(Transform* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t i) const;
    // Direct child by name, or a path "a/b/c" below this one; null if absent.
    Transform* find(std::string_view path) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;

private:
    friend class SceneObject;
    friend class Engine;
    void invalidate();
    void refresh() const;

    SceneObject* object_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    // World pose cache.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
    mutable bool dirty_ = true;
};

class SceneObject : public Object {
public:
    ~SceneObject() override;

    Engine& engine() const { return *engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Name tag() const { return tag_; }
    void setTag(Name tag) { tag_ = tag; }
    bool hasTag(Name tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs enable/disable hooks of the affected components at once;
    // deactivation stops every routine hosted in the subtree.
    void setActive(bool active);

    // Adds a component; its creation and enable hooks run inside this call
    // when the object is active (or when the build it is part of finishes).
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    // The first component of class T, or null: for a part that may be absent.
    template <class T>
    T* getComponent() const;
    // The same for a part that must be there: a missing one throws
    // MissingComponent naming this object and the class.
    template <class T>
    T& requireComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Searches this object, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // The same, appended to `out`: a caller that asks every frame reuses its vector.
    template <class T>
    void appendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Searches this object, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named messages (see Engine::send).
    void send(Name message, const Payload& payload = {}, Reach reach = Reach::Object,
              Receiver receiver = Receiver::Optional);
    // A typed name takes only its own struct.
    template <MessageStruct T>
    void send(Message<T> message, const T& payload, Reach reach = Reach::Object,
              Receiver receiver = Receiver::Optional) {
        send(message.name, Payload(payload), reach, receiver);
    }

    // Destruction has been requested; the object behaves normally until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }
    bool keptAcrossLoads() const { return keepAcrossLoads_; }

    // Union of the answer masks of its components (see AnswerTable::mask).
    std::uint64_t answerMask() const { return answerMask_; }

    // Physics bookkeeping, used by the physics world only: how many colliders
    // and bodies live on this object, and whether its pose awaits a sync.
    struct PhysicsState {
        struct Entry;            // the physics world's record of the object
        Entry* entry = nullptr;  // set while the object has one
        std::uint16_t users = 0;
        bool queued = false;
    };
    PhysicsState& physicsState() { return physicsState_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    SceneObject(Engine& engine, std::string name);
    Component& attach(std::unique_ptr<Component> c, ClassId cls, const AnswerTable& answers, std::uint32_t hookMask);
    void updateActiveInHierarchy(bool parentActive);

    // The components that answer some name, with their answers at hand, so
    // routing a message touches as little memory as possible.
    struct Answerer {
        Component* component;
        const AnswerTable::Entry* begin;
        const AnswerTable::Entry* end;
        std::uint64_t mask;
    };
    void rebuildAnswerers();
    // Sets answering_ for this object and its descendants.
    void refreshAnswering();

    // What message routing reads while walking up, kept together on one cache line.
    SceneObject* parentObject_ = nullptr;
    // The nearest of this object and its ancestors that answers any name:
    // an upward send skips the ones between.
    SceneObject* answering_ = nullptr;
    std::uint64_t answerMask_ = 0;
    std::vector<Answerer> answerers_;
    bool activeInHierarchy_ = true;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool keepAcrossLoads_ = false;
    bool dying_ = false;  // freed at the end of this frame, with its subtree
    int layer_ = 0;
    Name tag_;
    Engine* engine_;
    Transform transform_;
    std::string name_;
    std::vector<std::unique_ptr<Component>> components_;
    PhysicsState physicsState_;
    std::size_t index_ = 0;  // in the engine's object list
};

class MissingComponent : public std::runtime_error {
public:
    MissingComponent(const std::string& objectName, const char* typeName);
};

// Sets the referenced object's active flag; an empty handle is skipped, the
// way a missing reference skips the step.
void setActive(const Handle<SceneObject>& object, bool active);

}  // namespace eng
