// Bends one bone of the third-person character (spine or head) toward the
// point 10 m ahead of the main camera while the character aims a rifle.
// Running after every frame, it overrides the animated pose of that bone.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}
class CharacterControl;

class lookAt : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::SceneObject> boneToRotate;
    // Extra turn in degrees, in the bone's own space.
    float OffsetX = 0, OffsetY = 0, OffsetZ = 0;
    // The object tagged "Player" and its character, found on the first frame.
    eng::Handle<eng::SceneObject> objPlayer;
    eng::Handle<CharacterControl> ptrCharContrlScript;

    void onFirstFrame() override;
    void onAfterFrame() override;
};
