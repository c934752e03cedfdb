/*
 * Picks the sway rates and amplitudes from the player's stance, advances two sine phases while
 * there is input, turns the sines into a target local position and eases the camera toward it. The
 * stance has to be settled first, because the phase step uses its rates. Step sounds hang on the
 * wrap of the vertical phase, so they keep time with the sway without a timer of their own.
 */
#include "player/camera_bob_ladders_prone.h"

#include <cmath>

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/player_controller.h"

namespace {
const eng::Name kHorizontal{"Horizontal"}, kVertical{"Vertical"};
constexpr float kTwoPi = 2 * eng::kPi;
constexpr int kProne = 2;
constexpr int kWeaponAway = 3;
// Slower than these the ladder sway and the crawling sound stop.
constexpr float kLadderSwaySpeed = 0.3f, kCrawlSoundSpeed = 0.5f;
constexpr float kStepVolume = 0.6f;
constexpr float kFollowRate = 5;
}  // namespace

void CameraBobLaddersProne::onFrame() {
    if (!codcontroller || !controller) return;
    const PlayerController& motor = *codcontroller;
    const float dt = engine().time().deltaTime;
    eng::Transform& camera = transform();
    const bool prone = motor.state == kProne;

    // Prone wins over the ladder. Two cases match no branch, airborne off a ladder and grounded on
    // one while not prone, and both keep the sway set before.
    if (prone) {
        setSway(5, 0.05f, 0.12f);
    } else if (motor.onLadder && !motor.grounded) {
        setSway(4.5f, 0.07f, 0.15f);
    } else if (!motor.onLadder && motor.grounded) {
        setSway(0, 0, 0);
        camera.setLocalPosition(eng::Vec3::zero());
    }
    // Derived again every frame, so a value stored in `bobbingSpeedY` from outside does not last.
    bobbingSpeedY = 2 * bobbingSpeed;

    const eng::Input& input = engine().input();
    const float v = input.axis(kVertical);
    const float h = input.axis(kHorizontal);
    if (v != 0 || h != 0) {
        advancePhases(motor, dt);
    } else {
        // The sine values keep their last value.
        timer = 0;
        timerY = 0;
    }
    // The first frame of new input samples sin(0) = 0 and leaves here, so movement starts one
    // frame later.
    if (waveslice == 0) return;

    // Diagonal input of 1 and 1 sums to 2 and is cut to 1, while a half push on one axis gives
    // half the sway.
    totalAxes = eng::clamp(std::fabs(v) + std::fabs(h), 0.f, 1.f);
    const float x = waveslice * bobbingAmount * totalAxes;
    const float y = wavesliceY * bobbingAmountY * totalAxes;
    if (controller->velocity().length() > kLadderSwaySpeed && !motor.grounded && motor.onLadder) {
        targetPos = {x, y, y * 0.25f};
    } else if (prone && !motor.onLadder) {
        if (v != 0) targetPos = {x, y * 0.5f, y};
        // Crawling sideways keeps the camera's depth.
        if (h != 0) targetPos = {x, y * 0.5f, camera.localPosition().z};
    } else {
        return;
    }
    // Covers a share of the remaining distance: at 0.02 s per frame that is 0.02 × 5, a tenth.
    camera.setLocalPosition(eng::lerp(camera.localPosition(), targetPos, dt * kFollowRate));
}

void CameraBobLaddersProne::setSway(float speed, float amount, float amountY) {
    bobbingSpeed = speed;
    bobbingAmount = amount;
    bobbingAmountY = amountY;
}

// Samples the sines before moving the phases on. Prone, the vertical phase runs at 10 radians per
// second, so a step falls about every 0.63 s; on a ladder it runs at 9, about every 0.70 s.
void CameraBobLaddersProne::advancePhases(const PlayerController& motor, float dt) {
    waveslice = std::sin(timer);
    wavesliceY = std::sin(timerY);
    timer += bobbingSpeed * dt;
    timerY += bobbingSpeedY * dt;
    if (timer > kTwoPi) timer -= kTwoPi;
    if (timerY > kTwoPi) {
        // Subtracting the full turn instead of resetting to 0 keeps the overshoot, so the rhythm
        // does not drift with the frame rate.
        timerY -= kTwoPi;
        stepSounds(motor);
    }
}

void CameraBobLaddersProne::stepSounds(const PlayerController& motor) {
    if (motor.ladderState == kWeaponAway) playOneOf(climbSounds);
    if (motor.state == kProne && motor.grounded && motor.velMagnitude > kCrawlSoundSpeed) playOneOf(proneSounds);
}

void CameraBobLaddersProne::playOneOf(const std::vector<eng::SoundClipRef>& clips) {
    // An empty list has no valid index to draw.
    if (clips.empty()) return;
    const auto pick = static_cast<std::size_t>(engine().random().range(0, static_cast<int>(clips.size())));
    PlayClimbSounds(clips[pick], transform().position(), kStepVolume);
}

eng::SoundEmitter* CameraBobLaddersProne::PlayClimbSounds(const eng::SoundClipRef& clip, eng::Vec3 position,
                                                          float volume) {
    return eng::playClipAt(engine(), clip, position, volume);
}

void CameraBobLaddersProne::fields(eng::FieldTable& t) {
    t.field<&CameraBobLaddersProne::timer>("timer");
    t.field<&CameraBobLaddersProne::timerY>("timerY");
    t.field<&CameraBobLaddersProne::bobbingSpeed>("bobbingSpeed");
    t.field<&CameraBobLaddersProne::bobbingSpeedY>("bobbingSpeedY");
    t.field<&CameraBobLaddersProne::bobbingAmount>("bobbingAmount");
    t.field<&CameraBobLaddersProne::bobbingAmountY>("bobbingAmountY");
    t.field<&CameraBobLaddersProne::codcontroller>("codcontroller");
    t.field<&CameraBobLaddersProne::controller>("controller");
    t.field<&CameraBobLaddersProne::climbSounds>("climbSounds");
    t.field<&CameraBobLaddersProne::proneSounds>("proneSounds");
    t.field<&CameraBobLaddersProne::waveslice>("waveslice");
    t.field<&CameraBobLaddersProne::wavesliceY>("wavesliceY");
    t.field<&CameraBobLaddersProne::totalAxes>("totalAxes");
    t.field<&CameraBobLaddersProne::targetPos>("targetPos");
}
