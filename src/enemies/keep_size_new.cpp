/*
 * Scales and turns a marker to suit the camera, then picks its material from the name of the
 * object in `col`. `onFirstFrame` fetches the camera and renderer that `onFrame` uses, and the
 * name is read afresh every frame, so a rename shows without any message.
 */
#include "enemies/keep_size_new.h"

#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
const eng::Name kMainCamera{"MainCamera"};
}  // namespace

void KeepSizeNew::onFirstFrame() {
    cam = engine().findWithTag(kMainCamera);
    shown_ = getComponent<eng::Renderer>();
}

void KeepSizeNew::onFrame() {
    eng::Transform& marker = transform();
    if (const eng::SceneObject* camera = cam.get()) {
        const eng::Transform& view = camera->transform();
        // Scale grows with distance to cancel perspective: with `adjust` 0.02 it is 1 at 50 units
        // and 2 at 100.
        const float size = eng::distance(view.position(), marker.position()) * adjust;
        marker.setLocalScale({size, size, 0});
        // Looking along the camera's own forward axis, not at the camera, keeps the marker
        // parallel to the screen even near its edges.
        marker.lookAt(marker.position() + view.forward(), view.up());
    }
    const eng::SceneObject* jet = col.get();
    eng::Renderer* shown = shown_.get();
    // Without a jet or renderer the marker keeps its last look.
    if (!jet || !shown) return;
    if (jet->name() == "Jet") {
        shown->setEnabled(true);
        shown->material() = hitTexture;
    } else if (jet->name() == "JetLock") {
        shown->material() = hitLockTexture;
    } else {
        shown->setEnabled(false);
    }
}

void KeepSizeNew::fields(eng::FieldTable& t) {
    t.field<&KeepSizeNew::adjust>("adjust");
    t.field<&KeepSizeNew::cam>("cam");
    t.field<&KeepSizeNew::targetRenderer>("targetRenderer");
    t.field<&KeepSizeNew::col>("col");
    t.field<&KeepSizeNew::hitTexture>("hitTexture");
    t.field<&KeepSizeNew::hitLockTexture>("hitLockTexture");
}
