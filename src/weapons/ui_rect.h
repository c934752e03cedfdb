// A rectangle of the retained UI with an image on it, as the crosshair bars
// are: its position is its transform's local position (x, y), its scale the
// transform's local scale; activating its object shows it. Unlike the
// engine's UI rectangle it carries its image's tint, which the crosshair sets.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class UiRect : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Width and height, pixels.
    eng::Vec2 size;
    // Tint of the image.
    eng::Color color = eng::Color::white();
};
