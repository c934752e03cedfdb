/*
 * Turns input into a player velocity and carries it out in two halves of each frame. onFrame picks
 * the grounded or airborne step from `grounded`, writes `moveDirection`, then updates animation,
 * stance and capsule, and subtracts gravity last. onAfterFrame moves the mover by that velocity
 * and refreshes `grounded`, which steers the next onFrame; on a ladder it hands the move to the
 * ladder component instead. Ladder exits, wall jumps and the parachute work by overwriting
 * `moveDirection`, so that one field carries the whole velocity, fall speed included.
 */
#include "player/player_controller.h"

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/animations_camera.h"
#include "player/health_controller_player.h"
#include "player/ladder_climb.h"
#include "player/player_hands.h"

namespace {
const eng::Name kHorizontal{"Horizontal"}, kVertical{"Vertical"}, kMouseY{"Mouse Y"};
const eng::Name kSprint{"Sprint"}, kAim{"Fire2"}, kJump{"Jump"}, kCrouch{"Crouch"}, kGoProne{"GoProne"};
const eng::Name kMouseControl{"MouseControl"};
const eng::Name kWalkAnimation{"WalkAnimation"}, kIdleAnimation{"IdleAnimation"};

// 1/√2: with both axes at 1, each is scaled to 0.7071 and the combined length is √(0.5 + 0.5) = 1,
// so walking diagonally is no faster than walking straight.
constexpr float kDiagonal = 0.7071f;
// "Mouse Y" above this when jumping counts as an upward swipe.
constexpr float kSwipe = 3;
// Raises the default jump speed of 6 m/s to 8 m/s.
constexpr float kSwipeJump = 4.f / 3.f;
// Headroom needed to stand up, and to rise from prone to crouching.
constexpr float kStandRoom = 1.6f, kCrouchRoom = 1;
// kOpenHeadroom is the reading when the cast hits nothing. It has to exceed both kStandRoom and
// kCrouchRoom, or the player could not rise under open sky.
constexpr float kHeadroomReach = 10, kOpenHeadroom = 3;

// The player's ladder component: the one that climbs when asked.
eng::Component* ladderComponent(const eng::SceneObject& player) {
    // Matches by the message answered, not by type. With no match the null result leaves
    // `useladder` empty, and onAfterFrame then sends no LadderUpdate.
    for (const auto& c : player.components())
        if (c->answerTable().find(msg::LadderUpdate)) return c.get();
    return nullptr;
}
// Air needed below to open the parachute; its opening sink, glide and sink rate.
constexpr float kParachuteAir = 15, kOpeningSink = -2, kParachuteSink = -10;
// Full forward input gives 4 + 8 = 12 m/s, none gives 4, and full backward gives 4 − 8 = −4, a
// slow drift backward.
constexpr float kGlide = 4, kGlidePerInput = 8;
constexpr float kParachuteShake = 0.5f, kParachuteNoteDelay = 0.2f;
// Wall jumps: straight up, or back off the wall and up.
constexpr eng::Vec3 kWallJumpUp{0, 10.5f, 0};
// Added to the backward direction before the scaling by kWallJumpBackSpeed, so the rise is 2.5 × 7
// = 17.5 m/s against 7 m/s backward. kWallJumpUp, by contrast, is used unscaled.
constexpr eng::Vec3 kWallJumpBackRise{0, 2.5f, 0};
constexpr float kWallJumpBackSpeed = 7;
}  // namespace

// --- Operations ------------------------------------------------------------------

void PlayerController::OnLadder() {
    onLadder = true;
    moveDirection = eng::Vec3::zero();
    grounded = false;
    // Starts the handshake from rest only. Latching again while it is at 3 or 2 keeps that step,
    // so an exchange already under way is not restarted.
    if (ladderState == 0) ladderState = 1;
}

void PlayerController::OffLadder(eng::Vec3) {
    onLadder = false;
    // Without forward input `moveDirection` is left alone, so the player drops from the rest
    // velocity kept on the ladder.
    if (engine().input().axis(kVertical) > 0) moveDirection = transform().forward().normalized() * 5.f;
}

void PlayerController::JumpOffLadder() {
    onLadder = false;
    // With a level view and the default speed of 5 this gives 5 m/s forward and 0.4 × 5 = 2 m/s
    // up; looking up or down tilts the jump.
    moveDirection = (cameraGO->transform().forward() + eng::Vec3{0, 0.4f, 0}) * ladderJumpSpeed;
}

// Both jumps replace the whole velocity instead of adding to it, so the speed of a fall is
// cancelled. With W held and the boost already spent nothing happens; it does not turn into the
// backward jump.
void PlayerController::JumpFromWall() {
    if (onLadder) return;
    if (engine().input().key(eng::Key::W)) {
        // One boost per time in the air; landing clears the count.
        if (jumpUp != 0) return;
        moveDirection = kWallJumpUp;
        ++jumpUp;
        PlayJumpSounds(jumpUpSound, transform().position(), 1);
        return;
    }
    moveDirection = (-transform().forward() + kWallJumpBackRise) * kWallJumpBackSpeed;
    PlayJumpSounds(jumpBackSound, transform().position(), 1);
}

void PlayerController::CheckDistance() {
    eng::CharacterMover& mover = *controller;
    const eng::Vec3 feet = transform().position() + mover.center() - eng::Vec3{0, mover.height() / 2, 0};
    eng::RayHit above;
    // The distance is how far the sphere's centre travels, so it reads one radius less than the
    // real gap: with a radius of 0.4 m, a flat ceiling 2 m above the feet reads 1.6, which is not
    // enough to stand.
    distanceToObstacle =
        engine().part<eng::Physics>().sphereCast(feet, mover.radius(), eng::Vec3::up(), kHeadroomReach, above)
            ? above.distance
            : kOpenHeadroom;
}

void PlayerController::ApplyFallingDamage(float) {
    if (controllerHealth) controllerHealth->Grounded(1);
    if (parachute) DetachParachute();
}

void PlayerController::DetachParachute() {
    if (eng::SceneObject* open = tempParachute.get()) {
        // Unparented before the message goes out, so the canopy stays behind in the world instead
        // of moving on with the player. If it is already gone, the flag below is still cleared.
        open->transform().setParent(nullptr);
        open->send(msg::parachuteDestroy, {}, eng::Reach::Downward);
    }
    parachute = false;
}

eng::Routine PlayerController::SpawnParachute() {
    eng::RayHit below;
    // Refusing leaves `parachuteTimer` below zero, so another press of Space can try again without
    // a new second of free fall.
    if (engine().part<eng::Physics>().raycast(transform().position(), eng::Vec3::down(), kParachuteAir, below,
                                              eng::kAllLayers))
        co_return;
    parachuteTimer = 1;
    moveDirection.y = kOpeningSink;
    eng::Transform& bone = parachuteBone->transform();
    tempParachute = &engine().spawn(parachuteTemplate, bone.position(), bone.rotation(), &bone);
    parachute = true;
    const eng::Handle<HealthControllerPlayer> health = controllerHealth;
    if (health) health->startRoutine(health->Shake(kParachuteShake));
    co_await eng::seconds(kParachuteNoteDelay);
    // Tested again because the health component may have gone during the delay. After the wait the
    // routine uses this local handle and none of the motor's fields.
    if (health) health->Grounded(1);
}

void PlayerController::PlayJumpSounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume) {
    eng::playClipAt(engine(), clip, position, volume);
}

// --- Hooks -------------------------------------------------------------------------

void PlayerController::onFirstFrame() {
    cameraGO = engine().findWithTag(kMouseControl);
    useladder = ladderComponent(object());
    myTransform = &transform();
    speed = static_cast<float>(walkSpeed);
    // Measured from the player's origin: a 2 m capsule gives 1 + 1.1 = 2.1 m, which reaches 1.1 m
    // below its feet. It is set once and stays valid when crouched or prone, because the feet keep
    // their place.
    rayDistance = controller->height() * 0.5f + 1.1f;
    // Slightly under the mover's own limit, so a slope at exactly that limit already slides: 45
    // becomes 44.8 degrees.
    slideLimit = controller->slopeLimit - 0.2f;
    // Starts at the required count, so the first jump is not held back.
    jumpTimer = antiBunnyHopFactor;
    if (eng::ClipPlayer* arms = armClips()) {
        for (const eng::ClipState& s : arms->states()) arms->state(s.name).wrap = eng::Wrap::Loop;
        arms->stop();
    }
    ladderState = 0;
}

void PlayerController::onFrame() {
    eng::Input& input = engine().input();
    const float h = input.axis(kHorizontal);
    const float v = input.axis(kVertical);
    const float dt = engine().time().deltaTime;

    velMagnitude = controller->velocity().length();
    const float diagonal = h != 0 && v != 0 && limitDiagonalSpeed ? kDiagonal : 1.f;

    // Runs ahead of the split below and uses `grounded` from the last move, so its timer restarts
    // on the first frame after a landing.
    parachuteOpening(dt);
    if (grounded) groundedStep(h, v, diagonal);
    else airborneStep(h, v);

    animate();
    stanceButtons();
    shapeAndEyeHeight(dt);
    // A landing while the handshake is still at 1 changes nothing; this step waits until the
    // weapon has been put away.
    if (ladderState == 3 && grounded) ladderState = 2;
    // Comes after the steps that set the vertical speed, so a jump loses one frame of gravity
    // before its first move: 6 − 24 × 0.02 = 5.52 m/s at 50 frames a second. On the ground the
    // velocity is rebuilt each frame, so the pull does not build up.
    if (!parachute) moveDirection.y -= gravity * dt;
}

void PlayerController::onAfterFrame() {
    lastPosition = currentPosition;
    if (!onLadder) {
        controller->move(moveDirection * engine().time().deltaTime);
        grounded = controller->isGrounded();
        return;
    }
    // The ladder component moves the player while latched. The motor's own
    // velocity holds at rest, so letting go starts a fall from rest rather
    // than with the gravity of every frame on the ladder.
    moveDirection = eng::Vec3::zero();
    // Sent after the zeroing, so a velocity set by OffLadder or JumpOffLadder while the message is
    // handled survives until the next frame.
    if (useladder) object().send(msg::LadderUpdate);
    // `falling` may still be set from before the latch, and airborneStep then raises this height
    // only while climbing. Resetting it here makes a later fall count from where the player let
    // go.
    highestPoint = transform().position().y;
    running = false;
    fallDistance = 0;
    grounded = false;
    if (eng::ClipPlayer* arms = armClips()) arms->crossFade(kIdleAnimation, 0.3f);
}

// --- Frame steps ---------------------------------------------------------------------

void PlayerController::groundedStep(float h, float v, float diagonal) {
    gravity = baseGravity;
    // When the ray misses, `sliding` keeps its previous value and `hit` the last slope.
    if (engine().part<eng::Physics>().raycast(transform().position(), eng::Vec3::down(), rayDistance, hit))
        sliding = eng::angle(hit.normal, eng::Vec3::up()) > slideLimit;

    // Sprinting needs the standing eye height, and always runs forward.
    if (canRun && cameraGO && cameraGO->transform().localPosition().y > normalHeight - 0.1f) {
        run = engine().input().button(kSprint);
        if (run) v = 1;
    }

    land();

    if (sliding) {
        eng::Vec3 normal = hit.normal;
        eng::Vec3 down{normal.x, -normal.y, normal.z};
        // Leaves `down` as the unit vector along the slope, pointing downhill. A normal of (0.8,
        // 0.6, 0) starts it at (0.8, −0.6, 0) and ends at (0.6, −0.8, 0), so the slide runs at
        // (7.2, −9.6, 0) m/s. Movement input and jumping are ignored meanwhile.
        eng::orthonormalize(normal, down);
        moveDirection = down * slideSpeed;
    } else {
        walkOrJump(h, v, diagonal);
    }
}

void PlayerController::land() {
    // airborneStep sets `falling`, so the rest runs once per landing.
    if (!falling) return;
    fallingDamageThreshold = state == 2 ? proneFDTreshold : normalFDTreshold;
    falling = false;
    // Measured from the highest point, not the take-off: a flat standing jump peaks near 6² / (2 ×
    // 24) = 0.75 m and still gives a light note. A 7 m drop is light when standing, limit 10, and
    // heavy when prone, limit 5.
    fallDistance = highestPoint - transform().position().y;
    if (fallDistance > fallingDamageThreshold) ApplyFallingDamage(fallDistance);
    else if (fallDistance > 0.1f && controllerHealth) controllerHealth->Grounded(state == 2 ? 2 : 1);
    if (parachute) DetachParachute();
}

void PlayerController::walkOrJump(float h, float v, float diagonal) {
    eng::Input& input = engine().input();
    if (state == 2 || state == 1) {
        speed = static_cast<float>(state == 2 ? proneSpeed : crouchSpeed);
        run = false;
    } else {
        // Sprinting wins over aiming; aiming alone slows the walk to crouching pace.
        speed = static_cast<float>(run ? runSpeed : input.button(kAim) ? crouchSpeed : walkSpeed);
    }
    // The downward push is scaled along with the pace: 0.75 × 4 = 3 m/s walking, 5.25 running. A
    // jump below overwrites it.
    moveDirection = transform().toWorldDirection({h * diagonal, -antiBumpFactor, v * diagonal}) * speed;

    if (!input.button(kJump)) {
        ++jumpTimer;
        return;
    }
    // The count grows only on grounded frames with the button up, so holding it gives one jump,
    // not a series.
    if (jumpTimer < antiBunnyHopFactor) return;
    jumpTimer = 0;
    if (state == 0) {
        const float swipe = input.axis(kMouseY);
        if (swipe > kSwipe) {
            moveDirection.y = jumpSpeed * kSwipeJump;
            engine().log(eng::formatFloat(swipe));
        } else {
            moveDirection.y = jumpSpeed;
        }
    } else {
        // From a crouch or prone the button stands the player up instead of jumping. It also
        // spends the count, so the jump itself needs a fresh press.
        CheckDistance();
        if (distanceToObstacle > kStandRoom) state = 0;
    }
}

void PlayerController::airborneStep(float h, float v) {
    currentPosition = transform().position();
    // Records the start of the airborne phase and then each rise, so the peak remains once the
    // descent begins.
    if (currentPosition.y > lastPosition.y || !falling) {
        highestPoint = currentPosition.y;
        falling = true;
    }
    if (airControl) {
        // `speed` is the pace of the last grounded step, so a sprinting take-off steers at sprint
        // speed.
        const eng::Vec3 steer = transform().toWorldDirection({h * speed, 0, v * speed});
        moveDirection.x = steer.x;
        moveDirection.z = steer.z;
        engine().log(eng::formatFloat(controller->velocity().y));
    }
    if (parachute) {
        moveDirection = transform().toWorldDirection({0, moveDirection.y, v * kGlidePerInput + kGlide});
        // Down is negative, so this enforces a least sink: the opening's −2 becomes −10. onFrame
        // applies no gravity while the parachute is open, so the rate then holds.
        if (moveDirection.y > kParachuteSink) moveDirection.y = kParachuteSink;
    }
}

void PlayerController::parachuteOpening(float dt) {
    if (grounded || parachute) {
        parachuteTimer = 1;
        return;
    }
    parachuteTimer -= dt;
    if (parachuteTimer < 0 && engine().input().keyDown(eng::Key::Space)) startRoutine(SpawnParachute());
}

void PlayerController::animate() {
    eng::ClipPlayer* arms = armClips();
    if (!grounded) {
        if (arms) arms->crossFade(kIdleAnimation);
        if (cameraAnimations) cameraAnimations->CameraIdleAnim();
        running = false;
        run = false;
        return;
    }
    if (arms) {
        // `running` is still last frame's value here. The walk clip needs more than 2 m/s, so
        // crouched movement keeps the idle clip; at 4 m/s it plays at 4 / 5 = 0.8 speed.
        if (velMagnitude > static_cast<float>(crouchSpeed) && !running && !engine().input().button(kAim)) {
            arms->crossFade(kWalkAnimation);
            arms->setSpeed(kWalkAnimation, velMagnitude / adjustAnimSpeed);
        } else {
            arms->crossFade(kIdleAnimation);
        }
    }
    // Needs real speed as well as the request, so sprinting against a wall does not show the run
    // animation.
    running = run && velMagnitude > static_cast<float>(walkSpeed);
    if (cameraAnimations) {
        if (running) cameraAnimations->CameraRunAnim();
        else cameraAnimations->CameraIdleAnim();
    }
    // Reached only on the ground, because the airborne branch returns early; this is what allows
    // the next upward wall jump.
    jumpUp = 0;
}

void PlayerController::stanceButtons() {
    eng::Input& input = engine().input();
    // Rising is checked for headroom and lowering is not. A blocked rise leaves the stance as it
    // was.
    if (input.buttonDown(kCrouch)) {
        CheckDistance();
        if (state == 2) {
            if (distanceToObstacle > kCrouchRoom) state = 1;
        } else if (state == 1) {
            if (distanceToObstacle > kStandRoom) state = 0;
        } else {
            state = 1;
        }
    }
    if (input.buttonDown(kGoProne)) {
        CheckDistance();
        if (state != 2) state = 2;
        else if (distanceToObstacle > kStandRoom) state = 0;
        // Lasts until the next grounded step restores `baseGravity`.
        if (!grounded) gravity = proneGravity;
    }
}

void PlayerController::shapeAndEyeHeight(float dt) {
    const float k = dt * crouchProneSpeed;
    float c = cameraGO ? cameraGO->transform().localPosition().y : 0.f;
    // Each shape keeps the capsule's bottom 1 m below the origin: 0 − 1, −0.3 − 0.7 and −0.5 −
    // 0.5. Changing a height without its centre would lift the feet or sink them into the ground.
    switch (state) {
        case 0:
            setShape(2, {0, 0, 0});
            // Snapping exactly onto the standing height is what the vault's detection waits for.
            if (c > normalHeight) c = normalHeight;
            else if (c < normalHeight) c += k;
            break;
        case 2:
            setShape(1, {0, -0.5f, 0});
            if (c < proneHeight) c = proneHeight;
            else if (c > proneHeight) c -= k;
            break;
        case 1:
            setShape(1.4f, {0, -0.3f, 0});
            // Both tests can act in one frame, which stops the eye from jittering: with a step of
            // 0.08, −0.95 drops to −1.03 and returns to −0.95. It therefore rests up to one step
            // above the crouch height.
            if (c != crouchHeight) {
                if (c > crouchHeight) c -= k;
                if (c < crouchHeight) c += k;
            }
            break;
        default: return;
    }
    if (!cameraGO) return;
    eng::Transform& holder = cameraGO->transform();
    eng::Vec3 p = holder.localPosition();
    p.y = c;
    holder.setLocalPosition(p);
}

// Only a change rebuilds the capsule.
void PlayerController::setShape(float height, eng::Vec3 center) {
    eng::CharacterMover& mover = *controller;
    if (mover.height() != height) mover.setHeight(height);
    if (mover.center() != center) mover.setCenter(center);
}

eng::ClipPlayer* PlayerController::armClips() const {
    eng::SceneObject* arms = walkRunAnim.get();
    return arms ? arms->getComponent<eng::ClipPlayer>() : nullptr;
}

// Each name is a separate string, so renaming a member does not change the name it has in the
// table.
void PlayerController::fields(eng::FieldTable& t) {
    t.field<&PlayerController::proneSpeed>("proneSpeed");
    t.field<&PlayerController::crouchSpeed>("crouchSpeed");
    t.field<&PlayerController::walkSpeed>("walkSpeed");
    t.field<&PlayerController::runSpeed>("runSpeed");
    t.field<&PlayerController::jumpSpeed>("jumpSpeed");
    t.field<&PlayerController::gravity>("gravity");
    t.field<&PlayerController::baseGravity>("baseGravity");
    t.field<&PlayerController::proneGravity>("proneGravity");
    t.field<&PlayerController::normalFDTreshold>("normalFDTreshold");
    t.field<&PlayerController::proneFDTreshold>("proneFDTreshold");
    t.field<&PlayerController::fallingDamageThreshold>("fallingDamageThreshold");
    t.field<&PlayerController::fallDamageMultiplier>("fallDamageMultiplier");
    t.field<&PlayerController::slideSpeed>("slideSpeed");
    t.field<&PlayerController::antiBumpFactor>("antiBumpFactor");
    t.field<&PlayerController::antiBunnyHopFactor>("antiBunnyHopFactor");
    t.field<&PlayerController::airControl>("airControl");
    t.field<&PlayerController::run>("run");
    t.field<&PlayerController::canRun>("canRun");
    t.field<&PlayerController::running>("running");
    t.field<&PlayerController::cameraGO>("cameraGO");
    t.field<&PlayerController::cameraGOw>("cameraGOw");
    t.field<&PlayerController::moveDirection>("moveDirection");
    t.field<&PlayerController::grounded>("grounded");
    t.field<&PlayerController::speed>("speed");
    t.field<&PlayerController::fallDistance>("fallDistance");
    t.field<&PlayerController::falling>("falling");
    t.field<&PlayerController::slideLimit>("slideLimit");
    t.field<&PlayerController::rayDistance>("rayDistance");
    t.field<&PlayerController::contactPoint>("contactPoint");
    t.field<&PlayerController::limitDiagonalSpeed>("limitDiagonalSpeed");
    t.field<&PlayerController::jumpTimer>("jumpTimer");
    t.field<&PlayerController::normalHeight>("normalHeight");
    t.field<&PlayerController::crouchHeight>("crouchHeight");
    t.field<&PlayerController::proneHeight>("proneHeight");
    t.field<&PlayerController::state>("state");
    t.field<&PlayerController::adjustAnimSpeed>("adjustAnimSpeed");
    t.field<&PlayerController::onLadder>("onLadder");
    t.field<&PlayerController::ladderJumpSpeed>("ladderJumpSpeed");
    t.field<&PlayerController::useladder>("useladder");
    t.field<&PlayerController::ladderState>("ladderState");
    t.field<&PlayerController::currentPosition>("currentPosition");
    t.field<&PlayerController::lastPosition>("lastPosition");
    t.field<&PlayerController::highestPoint>("highestPoint");
    t.field<&PlayerController::cameraAnimations>("cameraAnimations");
    t.field<&PlayerController::controllerHealth>("controllerHealth");
    t.field<&PlayerController::walkRunAnim>("walkRunAnim");
    t.field<&PlayerController::controller>("controller");
    t.field<&PlayerController::crouchProneSpeed>("crouchProneSpeed");
    t.field<&PlayerController::distanceToObstacle>("distanceToObstacle");
    t.field<&PlayerController::jumpUp>("jumpUp");
    t.field<&PlayerController::sliding>("sliding");
    t.field<&PlayerController::velMagnitude>("velMagnitude");
    t.field<&PlayerController::canVault>("canVault");
    t.field<&PlayerController::jumpUpSound>("jumpUpSound");
    t.field<&PlayerController::jumpBackSound>("jumpBackSound");
    t.field<&PlayerController::parachute>("parachute");
    t.field<&PlayerController::parachuteTemplate>("parachuteTemplate");
    t.field<&PlayerController::parachuteBone>("parachuteBone");
    t.field<&PlayerController::tempParachute>("tempParachute");
    t.field<&PlayerController::parachuteTimer>("parachuteTimer");
    t.field<&PlayerController::PlayerWep>("PlayerWep");
}
