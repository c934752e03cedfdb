/*
 * Turns the widget trees under the canvases into boxes in screen pixels and hands each active
 * object to a visitor. Walk goes from the screen's centre downwards: node works out one object's
 * centre and scale, and children passes them on as the base for the next level, either by the
 * objects' own offsets or side by side in a row. buttonAt runs the same walk as a hit test, so a
 * click finds a button exactly where the layout puts it.
 */
#include "viewer/display_layout.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "viewer/shown_parts.h"

namespace viewer {

namespace {

constexpr float kDesignHeight = 720;
constexpr eng::Vec2 kDefaultSize{100, 100};

// Looks at direct children only, inactive ones included; one without an image is enough to say no.
// An empty canvas needs its own test, since the loop would find nothing against it.
bool isOverlayCanvas(const eng::SceneObject& canvas) {
    const eng::Transform& t = canvas.transform();
    if (t.childCount() == 0) return false;
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (!t.child(i).object().getComponent<eng::UiImage>()) return false;
    return true;
}

struct Walk {
    const std::function<void(const Placed&)>& visit;
    eng::Vec2 screenCentre;
    eng::Vec2 screenSize;

    // `rowOffset`: the place a row gave it in its parent, design pixels.
    void node(const eng::SceneObject& o, eng::Vec2 parentCentre, float parentScale, bool underOverlay,
              const eng::Vec2* rowOffset = nullptr) {
        const eng::Transform& t = o.transform();
        const eng::UiRect* rect = o.getComponent<eng::UiRect>();
        const eng::Vec3 local = t.localPosition();
        const eng::Vec2 offset =
            rowOffset ? *rowOffset : eng::Vec2{local.x, local.y} + (rect ? rect->anchoredPosition : eng::Vec2{});
        // The offset is scaled by the parent's scale, not the object's own, which only affects its
        // size and its children: an offset of 10 under a scale of 1.5 moves it 15 pixels.
        const eng::Vec2 centre = parentCentre + offset * parentScale;
        // The x scale stands for both directions; a differing y scale has no effect.
        const float scale = parentScale * t.localScale().x;
        const eng::Vec2 size = (rect ? rect->size : kDefaultSize) * scale;
        // Only the visited box is stretched to the screen; the children of an overlay are still
        // placed from its own centre and scale.
        visit({&o, underOverlay ? Box{screenCentre, screenSize} : Box{centre, size}, scale, underOverlay});
        children(o, centre, scale, o.getComponent<eng::Canvas>() && isOverlayCanvas(o));
    }

    void children(const eng::SceneObject& o, eng::Vec2 centre, float scale, bool overlay) {
        const eng::Transform& t = o.transform();
        const eng::UiRow* row = o.getComponent<eng::UiRow>();
        if (!row || !row->isRunning()) {
            for (std::size_t i = 0; i < t.childCount(); ++i) {
                const eng::SceneObject& c = t.child(i).object();
                if (c.activeInHierarchy()) node(c, centre, scale, overlay);
            }
            return;
        }
        // Widths stay in the row's own units, because node multiplies by the row's scale later;
        // scaling here too would count it twice.
        auto width = [](const eng::SceneObject& c) {
            const eng::UiRect* rect = c.getComponent<eng::UiRect>();
            return (rect ? rect->size.x : kDefaultSize.x) * c.transform().localScale().x;
        };
        float total = 0;
        int count = 0;
        for (std::size_t i = 0; i < t.childCount(); ++i)
            if (const eng::SceneObject& c = t.child(i).object(); c.activeInHierarchy()) {
                total += width(c);
                ++count;
            }
        // Centres the row on its parent. Two widgets 100 wide with a spacing of 10 start at -105,
        // which puts their centres at -55 and 55. Inactive children take neither width nor
        // spacing, and the max keeps an empty row from counting a negative gap.
        float left = -(total + row->spacing * static_cast<float>(std::max(0, count - 1))) / 2;
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            const eng::SceneObject& c = t.child(i).object();
            if (!c.activeInHierarchy()) continue;
            const eng::Vec2 at{left + width(c) / 2, 0};
            node(c, centre, scale, overlay, &at);
            left += width(c) + row->spacing;
        }
    }
};

}  // namespace

void layOut(eng::Engine& engine, const std::vector<const eng::SceneObject*>& canvases,
            const std::function<void(const Placed&)>& visit) {
    const eng::Screen& screen = engine.screen();
    const eng::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Walk walk{visit, size * 0.5f, size};
    // On a screen 1080 pixels high this is 1.5, so a 100 by 100 widget covers 150 by 150 pixels
    // whatever the screen's width.
    const float scale = size.y / kDesignHeight;
    for (const eng::SceneObject* o : canvases) {
        // A canvas spans the screen, wherever its object stands.
        walk.visit({o, {walk.screenCentre, size}, scale, false});
        walk.children(*o, walk.screenCentre, scale, isOverlayCanvas(*o));
    }
}

eng::UiButton* buttonAt(eng::Engine& engine, eng::Vec2 point) {
    ShownParts shown;
    findShown(engine, shown);
    eng::UiButton* hit = nullptr;
    layOut(engine, shown.canvases, [&](const Placed& p) {
        auto* button = p.object->getComponent<eng::UiButton>();
        // Each later match replaces the earlier one, so the walk must run to its end to leave the
        // topmost button. Widgets without a usable button are passed over and do not shield one
        // beneath them.
        if (button && button->isRunning() && button->interactable && p.box.contains(point)) hit = button;
    });
    return hit;
}

}  // namespace viewer
