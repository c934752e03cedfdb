/*
 * Turns the head bone toward the last target set, which stays in force until replaced; an empty
 * `head` handle skips the turn.
 */
#include "player/head_look_controller.h"

#include "engine/scene/field_table.h"
#include "engine/scene/scene_object.h"

void HeadLookController::onAfterFrame() {
    if (eng::SceneObject* bone = head.get()) bone->transform().lookAt(target);
}

void HeadLookController::fields(eng::FieldTable& t) {
    t.field<&HeadLookController::head>("head");
    t.field<&HeadLookController::target>("target");
}
