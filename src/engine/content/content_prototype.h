// A compiled object hierarchy: what a template or a scene builds, with every
// value already read from its file. Internal to the content loader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/scene/field_table.h"

namespace eng {

class ComponentClass;
class Engine;
class SceneObject;
class Transform;

struct ProtoValue {
    std::uint32_t field;
    FieldApply apply;
    // Where the references of `apply` start in the copy's object and
    // component lists: a value read in an instanced template keeps its own.
    Slot objectBase = 0;
    Slot componentBase = 0;
    // The file that set it ("templates/weapons/rifle.json"), or "--set".
    std::shared_ptr<const std::string> origin{};
};

struct ProtoComponent {
    const ComponentClass* cls;
    int object;  // index in the prototype
    bool enabled = true;
    std::vector<ProtoValue> values;  // by field index, each field once
    // Sets `v`, replacing an earlier value of the same field.
    void set(ProtoValue v);
};

struct ProtoObject {
    std::string name;
    Name tag{"Untagged"};
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    int parent = -1;  // index in the prototype, -1 for a root
    int depth = 1;    // 1 for a root
    // A name for references, unique among those of one scope: the file that
    // wrote it (-1), or the root of the instance that brought it in.
    std::string anchor;
    int anchorScope = -1;
    std::vector<int> children;
    std::vector<int> components;  // indices in the prototype, in the order they are added
};

// Objects and components in creation order. A file creates them depth first
// (an object, its components, its children), but an instance or a derived
// template may add components and children to its template's objects after
// the template's own, so the order of the two kinds is kept as steps.
struct Prototype {
    std::vector<ProtoObject> objects;
    std::vector<ProtoComponent> components;
    enum class Step : std::uint8_t { Object, Component };
    std::vector<Step> steps;
    // The registry's classes, which `components` point at.
    std::shared_ptr<const void> classes;

    int addObject(ProtoObject o);
    int addComponent(int object, const ComponentClass* cls);

    // Appends `other` (its roots under `parent`, or as roots for -1), moving
    // its references along; returns the index of its first object.
    int append(const Prototype& other, int parent);
    // Builds a fresh copy: objects, then components, then every value;
    // roots go under `parent`. Returns the first root (null when there is none).
    SceneObject* build(Engine& engine, Transform* parent = nullptr) const;
};

}  // namespace eng
