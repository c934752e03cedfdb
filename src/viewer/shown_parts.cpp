/*
 * Walks the engine's objects once and sorts their components into the lists of a ShownParts, then
 * settles what depends on the whole walk: which camera is the main one, which draws the held
 * layer, which renderers belong to that layer, and the order of the canvases. The lists hold plain
 * pointers to objects the engine owns, so they have to be refilled once objects may have gone. The
 * main camera must be known before the held one, and both before the renderers are split.
 */
#include "viewer/shown_parts.h"

#include <algorithm>
#include <typeinfo>

#include "engine/media/particles.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"

namespace viewer {

namespace {

bool coversScreen(const eng::Camera& camera, const eng::Screen& screen) {
    const eng::Rect v = camera.viewport();
    return v.x <= 0 && v.y <= 0 && v.width >= static_cast<float>(screen.width) &&
           v.height >= static_cast<float>(screen.height);
}

// The search starts at the parent, so a canvas does not count as being under itself; the outermost
// ones pass the test in findShown.
bool underCanvas(const eng::SceneObject& o) {
    for (const eng::Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->object().getComponent<eng::Canvas>()) return true;
    return false;
}

}  // namespace

void findShown(eng::Engine& engine, ShownParts& out) {
    out.renderers.clear();
    out.heldRenderers.clear();
    out.covering.clear();
    out.held = nullptr;
    out.player = nullptr;
    static const eng::Name playerTag("Player");
    out.lines.clear();
    out.lights.clear();
    out.particles.clear();
    out.canvases.clear();
    out.worldBars.clear();
    out.vehicles.clear();
    out.insets.clear();
    // Cleared because the walk compares each candidate with the camera found so far, which must
    // not be last call's.
    out.camera = nullptr;
    for (const auto& o : engine.allObjects()) {
        if (!o->activeInHierarchy() || o->destroyRequested()) continue;
        if (!out.player && o->tag() == playerTag) out.player = o.get();
        if (o->layer() == kVehicleLayer && !o->getComponent<eng::Renderer>()) out.vehicles.push_back(o.get());
        for (const auto& component : o->components()) {
            const eng::Component* c = component.get();
            // Exact classes: a type compare costs far less than a cast that
            // fails, and most components are none of these.
            const std::type_info& type = typeid(*c);
            if (type == typeid(eng::Renderer)) {
                if (c->isRunning()) out.renderers.push_back(static_cast<const eng::Renderer*>(c));
            } else if (type == typeid(eng::LineRenderer)) {
                if (c->isRunning()) out.lines.push_back(static_cast<const eng::LineRenderer*>(c));
            } else if (type == typeid(eng::LightSource)) {
                if (c->isRunning()) out.lights.push_back(static_cast<const eng::LightSource*>(c));
            } else if (type == typeid(eng::ParticleEmitter)) {
                const auto* p = static_cast<const eng::ParticleEmitter*>(c);
                if (p->isRunning() && p->isPlaying()) out.particles.push_back(o.get());
            } else if (type == typeid(eng::Camera)) {
                const auto* camera = static_cast<const eng::Camera*>(c);
                if (!coversScreen(*camera, engine.screen())) {
                    // Unlike the other lists, this one also takes cameras that are not running.
                    out.insets.push_back(camera);
                } else if (camera->isRunning()) {
                    out.covering.push_back(camera);
                    // The lowest depth wins, and among equals the latest: depths 0, 5, 0 give the
                    // third camera.
                    if (!out.camera || camera->depth <= out.camera->depth) out.camera = camera;
                }
            } else if (type == typeid(eng::ProgressBar)) {
                if (c->isRunning() && !underCanvas(*o))
                    out.worldBars.push_back(static_cast<const eng::ProgressBar*>(c));
            } else if (type == typeid(eng::Canvas)) {
                if (c->isRunning() && !underCanvas(*o)) out.canvases.push_back(o.get());
            }
        }
    }
    // Needs the final main camera, hence a second pass. Depths 0, 1, 3 make 0 the main camera and
    // 3 the held one; if all are equal, none is held. With no covering camera the body never runs,
    // so the null camera is not read.
    for (const eng::Camera* c : out.covering)
        if (c->depth > out.camera->depth && (!out.held || c->depth >= out.held->depth)) out.held = c;
    if (out.held) {
        // What the eye itself carries (the knife, a grenade in hand) is in hand too.
        const eng::Transform& holder = out.held->transform();
        const eng::Transform& eye = out.camera->transform();
        // The predicate also files the renderer it removes, so each ends up in just one of the two
        // lists.
        std::erase_if(out.renderers, [&](const eng::Renderer* r) {
            if (!r->transform().isChildOf(holder) && !r->transform().isChildOf(eye)) return false;
            out.heldRenderers.push_back(r);
            return true;
        });
    }
    // An insertion sort keeps equal ones in creation order without the
    // buffer std::stable_sort takes every frame; there are a handful.
    auto order = [](const eng::SceneObject* o) { return o->getComponent<eng::Canvas>()->sortingOrder; };
    // Orders 2, 0, 2, 1 become 0, 1, 2, 2, with the two 2s still in their first order, as
    // upper_bound inserts after equals.
    for (auto it = out.canvases.begin(); it != out.canvases.end(); ++it)
        std::rotate(
            std::upper_bound(out.canvases.begin(), it, *it,
                             [&](const eng::SceneObject* a, const eng::SceneObject* b) { return order(a) < order(b); }),
            it, it + 1);
}

// Does a whole gathering for one pointer, which is null when no running camera covers the screen.
const eng::Camera* viewingCamera(eng::Engine& engine) {
    ShownParts shown;
    findShown(engine, shown);
    return shown.camera;
}

}  // namespace viewer
