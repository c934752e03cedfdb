// Stands in for the component library's homing rocket, the launcher's
// projectile, with just what the jets and the lock-on rely on:
//
// - "SetUp" from the firearm gives its damage and speed (a RocketSetUp);
//   it flies along its forward axis at that speed, ray casting the stretch
//   it flew each frame.
// - 0.5 s after set-up it looks up the object named "JetLock" and homes on
//   it, turning at `turnSpeed` degrees per second; from then on, whenever an
//   object named "AntiRocket" exists and it is not already after one, it
//   goes after that decoy instead.
// - Within 80 units of its target it sends "ChangeTarget" upward to it (no
//   receiver required), once per target.
// - What its ray meets gets "ApplyDamage" upward with the integer 5000 (no
//   receiver required), and the rocket is gone; so it is after `lifeTime`.
#pragma once

#include "combat/shot.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class HomingRocket : public eng::Component {
public:
    // --- From "SetUp" ----------------------------------------------------------
    float damage = 0;
    float speed = 0;
    // --- Editor fields ---------------------------------------------------------
    float turnSpeed = 90;
    float lifeTime = 10;
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    // --- State -----------------------------------------------------------------
    eng::Handle<eng::SceneObject> target;

    // Takes damage and speed, then after 0.5 s the locked jet; a timed routine.
    eng::Routine SetUp(RocketSetUp setUp);

    void onCreate() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);

private:
    void home(float dt);

    bool seeking_ = false;
    // "ChangeTarget" went to the current target.
    bool warned_ = false;
};
