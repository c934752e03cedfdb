/*
 * Both public calls pass their clip name to one cross-fade on this object's clip player; without a
 * player the request is dropped.
 */
#include "player/animations_camera.h"

#include "engine/media/animation.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void AnimationsCamera::CameraRunAnim() { show(runAnimation); }

void AnimationsCamera::CameraIdleAnim() { show(idleAnimation); }

void AnimationsCamera::show(eng::Name clip) {
    if (auto* player = getComponent<eng::ClipPlayer>()) player->crossFade(clip);
}

void AnimationsCamera::fields(eng::FieldTable& t) {
    t.field<&AnimationsCamera::runAnimation>("runAnimation");
    t.field<&AnimationsCamera::idleAnimation>("idleAnimation");
}
