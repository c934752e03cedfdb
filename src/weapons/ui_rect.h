// A rectangle of the retained UI with an image on it: the least the
// crosshair bars need until the engine keeps its own UI rectangles. The
// rectangle's position is its transform's local position (x, y), its scale
// the transform's local scale; activating its object shows it.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class UiRect : public eng::Component {
public:
    // Width and height, pixels.
    eng::Vec2 size;
    // Tint of the image.
    eng::Color color = eng::Color::white();
};
