// Small scene props: a spinning prop, a cable between two points, and the
// holder of level-of-detail groups.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class DetailLevelGroup;
class LineRenderer;
class SceneObject;
}  // namespace eng

// Turns about the world's up axis through its own position, 40° a second.
class RotateAroundNew : public eng::Component {
public:
    void onFrame() override;
};

// Keeps its line renderer's two points on `cableStart` and `cableEnd`
// (a line of fewer points gets two on the first frame).
class CableRenderer : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Taken from its own object on the first frame.
    eng::Handle<eng::LineRenderer> cable;
    // The two ends' transforms.
    eng::Handle<eng::SceneObject> cableStart, cableEnd;

    void onFirstFrame() override;
    void onFrame() override;
};

// Lists level-of-detail groups; it does nothing with them.
class DeleteLod : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    std::vector<eng::Handle<eng::DetailLevelGroup>> Lod;
};
