/*
 * Keeps the component classes in one vector ordered by name, so that a lookup is a binary search.
 * Inserting uses the same order and refuses a name that is already there.
 */
#include "engine/content/component_registry.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

ClassId classIdOf(const ComponentClass& c) { return c.classId_; }

void ComponentRegistry::insert(std::unique_ptr<ComponentClass> c) {
    auto at = std::lower_bound(classes_->begin(), classes_->end(), c->name(),
                               [](const auto& a, const std::string& n) { return a->name() < n; });
    // The search gives the first name not less than the new one, so an equal name can only stand
    // here.
    if (at != classes_->end() && (*at)->name() == c->name())
        throw std::logic_error("component class " + c->name() + " is registered twice");
    classes_->insert(at, std::move(c));
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
    auto at = std::lower_bound(classes_->begin(), classes_->end(), name,
                               [](const auto& a, std::string_view n) { return a->name() < n; });
    // The end, or a greater name, means that the class is not registered.
    return at != classes_->end() && (*at)->name() == name ? at->get() : nullptr;
}

std::vector<std::string_view> ComponentRegistry::names() const {
    std::vector<std::string_view> out;
    out.reserve(classes_->size());
    for (const auto& c : *classes_) out.push_back(c->name());
    return out;
}

}  // namespace eng
