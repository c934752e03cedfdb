#include "player/animations_new.h"

#include "engine/engine.h"

void AnimationsNew::onFirstFrame() { setClipSpeeds(); }

void AnimationsNew::onFrame() {
    measure();
    if (prone()) fade(proneIdle, 0.3f);
    if (!grounded) airPose();
    else groundPose();
}

void AnimationsNew::onAfterFrame() {
    const float yaw = transform().eulerAngles().y;
    turnSpeed = eng::angleDifference(lastYRotation, yaw);
    lastYRotation = yaw;
    startPose();
    twistAndPlace();
}
