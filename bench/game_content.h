// The game's own content directory, read once for the benchmarks that build
// its scenes or spawn its templates.
#pragma once

#include <stdexcept>
#include <vector>

#include "app/content_option.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_loader.h"

namespace bench {

inline const eng::ComponentRegistry& gameRegistry() {
    static const eng::ComponentRegistry r = [] {
        eng::ComponentRegistry classes;
        app::registerGameComponents(classes);
        return classes;
    }();
    return r;
}

inline const eng::Content& gameContent() {
    static const eng::Content c = [] {
        std::vector<eng::ContentError> errors;
        eng::Content loaded = eng::Content::load(eng::defaultContentDirectory(), gameRegistry(), errors);
        if (!errors.empty()) throw std::runtime_error("the game's content: " + errors.front().text());
        return loaded;
    }();
    return c;
}

}  // namespace bench
