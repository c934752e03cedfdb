// The lock-on sensor of the rocket launcher: a ray along its forward axis.
//
// While the launcher is drawn (`gunActive`) with exactly one shot left, a
// ray hit on an object named "JetAI" makes that jet the target; while the
// ray goes on hitting, the lock counts `timer` down, naming the target
// "Jet", and "JetLock" once it reaches 0 (the homing rocket looks that name
// up). While the ray hits nothing the count climbs back, and a target not
// seen for the whole `timeToSetTarget` is named "JetAI" again and dropped.
// Whenever `timer` is between -0.1 and 1.5 the lock beeps, at intervals of
// a fifth of `timer` (at least 0.07 s), so the beeps quicken as it closes.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}
class ScriptWeapon;

class CheckTargetNew : public eng::Component {
public:
    // Lock time, seconds.
    float timeToSetTarget = 0;
    // The lock countdown: starts where the designer puts it (at
    // `timeToSetTarget`, for a sensor that is quiet until it locks).
    float timer = 0;
    // Sensor range.
    float distance = 0;
    // The jet being locked.
    eng::Handle<eng::SceneObject> target;
    eng::RayHit hit;
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    // The lock beep, played on the sensor's sound emitter.
    eng::SoundClipRef hitTargetSound;
    // A beep is pending.
    bool playing = false;
    // The launcher: its `gunActive` and `bulletsLeft` are read.
    eng::Handle<ScriptWeapon> wepScript;

    // One beep after the interval; a timed routine that ends at once while one is pending.
    eng::Routine PlaySound();

    void onFrame() override;
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);

private:
    void rename(const char* name) const;
};
