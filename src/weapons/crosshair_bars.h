// The display's crosshair as the dynamic crosshair drives it: the root and
// its four bars. The heads-up display owns these; until it exists this
// holder stands in for it, found in the scene the way the display would be.
#pragma once

#include "engine/component.h"
#include "engine/handle.h"
#include "weapons/ui_rect.h"

class CrosshairBars : public eng::Component {
public:
    eng::Handle<UiRect> RootCross;
    eng::Handle<UiRect> CrossUp;
    eng::Handle<UiRect> CrossDown;
    eng::Handle<UiRect> CrossLeft;
    eng::Handle<UiRect> CrossRight;
};
