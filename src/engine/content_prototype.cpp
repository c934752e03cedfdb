/*
 * Stores a tree of objects as flat arrays joined by indices, merges one such tree into another,
 * and turns the result into live scene objects. Appending shifts indices so they stay right in the
 * larger arrays. Building walks the arrays twice, first creating objects and components, then
 * applying stored values.
 */
#include "engine/content_prototype.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/engine.h"

namespace eng {

// Keeps values sorted by field with one entry per field, so setting a field again replaces its
// earlier value.
void ProtoComponent::set(ProtoValue v) {
    auto at = std::lower_bound(values.begin(), values.end(), v.field,
                               [](const ProtoValue& a, std::uint32_t f) { return a.field < f; });
    if (at != values.end() && at->field == v.field) *at = std::move(v);
    else values.insert(at, std::move(v));
}

int Prototype::append(const Prototype& other, int parent) {
    const int objectBase = static_cast<int>(objects.size());
    const std::uint32_t componentBase = componentCount;
    for (const ProtoObject& o : other.objects) {
        ProtoObject copy = o;
        // With 3 objects already here, a child whose parent was 0 gets parent 3, while a root
        // takes the caller's parent index unchanged.
        copy.parent = o.parent < 0 ? parent : o.parent + objectBase;
        for (int& c : copy.children) c += objectBase;
        copy.firstComponent += componentBase;
        for (ProtoComponent& c : copy.components)
            for (ProtoValue& v : c.values) {
                // Added rather than assigned, so offsets from earlier nested appends add up.
                v.objectBase += objectBase;
                v.componentBase += static_cast<Slot>(componentBase);
            }
        if (o.parent < 0 && parent >= 0) objects[parent].children.push_back(static_cast<int>(objects.size()));
        objects.push_back(std::move(copy));
    }
    componentCount += other.componentCount;
    return objectBase;
}

SceneObject* Prototype::build(Engine& engine, Transform* parent) const {
    std::vector<SceneObject*> made(objects.size());
    std::vector<Component*> parts(componentCount);
    Engine::BuildScope scope(engine);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ProtoObject& p = objects[i];
        // A parent must come before its children in the array, since its made entry is read here.
        SceneObject& o = engine.createObject(p.name, p.parent < 0 ? parent : &made[p.parent]->transform());
        made[i] = &o;
        o.setTag(p.tag);
        if (p.layer != 0) o.setLayer(p.layer);
        Transform& t = o.transform();
        t.setLocalPosition(p.position);
        t.setLocalRotation(p.rotation);
        t.setLocalScale(p.scale);
        std::uint32_t slot = p.firstComponent;
        for (const ProtoComponent& c : p.components) {
            Component& added = c.cls->addTo(o);
            if (!c.enabled) added.setEnabled(false);
            parts[slot++] = &added;
        }
        if (!p.active) o.setActive(false);
    }
    // Values wait for this second pass because they may link to objects or components created
    // later than their owner.
    for (const ProtoObject& p : objects) {
        std::uint32_t slot = p.firstComponent;
        for (const ProtoComponent& c : p.components) {
            Component* owner = parts[slot++];
            for (const ProtoValue& v : c.values)
                v.apply(owner, Links{made.data() + v.objectBase, parts.data() + v.componentBase});
        }
    }
    return made.empty() ? nullptr : made.front();
}

}  // namespace eng
