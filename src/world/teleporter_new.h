// A teleporter: whatever enters its trigger volume (the player, an enemy, a
// thrown object) is moved to the position of `target`, keeping its own
// rotation, and the teleport sound plays once from here at volume 0.7.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class Collider;
class SceneObject;
}  // namespace eng

class TeleporterNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The destination's transform.
    eng::Handle<eng::SceneObject> target;
    eng::SoundClipRef teleportSound;
    // No behaviour reads it.
    eng::Vec3 rotation = eng::Vec3::forward();

    void onTriggerEnter(eng::Collider& other) override;
};
