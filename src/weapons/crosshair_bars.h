// The display's crosshair as the dynamic crosshair drives it: the root and
// its four bars, on the crosshair root. The display (HUDManager) holds the
// same rectangles under the same names; it is already the look's
// sensitivity holder, and one component cannot derive from both.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "weapons/ui_rect.h"

class CrosshairBars : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<UiRect> RootCross;
    eng::Handle<UiRect> CrossUp;
    eng::Handle<UiRect> CrossDown;
    eng::Handle<UiRect> CrossLeft;
    eng::Handle<UiRect> CrossRight;
};
