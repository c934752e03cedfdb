// The dynamic crosshair: four bars around the screen centre whose gap
// widens with `spread`, which the drawn firearm writes every frame.
//
//   gap = spread × (screen height − spread) / 600 − borderSize
//
// so at spread 0 the bars overlap the centre by `borderSize`. Without
// `showCrosshair` the root is hidden. Without the display nothing is done.
// It belongs on an object that stays active, not on the root or under it:
// a hidden root would stop it, and it could never show the root again.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "weapons/crosshair_bars.h"

class DynamicCrosshairNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    bool showCrosshair = true;
    // Owner of the bars; looked up in the scene on the first frame when not set.
    eng::Handle<CrosshairBars> HUD;
    eng::TextureRef crosshairTexture;  // not read
    eng::TextureRef backTexture;       // not read
    // Colour of the four bars.
    eng::Color Color;
    float cLength = 10;
    float cWidth = 3;
    // Subtracted from the gap.
    float borderSize = 0.4f;
    // Uniform scale of the root.
    float SizeRoot = 0;
    // Gap input, written by the drawn firearm.
    float spread = 0;
    // Style number, written by the firearm on draw; not read here.
    int crosshairType = 0;

    void onFirstFrame() override;
    void onFrame() override;

private:
    void place(const eng::Handle<eng::TintedRect>& bar, eng::Vec2 at, eng::Vec2 size) const;
};
