// The first-person player motor: walking, running, aiming walk, crouching
// and going prone with the eye height gliding to each stance, jumping (higher
// on an upward swipe), sliding down too-steep slopes, air control, landing
// notes to the player health, the ladder hand-over and the arm and camera
// animations that go with the pace.
//
// Every frame it works out `moveDirection`; after every frame it moves the
// character mover by it and refreshes `grounded` from what the move touched.
// The stance `state` (0 standing, 1 crouching, 2 prone) and the flags below
// are read by the look, the firearm and the other player behaviours.
//
// Ladders: while `onLadder` is set the ladder component moves the player (the
// motor asks for it by "LadderUpdate", player/ladder_climb.h) and the motor
// only keeps its fall bookkeeping reset. `ladderState` is the
// handshake with the firearm: 1 just latched (set here), 3 weapon put away
// (set by the firearm), 2 back on the ground (set here), 0 again (firearm).
//
// Parachute: after more than `parachuteTimer` (1 s) in the air, Space opens
// one, unless there is ground within 15 m below. While it is open the motor
// applies no gravity and glides: forward at 4 m/s plus 8 × "Vertical",
// sinking at 10 m/s or faster. Any landing releases it (not only a heavy
// one: a short last fall, say onto a roof, would leave it open for good).
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/media/animation.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng
class AnimationsCamera;
class HealthControllerPlayer;
class PauseMenu;
class PlayerHands;

class PlayerController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, in the designer's order ----------------------
    // Ground speeds, m/s.
    int proneSpeed = 1, crouchSpeed = 2, walkSpeed = 4, runSpeed = 7;
    float jumpSpeed = 6;
    // Current downward acceleration: `baseGravity` once grounded,
    // `proneGravity` after going prone in the air.
    float gravity = 20;
    float baseGravity = 24;
    float proneGravity = 15;
    // Fall heights above which a landing is heavy, standing / prone.
    float normalFDTreshold = 10, proneFDTreshold = 5;
    // The threshold of the last landing.
    float fallingDamageThreshold = 0;
    float fallDamageMultiplier = 5;
    float slideSpeed = 12;
    // Downward push while grounded, keeps the mover on slopes and steps.
    float antiBumpFactor = 0.75f;
    // Grounded frames the jump button must be released between jumps.
    int antiBunnyHopFactor = 1;
    bool airControl = false;
    // Sprint requested, allowed, and the run animation on.
    bool run = false;
    bool canRun = true;
    bool running = false;
    // The camera holder, the object tagged "MouseControl" (found on the first frame).
    eng::Handle<eng::SceneObject> cameraGO;
    eng::Handle<eng::SceneObject> cameraGOw;
    // Velocity to apply this frame, m/s.
    eng::Vec3 moveDirection;
    // The last move touched ground below.
    bool grounded = false;
    eng::Transform* myTransform = nullptr;
    float speed = 0;
    // The slope probe of the last grounded frame that hit.
    eng::RayHit hit;
    // Height of the last fall, and airborne since the last landing.
    float fallDistance = 0;
    bool falling = false;
    // Slope angle above which the player slides (mover limit − 0.2 from the first frame).
    float slideLimit = 45;
    // Length of the slope probe.
    float rayDistance = 0;
    eng::Vec3 contactPoint;
    // Diagonal input is scaled by 0.7071.
    bool limitDiagonalSpeed = true;
    // Grounded frames since the jump button was last held.
    int jumpTimer = 0;
    // Local height of the camera holder per stance, m.
    float normalHeight = -0.2f, crouchHeight = -1.0f, proneHeight = -1.6f;
    int state = 0;
    // Divides the mover's speed into the walk clip's speed.
    float adjustAnimSpeed = 5;
    bool onLadder = false;
    float ladderJumpSpeed = 5;
    // The ladder component on the player (the one answering "LadderUpdate"), found on the first frame.
    eng::Handle<eng::Component> useladder;
    int ladderState = 0;
    // This and the previous airborne frame's position.
    eng::Vec3 currentPosition, lastPosition;
    // Highest y of the current airborne phase.
    float highestPoint = 0;
    eng::Handle<AnimationsCamera> cameraAnimations;
    eng::Handle<HealthControllerPlayer> controllerHealth;
    // Carries the clip player with "WalkAnimation" and "IdleAnimation".
    eng::Handle<eng::SceneObject> walkRunAnim;
    eng::Handle<eng::CharacterMover> controller;
    // Eye height change rate, m/s.
    float crouchProneSpeed = 4;
    // Headroom measured by CheckDistance.
    float distanceToObstacle = 0;
    // Upward wall jumps since the last ground contact.
    int jumpUp = 0;
    // Standing on a too-steep slope.
    bool sliding = false;
    // Speed of the character mover, m/s.
    float velMagnitude = 0;
    bool canVault = true;
    eng::SoundClipRef jumpUpSound, jumpBackSound;
    // Parachute: one is open; its template, the bone it hangs from, the
    // spawned one, and the free-fall seconds needed before opening.
    bool parachute = false;
    eng::Template parachuteTemplate;
    eng::Handle<eng::SceneObject> parachuteBone;
    eng::Handle<eng::SceneObject> tempParachute;
    float parachuteTimer = 1;
    eng::Handle<PlayerHands> PlayerWep;  // the inventory
    eng::Handle<PauseMenu> Menu;

    // --- Operations ------------------------------------------------------------
    // The ladder latches: moving stops, and the handshake starts at 1.
    void OnLadder();
    // The ladder lets go; pushing forward steps off the top at 5 m/s.
    void OffLadder(eng::Vec3 movement);
    // A jump off the ladder along the view, slightly upward.
    void JumpOffLadder();
    // Off an unmarked wall (never on a ladder): with W held a single upward
    // boost until the ground is touched again, else a push back and up.
    void JumpFromWall();
    // Headroom above the feet into `distanceToObstacle`: a sphere of the
    // mover's radius cast up at most 10 m from the capsule's bottom; 3 when
    // nothing is there.
    void CheckDistance();
    // A heavy landing: the landing note to the player health, and an open
    // parachute released. No hit points are taken.
    void ApplyFallingDamage(float fallDistance);
    // Releases an open parachute: off the bone, "parachuteDestroy" to it and
    // its descendants.
    void DetachParachute();
    // Opens the parachute on its bone, with the health's camera shake and,
    // 0.2 s later, its landing note; nothing with ground within 15 m below.
    eng::Routine SpawnParachute();
    void PlayJumpSounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume);

    // --- Hooks -------------------------------------------------------------------
    void onFirstFrame() override;
    // Works out `moveDirection`; the ladder calls it once more after a jump-off.
    void onFrame() override;
    // Moves the mover and refreshes `grounded`; on a ladder, hands the move
    // to the ladder component and holds still itself.
    void onAfterFrame() override;

private:
    // Slope, sprint, landing, then sliding or walking and jumping; `v` may be forced forward.
    void groundedStep(float h, float v, float diagonal);
    void land();
    void walkOrJump(float h, float v, float diagonal);
    void airborneStep(float h, float v);
    // Free-fall timer and the Space key.
    void parachuteOpening(float dt);
    void animate();
    void stanceButtons();
    // Mover shape and the eye height gliding toward the stance's.
    void shapeAndEyeHeight(float dt);
    void setShape(float height, eng::Vec3 center);
    eng::ClipPlayer* armClips() const;
};
