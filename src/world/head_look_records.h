// The two records of the head-look rig: a bending bone chain and a joint
// that follows the bend only in part. The rig that uses them is a stand-in
// (player/head_look_controller.h) that turns one bone and reads neither.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {
class SceneObject;
}

struct BendingSegment {
    // The transforms bounding the chain.
    eng::Handle<eng::SceneObject> firstTransform, lastTransform;
    float thresholdAngleDifference = 0;
    float bendingMultiplier = 0.6f;
    float maxAngleDifference = 30;
    float maxBendingAngle = 80;
    float responsiveness = 5;
    // The current bend.
    float angleH = 0, angleV = 0;
    eng::Vec3 dirUp, referenceLookDir, referenceUpDir;
    int chainLength = 0;
    std::vector<eng::Quat> origRotations;
};

struct NonAffectedJoints {
    eng::Handle<eng::SceneObject> joint;
    float effect = 0;
};
