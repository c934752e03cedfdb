// Where the display's widgets sit on the engine's screen.
//
// The UI is laid out in a 1280 by 720 design frame: every canvas spans the
// screen, a widget's place is its parent's centre moved by its transform's
// local position plus its rectangle's anchored position (x right, y up),
// times the scales of its ancestors (under a row, eng::UiRow, its place in
// the row stands for its own position); its size is its rectangle's (100 by
// 100 without one). The design frame is scaled to the screen by height,
// about the screen's centre. Positions come out in the engine's screen
// pixels from the bottom left, as camera viewports and the pointer count.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Engine;
class SceneObject;
class UiButton;
}  // namespace eng

namespace viewer {

// A widget's rectangle on the screen: centre and size, pixels.
struct Box {
    eng::Vec2 centre;
    eng::Vec2 size;
    bool contains(eng::Vec2 p) const {
        return p.x >= centre.x - size.x / 2 && p.x <= centre.x + size.x / 2 && p.y >= centre.y - size.y / 2 &&
               p.y <= centre.y + size.y / 2;
    }
};

// One shown widget object, as the display draws it.
struct Placed {
    const eng::SceneObject* object;
    Box box;
    // Screen pixels per design pixel, times the ancestors' scales.
    float scale;
    // Directly under a canvas whose widgets are all images: an overlay that
    // covers the screen (the fade, the damage tint).
    bool overlay;
};

// Calls `visit` for each active object under each canvas of `canvases`
// (outermost running canvases, as ShownParts finds them), parents before
// children, canvases in their order: the order they are drawn in.
void layOut(eng::Engine& engine, const std::vector<const eng::SceneObject*>& canvases,
            const std::function<void(const Placed&)>& visit);

// The shown, interactable button drawn last (on top) under `point`, or null.
eng::UiButton* buttonAt(eng::Engine& engine, eng::Vec2 point);

}  // namespace viewer
