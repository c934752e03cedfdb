#include "player/animations_camera.h"

#include "engine/animation.h"
#include "engine/engine.h"

void AnimationsCamera::CameraRunAnim() { show(runAnimation); }

void AnimationsCamera::CameraIdleAnim() { show(idleAnimation); }

void AnimationsCamera::show(eng::Name clip) {
    if (auto* player = getComponent<eng::ClipPlayer>()) player->crossFade(clip);
}
