/*
 * Builds up compiled hierarchies as flat lists linked by index, then turns them into live objects.
 * Adding an object or component also records a step, and build replays those steps with one cursor
 * per list, so the lists and steps must grow together and in the same order. Values wait until
 * every object and component exists, which lets a reference point at something created later.
 */
#include "engine/content/content_prototype.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/scene/engine.h"

namespace eng {

// Binary search keeps the values sorted by field, which is the order build applies them in. With
// fields 2 and 5 present, setting 4 inserts between them, while setting 5 replaces the whole
// entry, its bases and origin included.
void ProtoComponent::set(ProtoValue v) {
    auto at = std::lower_bound(values.begin(), values.end(), v.field,
                               [](const ProtoValue& a, std::uint32_t f) { return a.field < f; });
    if (at != values.end() && at->field == v.field) *at = std::move(v);
    else values.insert(at, std::move(v));
}

// A parent must already be in the list, since its depth is read here and build needs it made
// first.
int Prototype::addObject(ProtoObject o) {
    const int index = static_cast<int>(objects.size());
    if (o.parent >= 0) {
        objects[o.parent].children.push_back(index);
        o.depth = objects[o.parent].depth + 1;
    }
    objects.push_back(std::move(o));
    steps.push_back(Step::Object);
    return index;
}

int Prototype::addComponent(int object, const ComponentClass* cls) {
    const int index = static_cast<int>(components.size());
    components.push_back({cls, object, true, {}});
    objects[object].components.push_back(index);
    steps.push_back(Step::Component);
    return index;
}

// Indices shift by the list sizes before the append: onto 3 objects, a child whose parent was 0
// gets parent 3, and a root gets `parent`.
int Prototype::append(const Prototype& other, int parent) {
    const int objectBase = static_cast<int>(objects.size());
    const int componentBase = static_cast<int>(components.size());
    for (const ProtoObject& o : other.objects) {
        ProtoObject copy = o;
        copy.parent = o.parent < 0 ? parent : o.parent + objectBase;
        copy.depth = o.depth + (parent < 0 ? 0 : objects[parent].depth);
        // Anchors written by the appended file itself move into the scope of its first object;
        // nested scopes only shift.
        copy.anchorScope = o.anchorScope < 0 ? objectBase : o.anchorScope + objectBase;
        for (int& c : copy.children) c += objectBase;
        for (int& c : copy.components) c += componentBase;
        if (o.parent < 0 && parent >= 0) objects[parent].children.push_back(static_cast<int>(objects.size()));
        objects.push_back(std::move(copy));
    }
    for (const ProtoComponent& c : other.components) {
        ProtoComponent copy = c;
        copy.object += objectBase;
        // The references inside `apply` stay untouched; only their bases move, and nested appends
        // add up.
        for (ProtoValue& v : copy.values) {
            v.objectBase += objectBase;
            v.componentBase += componentBase;
        }
        components.push_back(std::move(copy));
    }
    steps.insert(steps.end(), other.steps.begin(), other.steps.end());
    return objectBase;
}

SceneObject* Prototype::build(Engine& engine, Transform* parent) const {
    std::vector<SceneObject*> made(objects.size());
    std::vector<Component*> parts(components.size());
    Engine::BuildScope scope(engine);
    std::size_t nextObject = 0, nextComponent = 0;
    for (Step step : steps) {
        if (step == Step::Object) {
            const ProtoObject& p = objects[nextObject];
            SceneObject& o = engine.createObject(p.name, p.parent < 0 ? parent : &made[p.parent]->transform());
            made[nextObject++] = &o;
            o.setTag(p.tag);
            if (p.layer != 0) o.setLayer(p.layer);
            Transform& t = o.transform();
            t.setLocalPosition(p.position);
            t.setLocalRotation(p.rotation);
            t.setLocalScale(p.scale);
            if (!p.active) o.setActive(false);
        } else {
            const ProtoComponent& c = components[nextComponent];
            Component& added = c.cls->addTo(*made[c.object]);
            if (!c.enabled) added.setEnabled(false);
            parts[nextComponent++] = &added;
        }
    }
    for (std::size_t i = 0; i < components.size(); ++i)
        for (const ProtoValue& v : components[i].values)
            v.apply(parts[i], Links{made.data() + v.objectBase, parts.data() + v.componentBase});
    return made.empty() ? nullptr : made.front();
}

}  // namespace eng
