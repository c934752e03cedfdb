// The builders' common step: a named child object at a local position.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/math.h"
#include "engine/scene_object.h"

namespace content {

inline eng::SceneObject& child(eng::Engine& e, const std::string& name, eng::SceneObject& parent, eng::Vec3 at = {}) {
    eng::SceneObject& o = e.createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

}  // namespace content
