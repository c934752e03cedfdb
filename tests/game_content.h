// The game's own content directory, loaded once for the tests that place its
// templates or build its scenes: the tests read the files the game reads.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/content_option.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_loader.h"
#include "engine/core/template.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

namespace game_content {

// Every class the game's files may name.
inline const eng::ComponentRegistry& registry() {
    static const eng::ComponentRegistry r = [] {
        eng::ComponentRegistry classes;
        app::registerGameComponents(classes);
        return classes;
    }();
    return r;
}

inline const eng::Content& content() {
    static const eng::Content c = [] {
        std::vector<eng::ContentError> errors;
        eng::Content loaded = eng::Content::load(eng::defaultContentDirectory(), registry(), errors);
        if (!errors.empty()) throw std::runtime_error("the game's content: " + errors.front().text());
        return loaded;
    }();
    return c;
}

// The template of that name ("player/player"); an unknown name throws.
inline eng::Template named(std::string_view name) { return content().templateNamed(name); }

// The object at `path` in a built scene, as a file names it: the first part
// names a root object ("Level Canvas/Pause Panel/Resume"); inactive ones too.
inline eng::SceneObject& at(const eng::Engine& engine, std::string_view path) {
    const std::string_view root = path.substr(0, path.find('/'));
    for (const auto& o : engine.allObjects()) {
        if (o->transform().parent() || o->name() != root || o->destroyRequested()) continue;
        if (root.size() == path.size()) return *o;
        if (eng::Transform* t = o->transform().find(path.substr(root.size() + 1))) return t->object();
    }
    throw std::runtime_error("no object " + std::string(path));
}

template <class T>
T* componentAt(const eng::Engine& engine, std::string_view path) {
    return at(engine, path).getComponent<T>();
}

}  // namespace game_content
