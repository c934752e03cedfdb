#include "player/head_look_controller.h"

#include "engine/scene_object.h"

void HeadLookController::onAfterFrame() {
    if (eng::SceneObject* bone = head.get()) bone->transform().lookAt(target);
}
