#include "viewer/display_layout.h"

#include "engine/engine.h"
#include "engine/ui.h"
#include "viewer/shown_parts.h"

namespace viewer {

namespace {

constexpr float kDesignHeight = 720;
constexpr eng::Vec2 kDefaultSize{100, 100};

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

    void node(const eng::SceneObject& o, eng::Vec2 parentCentre, float parentScale, bool underOverlay) {
        const eng::Transform& t = o.transform();
        const eng::UiRect* rect = o.getComponent<eng::UiRect>();
        const eng::Vec3 local = t.localPosition();
        const eng::Vec2 offset = eng::Vec2{local.x, local.y} + (rect ? rect->anchoredPosition : eng::Vec2{});
        const eng::Vec2 centre = parentCentre + offset * parentScale;
        const float scale = parentScale * t.localScale().x;
        const eng::Vec2 size = (rect ? rect->size : kDefaultSize) * scale;
        visit({&o, underOverlay ? Box{screenCentre, screenSize} : Box{centre, size}, scale, underOverlay});
        const bool overlay = o.getComponent<eng::Canvas>() && isOverlayCanvas(o);
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            const eng::SceneObject& c = t.child(i).object();
            if (c.activeInHierarchy()) node(c, centre, scale, overlay);
        }
    }
};

}  // namespace

void layOut(eng::Engine& engine, const std::vector<const eng::SceneObject*>& canvases,
            const std::function<void(const Placed&)>& visit) {
    const eng::Screen& screen = engine.screen();
    const eng::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Walk walk{visit, size * 0.5f, size};
    const float scale = size.y / kDesignHeight;
    for (const eng::SceneObject* o : canvases) {
        // A canvas spans the screen, wherever its object stands.
        const eng::Transform& t = o->transform();
        walk.visit({o, {walk.screenCentre, size}, scale, false});
        const bool overlay = isOverlayCanvas(*o);
        for (std::size_t i = 0; i < t.childCount(); ++i) {
            const eng::SceneObject& c = t.child(i).object();
            if (c.activeInHierarchy()) walk.node(c, walk.screenCentre, scale, overlay);
        }
    }
}

eng::UiButton* buttonAt(eng::Engine& engine, eng::Vec2 point) {
    ShownParts shown;
    findShown(engine, shown);
    eng::UiButton* hit = nullptr;
    layOut(engine, shown.canvases, [&](const Placed& p) {
        auto* button = p.object->getComponent<eng::UiButton>();
        if (button && button->isRunning() && button->interactable && p.box.contains(point)) hit = button;
    });
    return hit;
}

}  // namespace viewer
