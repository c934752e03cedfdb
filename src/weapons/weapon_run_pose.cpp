/*
 * Chooses a held item's pose from the player's movement and eases the pivot and clips toward it.
 * `pose` does the work for a frame and returns a notice for the caller; `callOnce` carries over
 * between frames whether the stop notice is already out. Positions and angles are local to the
 * pivot, with zero as rest.
 */
#include "weapons/weapon_run_pose.h"

#include "engine/media/animation.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/player_controller.h"
#include "weapons/pivot_ease.h"

namespace {
const eng::Name kHorizontal{"Horizontal"}, kVertical{"Vertical"};
constexpr int kProne = 2;
// Faster than this the prone player is moving.
constexpr float kCrawlSpeed = 0.1f;
constexpr eng::Vec3 kCrawlEuler{7, -85, -40};
constexpr eng::Vec3 kCrawlPosition{0.5f, -0.12f, -0.15f};
constexpr float kCrawlTurnRate = 3, kCrawlMoveRate = 2;
constexpr float kIdleFade = 0.3f;
}  // namespace

void WeaponRunPose::fields(eng::FieldTable& t) {
    t.field<&WeaponRunPose::moveTo>("moveTo");
    t.field<&WeaponRunPose::rotateTo>("rotateTo");
    t.field<&WeaponRunPose::movementSpeed>("movementSpeed");
    t.field<&WeaponRunPose::sway>("sway");
    t.field<&WeaponRunPose::idle>("idle");
    t.field<&WeaponRunPose::anim>("anim");
    t.field<&WeaponRunPose::animSpeed>("animSpeed");
    t.field<&WeaponRunPose::codcontroller>("codcontroller");
    t.field<&WeaponRunPose::runStatus>("runStatus");
    t.field<&WeaponRunPose::callOnce>("callOnce");
    t.field<&WeaponRunPose::withWeapon>("withWeapon");
}

void WeaponRunPose::onFirstFrame() {
    eng::ClipPlayer* player = clips();
    if (!player) return;
    // A name without a matching clip is skipped, so a partly set up item still works.
    for (eng::Name clip : {sway, idle})
        if (eng::ClipState* s = player->findState(clip)) s->wrap = eng::Wrap::Loop;
}

// Running is tested first and wins over crawling; whatever fits neither eases to rest.
WeaponRunPose::Notice WeaponRunPose::pose(const PlayerController& motor, float dt) {
    runStatus = motor.running;
    if (runStatus) {
        pivot_ease::rotation(transform(), rotateTo, movementSpeed * dt);
        pivot_ease::position(transform(), moveTo, movementSpeed * dt);
        if (eng::ClipPlayer* player = clips()) {
            player->setSpeed(sway, animSpeed);
            player->crossFade(sway);
        }
        // Rearms the stop notice, so the next frame at rest reports the stop.
        callOnce = false;
        return Notice::Running;
    }
    if (motor.state == kProne && withWeapon && motor.velMagnitude > kCrawlSpeed && motor.grounded) {
        const eng::Input& input = engine().input();
        // Speed alone does not make a crawl: a prone player who still slides without input goes to
        // rest.
        if (input.axis(kVertical) != 0 || input.axis(kHorizontal) != 0) {
            pivot_ease::rotation(transform(), kCrawlEuler, kCrawlTurnRate * dt);
            pivot_ease::position(transform(), kCrawlPosition, kCrawlMoveRate * dt);
            callOnce = false;
            return Notice::Running;
        }
        easeToRest(dt);
        // Keeps the ordinary rest branch from sending one more stop notice after this one.
        callOnce = true;
        return Notice::StopRunning;
    }
    easeToRest(dt);
    // The easing above still runs on each such frame; just the notice is held back.
    if (callOnce) return Notice::None;
    callOnce = true;
    return Notice::StopRunning;
}

void WeaponRunPose::easeToRest(float dt) {
    // The empty vector is zero rotation. With `movementSpeed` 4 and a 0.02 s frame the rate is
    // 0.16, against 0.08 toward the run pose.
    pivot_ease::rotation(transform(), {}, 2 * movementSpeed * dt);
    pivot_ease::position(transform(), {}, 2 * movementSpeed * dt);
    if (eng::ClipPlayer* player = clips()) player->crossFade(idle, kIdleFade);
}

eng::ClipPlayer* WeaponRunPose::clips() const { return anim ? anim->getComponent<eng::ClipPlayer>() : nullptr; }

void ControllerGadget::onFrame() {
    // The notice is dropped, as the gadget has no firearm to tell.
    if (codcontroller) pose(*codcontroller, engine().time().deltaTime);
}
