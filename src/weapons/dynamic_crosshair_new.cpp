/*
 * Lays out the crosshair's four bars each frame around a gap worked out from spread and the screen
 * height. The rectangles are reached through a CrosshairBars component, looked up once if none was
 * set.
 */
#include "weapons/dynamic_crosshair_new.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/crosshair_bars.h"

void DynamicCrosshairNew::onFirstFrame() {
    if (!HUD) HUD = engine().findComponent<CrosshairBars>();
}

void DynamicCrosshairNew::onFrame() {
    if (!HUD) return;
    const CrosshairBars& bars = *HUD;
    if (!showCrosshair) {
        // Only the root is switched off; the bars keep their last place, size and colour.
        if (bars.RootCross) bars.RootCross->object().setActive(false);
        return;
    }
    // With spread 20, height 720 and borderSize 3 this is 20 * 700 / 600 - 3, about 20.3. The gap
    // grows with spread up to half the screen height and shrinks beyond it.
    const float gap = spread * (static_cast<float>(engine().screen().height) - spread) / 600.f - borderSize;
    if (bars.RootCross) bars.RootCross->object().setActive(true);
    place(bars.CrossUp, {0, gap}, {cWidth, cLength});
    place(bars.CrossDown, {0, -gap}, {cWidth, cLength});
    // The side bars swap length and width, so they lie flat where the upper and lower ones stand
    // upright.
    place(bars.CrossRight, {gap, 0}, {cLength, cWidth});
    place(bars.CrossLeft, {-gap, 0}, {cLength, cWidth});
    if (bars.RootCross) bars.RootCross->transform().setLocalScale({SizeRoot, SizeRoot, SizeRoot});
}

void DynamicCrosshairNew::place(const eng::Handle<eng::TintedRect>& bar, eng::Vec2 at, eng::Vec2 size) const {
    // A missing bar is skipped and the others are still placed.
    if (!bar) return;
    bar->transform().setLocalPosition({at.x, at.y, 0});
    bar->size = size;
    bar->color = Color;
}

void DynamicCrosshairNew::fields(eng::FieldTable& t) {
    t.field<&DynamicCrosshairNew::showCrosshair>("showCrosshair");
    t.field<&DynamicCrosshairNew::HUD>("HUD");
    t.field<&DynamicCrosshairNew::crosshairTexture>("crosshairTexture");
    t.field<&DynamicCrosshairNew::backTexture>("backTexture");
    t.field<&DynamicCrosshairNew::Color>("Color");
    t.field<&DynamicCrosshairNew::cLength>("cLength");
    t.field<&DynamicCrosshairNew::cWidth>("cWidth");
    t.field<&DynamicCrosshairNew::borderSize>("borderSize");
    t.field<&DynamicCrosshairNew::SizeRoot>("SizeRoot");
    t.field<&DynamicCrosshairNew::spread>("spread");
    t.field<&DynamicCrosshairNew::crosshairType>("crosshairType");
}
