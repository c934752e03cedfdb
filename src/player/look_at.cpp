/*
 * Aims a bone at a point ahead of the main camera, then adds a fixed correction. The player's
 * character is looked up once, on the first frame, and its rifleAiming flag gates the work done
 * after each frame. The camera is searched for again each time, so a change of the tagged camera
 * is followed.
 */
#include "player/look_at.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/character_control.h"

namespace {
const eng::Name kMainCamera{"MainCamera"};
constexpr float kAimReach = 10;
}  // namespace

void lookAt::onFirstFrame() {
    objPlayer = engine().findWithTag(tag::Player);
    if (objPlayer) ptrCharContrlScript = objPlayer->getComponent<CharacterControl>();
}

void lookAt::onAfterFrame() {
    if (!ptrCharContrlScript || !ptrCharContrlScript->rifleAiming || !boneToRotate) return;
    eng::SceneObject* camera = engine().findWithTag(kMainCamera);
    if (!camera) return;
    const eng::Transform& view = camera->transform();
    eng::Transform& bone = boneToRotate->transform();
    // Sets the rotation afresh, so the correction below does not pile up from frame to frame.
    bone.lookAt(view.position() + view.forward() * kAimReach);
    // The rig's own correction: the world rotation's x, y, z parts read as degrees.
    const eng::Quat q = bone.rotation();
    // The quaternion's parts lie between -1 and 1, so each adds at most one degree to its offset:
    // q.x 0.5 with OffsetX 20 turns by 20.5 degrees about x.
    bone.rotate({q.x + OffsetX, q.y + OffsetY, q.z + OffsetZ}, eng::Space::Self);
}

void lookAt::fields(eng::FieldTable& t) {
    t.field<&lookAt::boneToRotate>("boneToRotate");
    t.field<&lookAt::OffsetX>("OffsetX");
    t.field<&lookAt::OffsetY>("OffsetY");
    t.field<&lookAt::OffsetZ>("OffsetZ");
    t.field<&lookAt::objPlayer>("objPlayer");
    t.field<&lookAt::ptrCharContrlScript>("ptrCharContrlScript");
}
