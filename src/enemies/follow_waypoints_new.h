// An enemy jet flying a loop of waypoints. Every frame it flies forward at
// `speed`, turns toward the current waypoint and banks its model into the
// turn. It takes the next waypoint on coming within 15 units of it (after
// the last: the first), and in any case once it has spent 10.7 s on one.
//
// "ChangeTarget" (the homing rocket, upward, when it comes within 80 units)
// makes it drop two decoy flares, 0.1 s apart plus a frame, when
// `enabledAntiRocket` is set: each time it renames itself `GOTarget`, which
// frees it from the launcher's lock, and throws a decoy named `AntiGOTarget`
// backward and down, which the rocket goes after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class FollowWaypointsNew : public eng::Component {
public:
    // The loop of waypoints.
    std::vector<eng::Handle<eng::SceneObject>> waypoint;
    // Forward speed, units per second.
    float speed = 0;
    std::int32_t currentWaypoint = 0;
    // The jet's own object, taken on the first frame.
    eng::Handle<eng::SceneObject> myTransform;
    // The visual model, banked in turns.
    eng::Handle<eng::SceneObject> jetModel;
    // Turn and bank rate factors (per second, of the way still to go).
    float rotationSpeed = 0;
    float tiltSpeed = 0;
    // Seconds spent on the current waypoint.
    float takeNextWPTimer = 0;
    // The decoy flare: its root has a rigid body.
    eng::Template antiRocket;
    bool enabledAntiRocket = false;
    std::string GOTarget = "JetAI";
    std::string AntiGOTarget = "AntiRocket";

    // The two decoys; a timed routine.
    eng::Routine ChangeTarget();

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);

private:
    void nextWaypoint();
    void dropDecoy();
};
