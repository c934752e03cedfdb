// Cameras, kept as state: what a view would be drawn with. Nothing renders;
// behaviours read and write these values (a zoomed firearm narrows the field
// of view, a parachute widens the far clip distance).
#pragma once

#include <cstdint>

#include "engine/core/gui.h"
#include "engine/scene/component.h"

namespace eng {

class Camera : public Component {
public:
    static void fields(FieldTable& t);
    // Vertical field of view, degrees.
    float fieldOfView = 60;
    // Distances of the near and far clip planes, metres.
    float nearClip = 0.3f;
    float farClip = 1000;
    // Cameras of higher depth draw over those of lower depth.
    float depth = 0;

    // Width over height: the set value, else the engine screen's.
    float aspect() const;
    void setAspect(float widthOverHeight);
    // Follow the screen again.
    void resetAspect() { aspectSet_ = false; }

    // The part of the screen it draws into, in pixels from the bottom left:
    // the set one, else the whole screen.
    Rect viewport() const;
    void setViewport(Rect pixels);

    // Draws the view at once, outside the engine's own drawing (a view
    // inset from the GUI pass). Nothing is drawn; the draws are counted.
    void drawNow() { ++draws_; }
    std::int64_t drawCount() const { return draws_; }

private:
    float aspect_ = 1;
    bool aspectSet_ = false;
    Rect viewport_;
    bool viewportSet_ = false;
    std::int64_t draws_ = 0;
};

}  // namespace eng
