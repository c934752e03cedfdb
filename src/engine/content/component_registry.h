// The component classes a content file may name, with their field tables.
//
// The program builds one registry, fills it through the registration
// function of each folder (`registerEngineComponents` here, e.g.
// `registerWeaponComponents` in the game's folders), and hands it to the
// content loader. Nothing registers itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"  // SceneObject::addComponent
#include "engine/scene/field_table.h"

namespace eng {

class ComponentClass {
public:
    const std::string& name() const { return name_; }
    const FieldTable& fields() const { return *fields_; }
    const AnswerTable& answers() const { return *answers_; }
    // Adds a component of this class, with its defaults, to `o`.
    Component& addTo(SceneObject& o) const { return add_(o); }
    // Whether a component of this class is a T.
    template <class T>
    bool isA() const {
        return classIsA(classId_, classIdOf<T>());
    }

private:
    friend class ComponentRegistry;
    friend ClassId classIdOf(const ComponentClass& c);
    std::string name_;
    const FieldTable* fields_;
    const AnswerTable* answers_;
    Component& (*add_)(SceneObject&);
    ClassId classId_ = 0;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(ComponentRegistry&&) = default;
    ComponentRegistry& operator=(ComponentRegistry&&) = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under `name` (its class name as files write it). A name
    // registered twice is a programming error and throws.
    template <class T>
    void add(std::string name);

    // Every class, sorted by name (a content schema lists them).
    std::vector<const ComponentClass*> classes() const {
        std::vector<const ComponentClass*> out;
        for (const auto& c : *classes_) out.push_back(c.get());
        return out;
    }
    // The class of that name, or null.
    const ComponentClass* find(std::string_view name) const;
    std::size_t size() const { return classes_->size(); }
    // Every class's name, sorted.
    std::vector<std::string_view> names() const;
    // Keeps the classes alive: what is compiled from files points at them
    // and may outlive the registry.
    std::shared_ptr<const void> classesOwner() const { return classes_; }

private:
    using Classes = std::vector<std::unique_ptr<ComponentClass>>;  // sorted by name
    void insert(std::unique_ptr<ComponentClass> c);
    std::shared_ptr<Classes> classes_ = std::make_shared<Classes>();
};

// The engine's own classes: colliders, bodies, renderers, cameras, sound,
// animation, UI, particles, lights, navigation agents, the character mover.
void registerEngineComponents(ComponentRegistry& r);

template <class T>
void ComponentRegistry::add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<ComponentClass>();
    c->name_ = std::move(name);
    c->fields_ = &fieldTableOf<T>();
    c->answers_ = &answerTableOf<T>();
    c->add_ = [](SceneObject& o) -> Component& { return o.addComponent<T>(); };
    c->classId_ = classIdOf<T>();
    insert(std::move(c));
}

}  // namespace eng
