/*
 * Poses the shadow body in the same two passes as the legs, but adds clip layers, an aiming clip
 * on the ground and a bending spine. The after-frame order matters: startPose puts the bones back,
 * aimSpine bends them, and twistAndPlace turns hips and chest on top of that. The turning speed is
 * copied from the legs instead of being measured here.
 */
#include "player/animations_shadow_new.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/animations_new.h"

namespace {
const eng::Name kAimDownSights{"Fire2"};
// Clips on this layer play over the walk clips of layer 0.
constexpr int kUpperLayer = 5;
// Share of the remaining gap closed per second: a frame of 0.02 s closes 0.16 of it.
constexpr float kAimRate = 8;

// Sets the roll of a bone's world rotation, keeping its pitch and yaw.
void setWorldRoll(eng::SceneObject* bone, float roll) {
    if (!bone) return;
    const eng::Vec3 e = bone->transform().eulerAngles();
    bone->transform().setEulerAngles({e.x, e.y, roll});
}
}  // namespace

void AnimationsShadowNew::onFirstFrame() {
    setClipSpeeds();
    for (eng::Name upper : {runForward, standingJump, runJump, idleAim, turnAnim})
        if (eng::ClipState* s = clip(upper)) s->layer = kUpperLayer;
    if (eng::ClipState* s = clip(idleAim)) s->mixingTransform = upperBodyBone;
    for (eng::Name lower : {crouchIdle, crouchWalkForward, crouchWalkBackwards})
        if (eng::ClipState* s = clip(lower)) s->layer = 0;
    if (anim) anim->setSpeed(proneIdle, 0.1f);
}

void AnimationsShadowNew::onFrame() {
    measure();
    if (prone()) fade(proneIdle, 0.4f);
    // A prone body off the ground goes on to groundPose instead, which starts no clip for that
    // stance, so the prone clip stays.
    if (!grounded && !prone()) {
        airPose();
        return;
    }
    if (grounded) fade(idleAim, eng::ClipPlayer::kDefaultFade);
    groundPose();
}

void AnimationsShadowNew::onAfterFrame() {
    // Without the legs the speed is 0, which keeps groundPose from choosing the turn clip.
    turnSpeed = anims ? anims->turnSpeed : 0;
    startPose();
    if (!prone()) aimSpine(engine().time().deltaTime);
    twistAndPlace();
}

void AnimationsShadowNew::aimSpine(float dt) {
    if (aimTarget && aimPivot) {
        const eng::Vec3 d = (aimTarget->transform().position() - aimPivot->transform().position()).normalized();
        // The direction has unit length, so its height is the sine of the elevation: 0.5 gives 30
        // degrees. The clamp matters when rounding pushes the height just past 1, where asin would
        // return NaN.
        const float elevation = std::asin(eng::clamp(d.y, -1.f, 1.f)) * eng::kRad2Deg;
        aimAngleY = eng::lerp(aimAngleY, elevation, dt * kAimRate);
    }
    // Aiming down the sights bends as far as the aim goes.
    if (!engine().input().button(kAimDownSights)) aimAngleY = eng::clamp(aimAngleY, -maxAngle, maxAngle);

    // The first two bones take half the bend and the third all of it. With an aim of 30 and an
    // adjust of 10 the world rolls are 5, 5 and 20.
    setWorldRoll(spineRot.get(), aimAngleY * 0.5f - adjust);
    setWorldRoll(spineRot2.get(), aimAngleY * 0.5f - adjust);
    setWorldRoll(spineRot3.get(), aimAngleY - adjust);
    // These local angles come after the world rolls because they are read back as the rolls left
    // them, and only one axis is replaced.
    if (spineRot) {
        const eng::Vec3 e = spineRot->transform().localEulerAngles();
        spineRot->transform().setLocalEulerAngles({adjustX, e.y, e.z});
    }
    if (spineRot3) {
        const eng::Vec3 e = spineRot3->transform().localEulerAngles();
        // An aim of 30 degrees turns this bone's local yaw to -10.
        spineRot3->transform().setLocalEulerAngles({e.x, aimAngleY / -3, e.z});
    }
}

void AnimationsShadowNew::fields(eng::FieldTable& t) {
    sharedFields(t, [](eng::FieldTable& clips) {
        clips.field<&BodyAnimation::idleAnim>("idleAnim");
        clips.field<&BodyAnimation::walkForward>("walkForward");
        clips.field<&BodyAnimation::walkBackwards>("walkBackwards");
        clips.field<&BodyAnimation::strafeLeft>("strafeLeft");
        clips.field<&BodyAnimation::strafeRight>("strafeRight");
        clips.field<&BodyAnimation::runForward>("runForward");
        clips.field<&BodyAnimation::crouchIdle>("crouchIdle");
        clips.field<&BodyAnimation::crouchWalkForward>("crouchWalkForward");
        clips.field<&BodyAnimation::crouchWalkBackwards>("crouchWalkBackwards");
        clips.field<&BodyAnimation::crouchWalkLeft>("crouchWalkLeft");
        clips.field<&BodyAnimation::crouchWalkRight>("crouchWalkRight");
        clips.field<&BodyAnimation::runJump>("runJump");
        clips.field<&BodyAnimation::standingJump>("standingJump");
        clips.field<&BodyAnimation::idleAim>("idleAim");
        clips.field<&BodyAnimation::proneIdle>("proneIdle");
    });
    t.field<&AnimationsShadowNew::aimTarget>("aimTarget");
    t.field<&AnimationsShadowNew::aimPivot>("aimPivot");
    t.field<&AnimationsShadowNew::aimAngleY>("aimAngleY");
    t.field<&AnimationsShadowNew::spineRot>("spineRot");
    t.field<&AnimationsShadowNew::spineRot2>("spineRot2");
    t.field<&AnimationsShadowNew::spineRot3>("spineRot3");
    t.field<&AnimationsShadowNew::adjust>("adjust");
    t.field<&AnimationsShadowNew::adjustX>("adjustX");
    t.field<&AnimationsShadowNew::maxAngle>("maxAngle");
    t.field<&AnimationsShadowNew::anims>("anims");
}
