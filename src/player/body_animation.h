// What the legs model (AnimationsNew) and the shadow body
// (AnimationsShadowNew) share: the fields a designer fills in, and the
// choice of a clip from the stance, the ground contact, the mover's speed and
// the direction of travel relative to the body; after every frame the hips
// twist toward a diagonal direction of travel while the upper body turns
// back, and the model glides to its stance's local offset.
//
// Hip targets: travelling forward (or standing still), a travel angle below
// -25° aims the hips at -45° and above 25° at 45°; backward, between 115° and
// 155° at -45° and between -155° and -115° at 45°; otherwise 0. All bounds
// are strict.
//
// The clip player poses no bones, so the bones' local rotations on the first
// twist stand for the pose the clips would give; every twist starts over
// from that pose.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/media/animation.h"
#include "engine/scene/component.h"

namespace eng {
class CharacterMover;
class SceneObject;
}  // namespace eng
class PlayerController;

class BodyAnimation : public eng::Component {
public:
    // --- Editor fields and state, in the designer's order ----------------------
    // The player's mover; its velocity is the movement speed.
    eng::Handle<eng::CharacterMover> controller;
    eng::Handle<eng::ClipPlayer> anim;
    // Clip names.
    eng::Name idleAnim, crouchIdle, proneIdle, walkForward, walkBackwards, strafeLeft, strafeRight, runForward,
        crouchWalkForward, crouchWalkBackwards, crouchWalkLeft, crouchWalkRight, runJump, standingJump, idleAim;
    // The hip bone, and the upper-body bone that turns back against it.
    eng::Handle<eng::SceneObject> rootBone, upperBodyBone;
    // The hip twist now and aimed for (-45, 0 or 45), degrees.
    float lowerBodyDeltaAngle = 0;
    float lowerBodyDeltaAngleTarget = 0;
    // Copies of the motor's ground contact and stance.
    bool grounded = true;
    int controllerState = 1;
    eng::Handle<PlayerController> con;
    // The player whose movement is measured, and the copy taken at creation.
    eng::Handle<eng::SceneObject> palyer;
    eng::Handle<eng::SceneObject> tr;
    // Measured movement, world and body-local (y dropped), m/s.
    eng::Vec3 lastPosition, velocity, localVelocity;
    // Direction of travel relative to the body: 0 ahead, 90 right, -90 left, ±180 behind.
    float angle = 0;
    // The model's local position per stance, and the one aimed for.
    eng::Vec3 standPos, crouchPos, pronePos;
    eng::Vec3 tempPos;
    // The model's yaw at the last after-frame, and its change since the one before.
    float lastYRotation = 0;
    float turnSpeed = 0;
    eng::Name turnAnim;

    // atan2(x, z) in degrees.
    static float HorizontalAngle(eng::Vec3 direction);
    static float forwardHipTarget(float travelAngle);
    static float backwardHipTarget(float travelAngle);

    void onCreate() override;

protected:
    BodyAnimation() = default;

    // The shared fields for a body's table, in its declared order; the two
    // bodies declare the clip names in different orders, so `clipNames` lists those.
    static void sharedFields(eng::FieldTable& t, void (*clipNames)(eng::FieldTable&));

    // The speeds both bodies give the walk, strafe, run and turn clips.
    void setClipSpeeds();
    // Movement since the last frame, the motor's stance and ground contact, the mover's speed.
    void measure();
    // The jump clips at the vertical speed's point of the jump.
    void airPose();
    // Turning on the spot, then the walk clips of the stance.
    void groundPose();
    void fade(eng::Name clip, float seconds);
    eng::ClipState* clip(eng::Name name) const;

    // After every frame: back to the clips' pose, ease the hip twist.
    void startPose();
    // Twist the hips and glide to the stance's offset.
    void twistAndPlace();

    bool prone() const { return controllerState == 2; }

private:
    void crouchedPose(float x, float z);
    void standingPose(float x, float z);

    float speed_ = 0;
    bool posed_ = false;
    eng::Quat rootPose_, upperPose_;
};
