// The buggy's hit points and its crashes.
//
// BuggyDamageNew: damage is taken in whole points while at least one is
// left; at 0 a seated driver is thrown out (and killed), and 0.1 s later the
// wreck comes loose, the wheels fly off, two explosions go up at `pos` and
// the whole buggy (this object's parent) is removed.
//
// ObjectSpeedNew, on the buggy's crash trigger: `speed` is how far the body
// moved in the last physics step (metres per step, not per second). Anything
// entering the trigger gets "Damage" 500; above 5 m per step the crash
// also runs over a "DamageReceiver" (speed × 3000), jolts a seated driver's
// camera, costs the buggy speed × 2 and plays the crash sound.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}
class BuggyAdjustRotationNew;
class CarController;
class UseVehicleNew;

class BuggyDamageNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<CarController> cc;
    std::int32_t hitPoints = 0;
    eng::Handle<UseVehicleNew> vScript;
    eng::Handle<eng::SceneObject> deadReplacement;
    std::vector<eng::Handle<eng::SceneObject>> unparentWheels;
    eng::Template explosion, explosion2;
    eng::Handle<eng::SceneObject> pos;
    // Not read.
    std::int32_t minDamage = 0;

    void ApplyDamage(float damage);
    eng::Routine Detonate();

    void onFirstFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    void throwOff(eng::SceneObject& wheel);
};

class ObjectSpeedNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float speed = 0;
    eng::Vec3 lastPosition;
    eng::SoundClipRef crashSound;
    eng::Handle<BuggyDamageNew> bDamage;
    eng::Handle<BuggyAdjustRotationNew> camRot;
    eng::Handle<UseVehicleNew> uw;

    // Measuring starts where the buggy stands, so the first step is no crash.
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(eng::Collider& other) override;
};
