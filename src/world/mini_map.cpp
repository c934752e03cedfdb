/*
 * Places the map camera's viewport in onFrame and draws the map with its decoration in onGui. Both
 * passes work out the same square from the shared adjustSize, but from opposite vertical origins,
 * so a change to one placement formula needs its mirror in the other.
 */
#include "world/mini_map.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/camera.h"

void MiniMap::onFrame() {
    eng::Camera* camera = minimapCamera.get();
    if (!camera) return;
    const eng::Screen& screen = engine().screen();
    // Whole-number division drops the remainder: a width of 1925 gives 192, and a minimapSize of 2
    // then makes a side of 384.
    adjustSize = static_cast<float>(screen.width / 10);
    const float s = side();
    // The camera's rectangle counts from the bottom of the screen.
    switch (placement) {
        case posOnScreen::TopLeft:
            // On a screen 1080 high, a side of 384 and an offset of 10 put the lower edge at 686.
            camera->setViewport({offsetX, static_cast<float>(screen.height) - s - offsetY, s, s});
            break;
        case posOnScreen::BottomLeft: camera->setViewport({offsetX, offsetY, s, s}); break;
    }
}

void MiniMap::onGui() {
    // The border is required for the whole pass: without it neither the overlay nor the extra
    // camera draw happens.
    if (!borderTexture) return;
    // Drawn before the textures so that they end up on top of the map.
    if (eng::Camera* camera = minimapCamera.get()) camera->drawNow();
    const float s = side();
    // The GUI counts from the top.
    eng::Rect square;
    switch (placement) {
        case posOnScreen::TopLeft: square = {offsetX, offsetY, s, s}; break;
        case posOnScreen::BottomLeft:
            square = {offsetX, static_cast<float>(engine().screen().height) - s - offsetY, s, s};
            break;
        default: return;
    }
    eng::Gui& gui = engine().gui();
    if (effectTexture) gui.texture(square, effectTexture->name);
    gui.texture(square, borderTexture->name);
}

void MiniMap::fields(eng::FieldTable& t) {
    t.field<&MiniMap::placement>("placement");
    t.field<&MiniMap::minimapSize>("minimapSize").atLeast(0);
    t.field<&MiniMap::offsetX>("offsetX");
    t.field<&MiniMap::offsetY>("offsetY");
    t.field<&MiniMap::adjustSize>("adjustSize");
    t.field<&MiniMap::borderTexture>("borderTexture");
    t.field<&MiniMap::effectTexture>("effectTexture");
    t.field<&MiniMap::minimapCamera>("minimapCamera");
}
