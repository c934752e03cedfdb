// The display's crosshair as the dynamic crosshair drives it: the root and
// its four bars, on the crosshair root. The display (HUDManager, above the
// weapons) holds the same rectangles under the same names for its own use.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/ui/ui.h"

class CrosshairBars : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::TintedRect> RootCross;
    eng::Handle<eng::TintedRect> CrossUp;
    eng::Handle<eng::TintedRect> CrossDown;
    eng::Handle<eng::TintedRect> CrossLeft;
    eng::Handle<eng::TintedRect> CrossRight;
};
