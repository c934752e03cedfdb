/*
 * Latches the player onto ladders and moves it along them. The trigger callbacks set and clear the
 * latched ladder and tell the motor through OnLadder and OffLadder; the motor in turn asks for
 * each climbing frame by message. LadderUpdate computes the move from the stored axis and the
 * input, and keeps it in ladderMovement, which is handed back to the motor on leaving. A jump ends
 * the latch by another path, through JumpOffLadder.
 */
#include "player/ladder_use.h"

#include <cmath>

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/ladder_climb.h"
#include "player/ladder_entity.h"
#include "player/player_controller.h"

namespace {
const eng::Name kLadderTag{"Ladder"}, kMainCameraTag{"MainCamera"};
const eng::Name kJump{"Jump"}, kVertical{"Vertical"}, kHorizontal{"Horizontal"};
// Facing the ladder's way within this many degrees, "Jump" jumps off.
constexpr float kJumpOffFacing = 90;
// The firearm has put the weapon away: back onto a ladder. Otherwise a touch from the air is softer.
constexpr int kWeaponAway = 3;
constexpr float kTouchVolume = 1, kAirTouchVolume = 0.3f;
}  // namespace

void LadderUse::onFirstFrame() {
    // The camera may be absent: forward input then climbs up wherever the player looks.
    mainCamera = engine().findWithTag(kMainCameraTag);
    controller = getComponent<eng::CharacterMover>();
    codcontroller = getComponent<PlayerController>();
}

void LadderUse::onTriggerEnter(eng::Collider& other) {
    if (engine().input().button(kJump)) return;
    if (!other.object().hasTag(kLadderTag) || !codcontroller) return;
    const PlayerController& motor = *codcontroller;
    // The motor's state is read before LatchLadder calls OnLadder, so the sound reflects how the
    // player arrived. A touch on the ground in state 0 makes no sound.
    if (motor.ladderState == kWeaponAway) PlayClimbSounds(OnLaddersImpact, transform().position(), kTouchVolume);
    else if (!motor.grounded && motor.ladderState == 0)
        PlayClimbSounds(OnLaddersImpact, transform().position(), kAirTouchVolume);
    LatchLadder(other.object());
}

void LadderUse::onTriggerExit(eng::Collider& other) {
    if (other.object().hasTag(kLadderTag)) UnlatchLadder();
}

void LadderUse::LatchLadder(eng::SceneObject& ladder) {
    LadderEntity* entity = ladder.getComponent<LadderEntity>();
    if (!entity) return;
    currentLadder = entity;
    // A copy taken at latching; the climb uses it without asking the ladder again.
    climbDirection = entity->ClimbDirection();
    if (codcontroller) codcontroller->OnLadder();
}

void LadderUse::UnlatchLadder() {
    currentLadder.reset();
    // Hands over the last move as input units, before climb speed and frame time are applied.
    if (codcontroller) codcontroller->OffLadder(ladderMovement);
}

void LadderUse::LadderUpdate() {
    const eng::Input& input = engine().input();
    if (input.button(kJump) && currentLadder) {
        // The test ignores which side the ladder is on: a player yaw of 40 against a ladder yaw of
        // 100 differs by 60, within 90, so the jump happens.
        const float facing =
            eng::angleDifference(transform().eulerAngles().y, currentLadder->transform().eulerAngles().y);
        if (std::fabs(facing) <= kJumpOffFacing) JumpUnlatchLadder();
    }
    const float v = input.axis(kVertical);
    const float h = input.axis(kHorizontal);
    // Looking down steeply turns forward input into climbing down.
    const bool lookingDown = mainCamera && mainCamera->transform().forward().y <= climbDownThreshold;
    // The stored axis is as long as the ladder is high, so it is normalized to keep tall ladders
    // from climbing faster. A 4 m ladder gives (0, 1, 0); with full forward input while looking
    // down, the climb is (0, -1, 0).
    const eng::Vec3 climb = climbDirection.normalized() * v * (lookingDown ? -1.f : 1.f);
    lateralMove = transform().toWorldDirection({h, 0, v});
    ladderMovement = climb + lateralMove;
    // Speed and time enter here and not in ladderMovement. At speed 6 and a 0.02 s frame, full
    // forward input moves 0.12 m along the ladder and 0.12 m ahead.
    if (controller) controller->move(ladderMovement * climbSpeed * engine().time().deltaTime);
}

void LadderUse::JumpUnlatchLadder() {
    PlayClimbSounds(jumpfromLadders, transform().position(), 1);
    if (codcontroller) {
        // JumpOffLadder comes first so that the motor frame run right after it already starts from
        // the jump.
        codcontroller->JumpOffLadder();
        codcontroller->onFrame();
    }
    // With the handle empty, a jump key that stays down cannot jump off again until another ladder
    // is latched.
    currentLadder.reset();
}

eng::SoundEmitter* LadderUse::PlayClimbSounds(const eng::SoundClipRef& clip, eng::Vec3 position, float volume) {
    return eng::playClipAt(engine(), clip, position, volume);
}

void LadderUse::answers(eng::AnswerTable& t) { t.on<&LadderUse::LadderUpdate>(msg::LadderUpdate); }

void LadderUse::fields(eng::FieldTable& t) {
    t.field<&LadderUse::climbSpeed>("climbSpeed");
    t.field<&LadderUse::climbDownThreshold>("climbDownThreshold");
    t.field<&LadderUse::climbDirection>("climbDirection");
    t.field<&LadderUse::lateralMove>("lateralMove");
    t.field<&LadderUse::ladderMovement>("ladderMovement");
    t.field<&LadderUse::currentLadder>("currentLadder");
    t.field<&LadderUse::mainCamera>("mainCamera");
    t.field<&LadderUse::controller>("controller");
    t.field<&LadderUse::codcontroller>("codcontroller");
    t.field<&LadderUse::jumpfromLadders>("jumpfromLadders");
    t.field<&LadderUse::OnLaddersImpact>("OnLaddersImpact");
}
