// The canvas scaler of a UI canvas, kept as state: the resolution its
// layout is designed for, which the screen's picture is scaled from.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class CanvasScaler : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Vec2 referenceResolution{800, 600};
};
