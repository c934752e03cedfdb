// Gauges of the third-person character: health and hydration as scroll-bar
// sizes (value ÷ 100), and the fuel gauge, shown only while the character
// drives (the driven car's `fuel`, taken once per drive).
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class UiScrollBar;
}  // namespace eng
class CarControl;
class CharacterControl;

class Indicators : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::UiScrollBar> healthBar, hydraBar, fuelBar;
    // The fuel gauge's object.
    eng::Handle<eng::SceneObject> fuelUI;
    // The object tagged "Player" and its character, found on the first frame.
    eng::Handle<eng::SceneObject> Player;
    eng::Handle<CharacterControl> playrScrpt;
    // The car being driven.
    eng::Handle<CarControl> carcontrScrpt;

    void onFirstFrame() override;
    void onFrame() override;
};
