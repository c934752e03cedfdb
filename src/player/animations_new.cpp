/*
 * Drives the legs in two passes. The frame pass measures movement and then picks clips from it;
 * the after-frame pass takes the yaw change and then poses the bones. The turning speed is
 * therefore set after the clips are chosen, and groundPose works with the value from the frame
 * before.
 */
#include "player/animations_new.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void AnimationsNew::onFirstFrame() { setClipSpeeds(); }

void AnimationsNew::onFrame() {
    measure();
    // On the ground this clip stays, because groundPose starts none for the prone stance.
    if (prone()) fade(proneIdle, 0.3f);
    if (!grounded) airPose();
    else groundPose();
}

void AnimationsNew::onAfterFrame() {
    const float yaw = transform().eulerAngles().y;
    // Plain subtraction would fail where yaw wraps: from 359 to 1 degrees it would give -358.
    turnSpeed = eng::angleDifference(lastYRotation, yaw);
    lastYRotation = yaw;
    startPose();
    twistAndPlace();
}

void AnimationsNew::fields(eng::FieldTable& t) {
    sharedFields(t, [](eng::FieldTable& clips) {
        clips.field<&BodyAnimation::idleAnim>("idleAnim");
        clips.field<&BodyAnimation::crouchIdle>("crouchIdle");
        clips.field<&BodyAnimation::proneIdle>("proneIdle");
        clips.field<&BodyAnimation::walkForward>("walkForward");
        clips.field<&BodyAnimation::walkBackwards>("walkBackwards");
        clips.field<&BodyAnimation::strafeLeft>("strafeLeft");
        clips.field<&BodyAnimation::strafeRight>("strafeRight");
        clips.field<&BodyAnimation::runForward>("runForward");
        clips.field<&BodyAnimation::crouchWalkForward>("crouchWalkForward");
        clips.field<&BodyAnimation::crouchWalkBackwards>("crouchWalkBackwards");
        clips.field<&BodyAnimation::crouchWalkLeft>("crouchWalkLeft");
        clips.field<&BodyAnimation::crouchWalkRight>("crouchWalkRight");
        clips.field<&BodyAnimation::runJump>("runJump");
        clips.field<&BodyAnimation::standingJump>("standingJump");
        clips.field<&BodyAnimation::idleAim>("idleAim");
    });
}
