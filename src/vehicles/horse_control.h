// The horse of the third-person character. While the rider has control
// (`canControll`, set by the character): "Vertical" forward walks at
// `_walkSpeed` (only the sign of the input counts), backward at half of it,
// "Horizontal" turns at `rotationSpeed`, and Left Shift makes the next
// frame's speed 8 instead of 2. Without control the animation's "Speed" and
// "Strafe" read 0. Gravity always pulls the falling vector down. The horse
// reads the device input directly, not the virtual controls.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class AnimationStateController;
class CharacterMover;
class SceneObject;
}  // namespace eng

class HorseControl : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::AnimationStateController> _animator;
    eng::Handle<eng::CharacterMover> _charCtrl;
    eng::Vec3 moveDirection;
    bool _run = false;
    bool canControll = false;
    float _speed = 0;
    float _strafe = 0;
    float _walkSpeed = 2;
    float rotationSpeed = 60;
    float gravity = 10;
    float speed = 6;
    eng::Handle<eng::SceneObject> backBone, horseSaddle;

    void onFirstFrame() override;
    void onFrame() override;
    void onPhysicsStep() override;
};
