// Stands in for the off-screen target indicator widget: it keeps the list
// of targets it would point at when they leave the screen. The level flow
// only has it build the list from the level's enemies and clear it; a
// vehicle adds and removes an indicator of a style for itself.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class OffScreenIndicator : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The tag of the objects it points at.
    eng::Name targetTag{"Enemy"};

    // The active objects tagged `targetTag` become the targets.
    void BuildTargets();
    void ClearTargets() { targets_.clear(); }
    const std::vector<eng::Handle<eng::SceneObject>>& targets() const { return targets_; }

    // One indicator per object: adding again changes its style.
    struct Indicator {
        eng::Handle<eng::SceneObject> target;
        int style = 0;
    };
    void AddIndicator(eng::SceneObject& target, int style);
    void RemoveIndicator(eng::SceneObject& target);
    const std::vector<Indicator>& indicators() const { return indicators_; }

private:
    std::vector<eng::Handle<eng::SceneObject>> targets_;
    std::vector<Indicator> indicators_;
};
