/*
 * Turns the player's measured movement into clip choices and bone poses for the two bodies built
 * on it. Within a frame measure comes first, because airPose and groundPose read the speed, angle,
 * stance and ground contact it stores. They leave a hip target behind, which startPose eases
 * toward after putting the bones back, and twistAndPlace then applies the twist and moves the
 * model. Empty handles to the player, mover, clip player or bones are checked for, and their part
 * of the work is skipped.
 */
#include "player/body_animation.h"

#include <cmath>
#include <utility>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/player_controller.h"

namespace {
// Values of the controller's state as copied by measure; prone() compares with the same 2, so the
// two must change together.
constexpr int kStanding = 0, kCrouching = 1, kProne = 2;
// Slower than this (m/s) the body counts as standing still.
constexpr float kStill = 1;
// Running from 7 m/s; the mover measures a sprint at 7 as a hair below it.
constexpr float kRunning = 7 - 1e-3f;
// Local speeds (m/s) that count as travelling in a direction, crouched and standing.
constexpr float kCrouchedTravel = 0.2f, kStandingTravel = 1;
// The jump clips span rising and falling at this vertical speed, m/s.
constexpr float kJumpSpan = 50;
constexpr float kHipRate = 3, kPlaceRate = 4;
constexpr float kTurnWeight = 0.5f;
}  // namespace

// The factor is 180 divided by pi. Passing x before z puts 0 straight ahead: x 1, z 1 gives 45,
// and x 1, z -1 gives 135.
float BodyAnimation::HorizontalAngle(eng::Vec3 direction) { return std::atan2(direction.x, direction.z) * 57.29578f; }

float BodyAnimation::forwardHipTarget(float a) {
    if (a < -25) return -45;
    if (a > 25) return 45;
    return 0;
}

float BodyAnimation::backwardHipTarget(float a) {
    // The target is the travel angle turned by half a circle, 135 - 180 = -45, so the hips lie
    // along the path while the legs step backward.
    if (a > 115 && a < 155) return -45;
    if (a > -155 && a < -115) return 45;
    return 0;
}

void BodyAnimation::onCreate() {
    tr = palyer;
    // Without this start value the first measured step would run from the field's old position and
    // show a false speed.
    if (tr) lastPosition = tr->transform().position();
}

void BodyAnimation::setClipSpeeds() {
    if (!anim) return;
    for (eng::Name walk : {walkForward, walkBackwards, strafeLeft, strafeRight}) anim->setSpeed(walk, 1.3f);
    anim->setSpeed(runForward, 1.2f);
    anim->setSpeed(turnAnim, 1.5f);
}

void BodyAnimation::measure() {
    const float dt = engine().time().deltaTime;
    if (tr) {
        const eng::Transform& body = tr->transform();
        // A frame in which no time passes measures nothing.
        if (dt > 0) {
            // A step of 0.1 m in 0.02 s gives 5 m/s. The angle is taken last, from the local
            // velocity with its height already dropped.
            velocity = (body.position() - lastPosition) / dt;
            localVelocity = body.toLocalDirection(velocity);
            localVelocity.y = 0;
            angle = HorizontalAngle(localVelocity);
        }
        // Updated even when no time passed, so a move made in such a frame does not count as speed
        // in the next one.
        lastPosition = body.position();
    }
    if (con) {
        controllerState = con->state;
        grounded = con->grounded;
    }
    // This is the mover's own speed, vertical part included. It decides between still, walking and
    // running, while the direction comes from the measured localVelocity.
    speed_ = controller ? controller->velocity().length() : 0;
}

void BodyAnimation::airPose() {
    lowerBodyDeltaAngleTarget = 0;
    // Maps vertical speed to a point in the clip: rising at 50 gives 0, rising at 25 gives 0.25,
    // the top of the jump 0.5 and falling at 50 gives 1. Without a mover the clips are held at
    // 0.5.
    const float t = eng::inverseLerp(kJumpSpan, -kJumpSpan, controller ? controller->velocity().y : 0);
    for (auto [jump, seconds] : {std::pair{standingJump, 0.8f}, std::pair{runJump, 0.2f}}) {
        if (eng::ClipState* s = clip(jump)) s->setNormalizedTime(t);
        fade(jump, seconds);
    }
}

void BodyAnimation::groundPose() {
    // A still body that is neither prone nor turning goes on to the stance choice below, where low
    // local speeds end in the idle clip. The turning branch returns before that, so the hip target
    // keeps its last value.
    if (speed_ < kStill) {
        if (prone()) return;
        if (turnSpeed != 0) {
            if (anim) anim->blend(turnAnim, kTurnWeight);
            return;
        }
    }
    if (controllerState == kCrouching) crouchedPose(localVelocity.x, localVelocity.z);
    else if (controllerState == kStanding) standingPose(localVelocity.x, localVelocity.z);
}

void BodyAnimation::crouchedPose(float x, float z) {
    // Forward and backward are tested before sideways, so a diagonal plays a forward or backward
    // clip and the hip target supplies the slant. With x 2 and z 2 the forward clip plays, the
    // angle is 45 and the hips aim at 45.
    if (z > kCrouchedTravel) {
        fade(crouchWalkForward, 0.5f);
        lowerBodyDeltaAngleTarget = forwardHipTarget(angle);
    } else if (z < -kCrouchedTravel) {
        fade(crouchWalkBackwards, 0.4f);
        lowerBodyDeltaAngleTarget = backwardHipTarget(angle);
    } else if (x < -kCrouchedTravel) {
        fade(crouchWalkLeft, 0.5f);
        lowerBodyDeltaAngleTarget = 0;
    } else if (x > kCrouchedTravel) {
        fade(crouchWalkRight, 0.5f);
        lowerBodyDeltaAngleTarget = 0;
    } else {
        lowerBodyDeltaAngleTarget = 0;
        fade(crouchIdle, 0.6f);
    }
}

// Running, only the forward run has a clip: the others keep the clip that plays.
void BodyAnimation::standingPose(float x, float z) {
    // Running affects only the clip; the hip target is set in each branch either way.
    const bool running = speed_ >= kRunning;
    if (z > kStandingTravel) {
        fade(running ? runForward : walkForward, 0.2f);
        lowerBodyDeltaAngleTarget = forwardHipTarget(angle);
    } else if (z < -kStandingTravel) {
        if (!running) fade(walkBackwards, 0.2f);
        lowerBodyDeltaAngleTarget = backwardHipTarget(angle);
    } else if (x < -kStandingTravel) {
        if (!running) fade(strafeLeft, 0.5f);
        lowerBodyDeltaAngleTarget = 0;
    } else if (x > kStandingTravel) {
        if (!running) fade(strafeRight, 0.5f);
        lowerBodyDeltaAngleTarget = 0;
    } else {
        lowerBodyDeltaAngleTarget = 0;
        fade(idleAnim, 0.3f);
    }
}

void BodyAnimation::fade(eng::Name name, float seconds) {
    if (anim) anim->crossFade(name, seconds);
}

eng::ClipState* BodyAnimation::clip(eng::Name name) const { return anim ? anim->findState(name) : nullptr; }

void BodyAnimation::startPose() {
    eng::SceneObject* root = rootBone.get();
    eng::SceneObject* upper = upperBodyBone.get();
    // The pose is captured once and before the first twist; taken later, it would already contain
    // a twist.
    if (!posed_) {
        if (root) rootPose_ = root->transform().localRotation();
        if (upper) upperPose_ = upper->transform().localRotation();
        posed_ = true;
    }
    // The twist multiplies the current rotation, so without this reset a steady 45 degrees would
    // become 90 on the next frame.
    if (root) root->transform().setLocalRotation(rootPose_);
    if (upper) upper->transform().setLocalRotation(upperPose_);
    // Closes part of the gap each frame: from 0 toward 45 at 0.02 s the first step is 2.7 degrees.
    lowerBodyDeltaAngle =
        eng::lerpAngle(lowerBodyDeltaAngle, lowerBodyDeltaAngleTarget, engine().time().deltaTime * kHipRate);
}

void BodyAnimation::twistAndPlace() {
    // The hips turn toward the diagonal, the chest keeps facing the view.
    const eng::Quat twist = eng::Quat::angleAxis(lowerBodyDeltaAngle, eng::Vec3::up());
    // Multiplying from the left turns the bone about the world's up axis, however the bone itself
    // is oriented.
    if (rootBone) rootBone->transform().setRotation(twist * rootBone->transform().rotation());
    // The rotation is read after the hips have turned. If this bone hangs below the hips, it has
    // been carried along by then, and the inverse cancels exactly that.
    if (upperBodyBone) upperBodyBone->transform().setRotation(twist.inverse() * upperBodyBone->transform().rotation());

    if (controllerState == kProne) tempPos = pronePos;
    else if (controllerState == kCrouching) tempPos = crouchPos;
    else if (controllerState == kStanding) tempPos = standPos;
    eng::Transform& model = transform();
    // Each frame covers a share of the remaining distance, 0.08 of it at 0.02 s, so the glide
    // slows as it nears the offset.
    if (model.localPosition() != tempPos)
        model.setLocalPosition(eng::lerp(model.localPosition(), tempPos, engine().time().deltaTime * kPlaceRate));
}

void BodyAnimation::sharedFields(eng::FieldTable& t, void (*clipNames)(eng::FieldTable&)) {
    t.field<&BodyAnimation::controller>("controller");
    t.field<&BodyAnimation::anim>("anim");
    // Called at this point because the clip names stand between the clip player and the bones in
    // the table's order.
    clipNames(t);
    t.field<&BodyAnimation::rootBone>("rootBone");
    t.field<&BodyAnimation::upperBodyBone>("upperBodyBone");
    t.field<&BodyAnimation::lowerBodyDeltaAngle>("lowerBodyDeltaAngle");
    t.field<&BodyAnimation::lowerBodyDeltaAngleTarget>("lowerBodyDeltaAngleTarget");
    t.field<&BodyAnimation::grounded>("grounded");
    t.field<&BodyAnimation::controllerState>("controllerState");
    t.field<&BodyAnimation::con>("con");
    t.field<&BodyAnimation::palyer>("palyer");
    t.field<&BodyAnimation::tr>("tr");
    t.field<&BodyAnimation::lastPosition>("lastPosition");
    t.field<&BodyAnimation::velocity>("velocity");
    t.field<&BodyAnimation::localVelocity>("localVelocity");
    t.field<&BodyAnimation::angle>("angle");
    t.field<&BodyAnimation::standPos>("standPos");
    t.field<&BodyAnimation::crouchPos>("crouchPos");
    t.field<&BodyAnimation::pronePos>("pronePos");
    t.field<&BodyAnimation::tempPos>("tempPos");
    t.field<&BodyAnimation::lastYRotation>("lastYRotation");
    t.field<&BodyAnimation::turnSpeed>("turnSpeed");
    t.field<&BodyAnimation::turnAnim>("turnAnim");
}
