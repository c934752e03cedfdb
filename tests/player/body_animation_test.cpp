// The legs and the shadow body on the movement course: clips by stance,
// speed and direction, the hip twist, the turn clip, the jump clips, the
// stance offsets and the shadow's aim bend, driven through input and frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "course.h"
#include "engine/media/animation.h"
#include "player/animations_new.h"
#include "player/animations_shadow_new.h"

namespace course {
namespace {

const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"}, kAim{"Fire2"};

// Every name here is also given to a body field in addBody, and the tests look clips up by these
// names. A clip added to one place has to be added to the others.
const char* const kClips[] = {"Idle",
                              "CrouchIdle",
                              "ProneIdle",
                              "WalkForward",
                              "WalkBackwards",
                              "StrafeLeft",
                              "StrafeRight",
                              "RunForward",
                              "CrouchWalkForward",
                              "CrouchWalkBackwards",
                              "CrouchWalkLeft",
                              "CrouchWalkRight",
                              "RunJump",
                              "StandingJump",
                              "IdleAim",
                              "Turn"};

// Three different offsets, one for each stance, so a model left at the wrong stance's offset fails
// the position check.
constexpr Vec3 kStandPos{0, -1, 0}, kCrouchPos{0, -0.7f, 0.1f}, kPronePos{0, -0.4f, -0.6f};

// One body model under the player: its clip player, hips and chest.
template <class Body>
Body& addBody(Course& c, const char* name, eng::SceneObject*& hips, eng::SceneObject*& chest) {
    eng::Engine& e = c.engine;
    // Stays open until the function returns, so the objects are created and every field is
    // assigned inside one build scope.
    eng::Engine::BuildScope scope(e);
    eng::SceneObject& model = e.createObject(name, &c.player->transform());
    auto& clips = model.addComponent<eng::ClipPlayer>();
    for (const char* clip : kClips) clips.addClip(eng::makeAnimation(clip, 1, eng::Wrap::Loop));
    // The chest hangs below the hips, so any turn of the hips carries it along. That is why the
    // body has to turn the chest back to keep it facing the view.
    hips = &e.createObject("Hips", &model.transform());
    chest = &e.createObject("Chest", &hips->transform());
    auto& body = model.addComponent<Body>();
    body.controller = c.mover;
    body.anim = &clips;
    body.idleAnim = "Idle";
    body.crouchIdle = "CrouchIdle";
    body.proneIdle = "ProneIdle";
    body.walkForward = "WalkForward";
    body.walkBackwards = "WalkBackwards";
    body.strafeLeft = "StrafeLeft";
    body.strafeRight = "StrafeRight";
    body.runForward = "RunForward";
    body.crouchWalkForward = "CrouchWalkForward";
    body.crouchWalkBackwards = "CrouchWalkBackwards";
    body.crouchWalkLeft = "CrouchWalkLeft";
    body.crouchWalkRight = "CrouchWalkRight";
    body.runJump = "RunJump";
    body.standingJump = "StandingJump";
    body.idleAim = "IdleAim";
    body.turnAnim = "Turn";
    body.rootBone = hips;
    body.upperBodyBone = chest;
    // Both bodies read the same motor, mover and player, so legs and shadow answer to one movement
    // and can be compared with each other.
    body.con = c.motor;
    body.palyer = c.player;
    body.standPos = kStandPos;
    body.crouchPos = kCrouchPos;
    body.pronePos = kPronePos;
    return body;
}

struct Bodies {
    // The legs come first because the shadow is given a pointer to them, from which it takes its
    // turning speed.
    explicit Bodies(Course& c) {
        legs = &addBody<AnimationsNew>(c, "Legs Model", legHips, legChest);
        shadow = &addBody<AnimationsShadowNew>(c, "Shadow Body", shadowHips, shadowChest);
        eng::Engine& e = c.engine;
        shadow->anims = legs;
        // The spine bones form a chain, each the parent of the next, so a bend low down also moves
        // those above it. They branch off at the hips, beside the chest.
        shadow->spineRot = &e.createObject("Spine1", &shadowHips->transform());
        shadow->spineRot2 = &e.createObject("Spine2", &shadow->spineRot->transform());
        shadow->spineRot3 = &e.createObject("Spine3", &shadow->spineRot2->transform());
        shadow->aimPivot = &e.createObject("Aim Pivot", &c.player->transform());
        shadow->aimTarget = &e.createObject("Aim Target", &c.player->transform());
        // Straight ahead at the pivot's height, so the aim is level until a test moves the target.
        shadow->aimTarget->transform().setLocalPosition({0, 0, 10});
        // The bend test repeats these three numbers in its expected angles: 40 is the limit, 5
        // comes off the second bone's roll, and 2 is the first bone's pitch. Change them together.
        shadow->maxAngle = 40;
        shadow->adjust = 5;
        shadow->adjustX = 2;
    }
    eng::ClipPlayer& legClips() const { return *legs->anim; }
    eng::ClipPlayer& shadowClips() const { return *shadow->anim; }

    // Plain pointers to objects the course's engine owns, so a Bodies must not be used after its
    // Course is gone.
    AnimationsNew* legs = nullptr;
    AnimationsShadowNew* shadow = nullptr;
    eng::SceneObject *legHips = nullptr, *legChest = nullptr, *shadowHips = nullptr, *shadowChest = nullptr;
};

TEST(BodyAnimation, ClipsAndOffsetsFollowTheStanceTheSpeedAndTheDirection) {
    struct Case {
        const char* name;
        eng::Name stance;
        float h, v;
        bool sprint;
        const char* clip;
        Vec3 offset;
    } cases[] = {
        {"standing still", {}, 0, 0, false, "Idle", kStandPos},
        {"walking forward", {}, 0, 1, false, "WalkForward", kStandPos},
        {"sprinting", {}, 0, 1, true, "RunForward", kStandPos},
        {"walking back", {}, 0, -1, false, "WalkBackwards", kStandPos},
        {"strafing left", {}, -1, 0, false, "StrafeLeft", kStandPos},
        {"strafing right", {}, 1, 0, false, "StrafeRight", kStandPos},
        {"crouched still", kCrouch, 0, 0, false, "CrouchIdle", kCrouchPos},
        {"crouched forward", kCrouch, 0, 1, false, "CrouchWalkForward", kCrouchPos},
        {"crouched back", kCrouch, 0, -1, false, "CrouchWalkBackwards", kCrouchPos},
        {"crouched left", kCrouch, -1, 0, false, "CrouchWalkLeft", kCrouchPos},
        {"crouched right", kCrouch, 1, 0, false, "CrouchWalkRight", kCrouchPos},
        {"prone still", kGoProne, 0, 0, false, "ProneIdle", kPronePos},
        {"prone crawling", kGoProne, 1, 1, false, "ProneIdle", kPronePos},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Course c(kOpenGround);
        Bodies b(c);
        // An empty name stands for upright: no stance key is pressed.
        if (!k.stance.empty()) c.press(k.stance);
        c.axes(k.h, k.v);
        c.hold(eng::Name{"Sprint"}, k.sprint);
        // Long enough for the cross-fades to finish, since the weights below are compared exactly
        // with 1 and 0. The offset is only approached, hence its tolerance.
        c.seconds(1.5f);
        for (eng::ClipPlayer* clips : {&b.legClips(), &b.shadowClips()}) {
            SCOPED_TRACE(clips->object().name());
            EXPECT_NEAR(eng::distance(clips->transform().localPosition(), k.offset), 0, 0.02f);
            // The shadow's run plays on the layer of its aiming pose, over the walk.
            const eng::ClipState& chosen = clips->state(k.clip);
            // In the sprinting case the shadow's "RunForward" sits on layer 5 beside the aiming
            // pose, so the rule of one clip per layer doesn't hold there and only the offset is
            // checked.
            if (clips == &b.shadowClips() && chosen.layer != 0) continue;
            // Of its layer, only the chosen clip plays, at full weight.
            for (const eng::ClipState& s : clips->states()) {
                if (s.layer != chosen.layer) continue;
                EXPECT_EQ(s.weight, s.name == k.clip ? 1.f : 0.f) << s.name.str();
            }
        }
        // Travel straight ahead, straight back or straight sideways needs no hip twist. Neither
        // does crawling prone on the diagonal, the one diagonal in the table.
        EXPECT_EQ(b.legs->lowerBodyDeltaAngleTarget, 0);
    }
}

TEST(BodyAnimation, TheShadowAimsItsUpperBodyOnTheGround) {
    Course c(kOpenGround);
    Bodies b(c);
    c.frames(20);
    const eng::ClipState& aim = b.shadowClips().state("IdleAim");
    EXPECT_EQ(aim.layer, 5);
    EXPECT_EQ(aim.mixingTransform.get(), b.shadowChest);
    EXPECT_EQ(aim.weight, 1);
    EXPECT_EQ(b.shadowClips().state("RunForward").layer, 5);
    EXPECT_EQ(b.shadowClips().state("Turn").layer, 5);
    // addBody sets no layers, speeds or mixing bone, so the values checked in this test come from
    // the bodies' own set-up.
    EXPECT_EQ(b.shadowClips().state("ProneIdle").speed, 0.1f);
    for (eng::ClipPlayer* clips : {&b.legClips(), &b.shadowClips()}) {
        EXPECT_EQ(clips->state("WalkForward").speed, 1.3f);
        EXPECT_EQ(clips->state("RunForward").speed, 1.2f);
        EXPECT_EQ(clips->state("Turn").speed, 1.5f);
    }
}

TEST(BodyAnimation, RunningSidewaysKeepsTheClipThatPlays) {
    Course c(kOpenGround);
    Bodies b(c);
    // Fast enough for plain walking to select the run clip without the sprint key, which lets the
    // test run sideways too.
    c.motor->walkSpeed = 8;
    c.axes(0, 1);
    c.seconds(1);
    ASSERT_EQ(b.legClips().state("RunForward").weight, 1);
    c.axes(1, 0);
    c.seconds(1);
    // Confirms that the player really moves right at full speed, so the run clip isn't kept merely
    // because the motion stopped.
    EXPECT_NEAR(b.legs->localVelocity.x, 8, 1e-3f);
    EXPECT_EQ(b.legClips().state("RunForward").weight, 1);
    EXPECT_FALSE(b.legClips().state("StrafeRight").enabled);
    EXPECT_EQ(b.legs->lowerBodyDeltaAngleTarget, 0);
}

TEST(BodyAnimation, TurningOnTheSpotBlendsTheTurnClipToHalfWeight) {
    Course c(kOpenGround);
    Bodies b(c);
    // The mouse axis stays set until it is cleared, so the view turns in every frame of this
    // second while the player stands still.
    c.engine.input().setAxis(kMouseX, 1);
    c.seconds(1);
    EXPECT_NE(b.legs->turnSpeed, 0);
    EXPECT_EQ(b.shadow->turnSpeed, b.legs->turnSpeed);
    // Asked again every frame, the blend closes in on half weight.
    for (eng::ClipPlayer* clips : {&b.legClips(), &b.shadowClips()})
        EXPECT_NEAR(clips->state("Turn").weight, 0.5f, 0.02f);

    c.engine.input().setAxis(kMouseX, 0);
    c.seconds(1);
    // Exactly 0, not just small: once the mouse rests, the turning has to end and "Idle" has to
    // get its full weight back.
    EXPECT_EQ(b.legs->turnSpeed, 0);
    EXPECT_EQ(b.legClips().state("Idle").weight, 1);
}

// The forward rule turns the hips 45 degrees beyond 25 on either side, with no upper bound. The
// backward rule works only between 115 and 155 and turns them the other way. The bounds themselves
// belong to the outside, so 25 and 155 give 0 where 25.01 and 154.99 don't.
TEST(BodyAnimation, HipTargetRulesHaveStrictBounds) {
    struct Case {
        float angle, forward, backward;
    } cases[] = {
        {0, 0, 0},           {-25, 0, 0},         {-25.01f, -45, 0},  {25, 0, 0},   {25.01f, 45, 0},
        {115, 45, 0},        {115.01f, 45, -45},  {154.99f, 45, -45}, {155, 45, 0}, {-115, -45, 0},
        {-115.01f, -45, 45}, {-154.99f, -45, 45}, {-155, -45, 0},     {180, 45, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        EXPECT_EQ(BodyAnimation::forwardHipTarget(k.angle), k.forward);
        EXPECT_EQ(BodyAnimation::backwardHipTarget(k.angle), k.backward);
    }
}

// Walking at a travel angle: the clip, the hips aimed for, eased at 3 × Δt a
// frame, and the chest turned back so it keeps facing the view.
TEST(BodyAnimation, TheHipsTurnTowardADiagonalTravelAndTheChestTurnsBack) {
    // Walking backwards flips the sign: with the hips at -45, their back points to 135, close to
    // the travel at 130. At 100 the strafe clip plays and the hips stay straight, although the
    // forward rule alone would give 45.
    struct Case {
        float travel;  // degrees from ahead, clockwise
        const char* clip;
        float target;
    } cases[] = {{-30, "WalkForward", -45},
                 {30, "WalkForward", 45},
                 {130, "WalkBackwards", -45},
                 {-130, "WalkBackwards", 45},
                 {100, "StrafeRight", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.travel);
        Course c(kOpenGround);
        Bodies b(c);
        // Sine goes to the sideways axis and cosine to the forward one, so 0 is straight ahead and
        // 30 gives 0.5 right and 0.87 forward.
        c.axes(std::sin(k.travel * eng::kDeg2Rad), std::cos(k.travel * eng::kDeg2Rad));
        c.frames(3);
        EXPECT_NEAR(b.legs->angle, k.travel, 0.01f);
        EXPECT_EQ(b.legs->lowerBodyDeltaAngleTarget, k.target);
        // Taken just before a single frame, so the next check measures one easing step: the gap to
        // the target shrinks by 3 × kFrame of itself.
        float eased = b.legs->lowerBodyDeltaAngle;
        c.frames(1);
        EXPECT_NEAR(b.legs->lowerBodyDeltaAngle, eased + (k.target - eased) * 3 * kFrame, 1e-3f);
        // After 3 s at that rate the gap is down to about e^-9, under 0.01 degrees of the original
        // 45, well inside the tolerance.
        c.seconds(3);
        EXPECT_NEAR(b.legs->lowerBodyDeltaAngle, k.target, 0.1f);
        EXPECT_EQ(b.legClips().state(k.clip).weight, 1);
        const float hipsYaw = b.legHips->transform().eulerAngles().y;
        // Euler angles may read 315 where -45 is meant; angleDifference brings both to the same
        // value.
        EXPECT_NEAR(eng::angleDifference(0, hipsYaw), k.target, 0.1f);
        EXPECT_NEAR(eng::angle(b.legChest->transform().rotation(), c.player->transform().rotation()), 0, 0.01f);
    }
}

TEST(BodyAnimation, TheJumpClipsFollowTheVerticalSpeed) {
    Course c(kOpenGround);
    Bodies b(c);
    // A takeoff at 10 m/s once the first frame of gravity is off it.
    c.motor->jumpSpeed = 10 + c.motor->baseGravity * kFrame;
    c.press(kJump);
    int airborne = 0;
    // The press has already left the ground when the loop starts. The cap of 200 frames keeps a
    // jump that never lands from hanging the test, and the count checked at the end proves the
    // loop really ran.
    while (!c.motor->grounded && airborne < 200) {
        // Maps 50 m/s upward to 0, rest to 0.5 and 50 m/s downward to 1, so the takeoff at 10
        // gives (50 - 10) / 100 = 0.4. Read before the frame runs, because the clip times seen
        // afterwards follow the speed the frame began with.
        const float expected = eng::inverseLerp(50, -50, c.mover->velocity().y);
        if (airborne == 0) {
            EXPECT_NEAR(expected, 0.4f, 1e-4f);
        }
        c.frames(1);
        // The clip player advanced before the body set the time: it reads as
        // set. The standing jump, faded out by the run jump on the same
        // layer, does not show, but keeps the time it was given.
        for (eng::ClipPlayer* clips : {&b.legClips(), &b.shadowClips()}) {
            EXPECT_NEAR(clips->state("RunJump").normalizedTime(), expected, 1e-4f);
            EXPECT_NEAR(clips->state("StandingJump").normalizedTime(), expected, 1e-4f);
        }
        ++airborne;
    }
    EXPECT_GT(airborne, 10);
}

TEST(BodyAnimation, TheShadowSpineBendsForTheAimWithinMaxAngleUnlessAimingDownTheSights) {
    struct Case {
        const char* name;
        float aimUp;
        bool sights;
        eng::Name stance;
        // The bend follows the aim up to 40 degrees either way, so 30 down passes unchanged while
        // 60 up and 60 down are cut. Aiming down the sights lifts the limit, and lying prone
        // removes the bend altogether.
        float bend;
    } cases[] = {
        {"60 up", 60, false, {}, 40},     {"60 up down the sights", 60, true, {}, 60}, {"30 down", -30, false, {}, -30},
        {"60 down", -60, false, {}, -40}, {"prone", 60, false, kGoProne, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Course c(kOpenGround);
        Bodies b(c);
        if (!k.stance.empty()) c.press(k.stance);
        const float r = k.aimUp * eng::kDeg2Rad;
        // Keeps the target 10 away and only raises it: for 60 up it lies at a height of 8.66 and 5
        // ahead.
        b.shadow->aimTarget->transform().setLocalPosition(Vec3{0, std::sin(r), std::cos(r)} * 10);
        c.hold(kAim, k.sights);
        c.seconds(3);
        EXPECT_NEAR(b.shadow->aimAngleY, k.bend, 0.01f);
        if (k.bend == 0) {
            // Prone leaves the bone at its rest rotation, so the angle formulas below don't apply.
            EXPECT_EQ(b.shadow->spineRot3->transform().localRotation(), eng::Quat::identity());
            continue;
        }
        // The second bone is read in world space and takes half the bend less 5: a bend of 40
        // gives 15, one of -30 gives -20.
        EXPECT_NEAR(eng::angleDifference(b.shadow->spineRot2->transform().eulerAngles().z, k.bend * 0.5f - 5), 0,
                    0.01f);
        EXPECT_NEAR(eng::angleDifference(b.shadow->spineRot->transform().localEulerAngles().x, 2), 0, 0.01f);
        // The third bone turns a third of the bend the opposite way: 40 gives -13.33, which may
        // read as 346.67, hence the comparison by angle difference.
        EXPECT_NEAR(eng::angleDifference(b.shadow->spineRot3->transform().localEulerAngles().y, k.bend / -3), 0, 0.01f);
    }
}

// The game's own legs and shadow body, as the player template wires them:
// both follow the walk, the shadow copies the legs' turning, and its spine
// bends toward the aim target ahead of the camera as the view looks up.
TEST(BodyAnimation, TheGamesBodiesFollowTheWalkTheTurnAndTheView) {
    Course c(kOpenGround);
    const auto& legs = *c.part("Legs").object().getComponent<AnimationsNew>();
    const auto& shadow = *c.part("Shadow Body").object().getComponent<AnimationsShadowNew>();
    c.axes(0, 1);
    c.seconds(1.5f);
    EXPECT_EQ(legs.anim->state("WalkForward").weight, 1);
    EXPECT_EQ(shadow.anim->state("WalkForward").weight, 1);
    // The walk ends before the mouse moves, so the turning is measured on the spot.
    c.axes(0, 0);

    c.engine.input().setAxis(kMouseX, 1);
    c.seconds(1);
    EXPECT_NE(legs.turnSpeed, 0);
    EXPECT_EQ(shadow.turnSpeed, legs.turnSpeed);
    c.engine.input().setAxis(kMouseX, 0);

    // The template sets its own aim target, so the resting angle needn't be 0. It is kept as the
    // baseline, and the look upward has to raise it by more than 10 degrees.
    const float level = shadow.aimAngleY;
    c.engine.input().setAxis(kMouseY, 1);
    c.frames(10);
    c.engine.input().setAxis(kMouseY, 0);
    // The mouse is released first, then the bend gets time to reach the new view.
    c.seconds(2);
    EXPECT_GT(shadow.aimAngleY, level + 10) << level;
}

}  // namespace
}  // namespace course
