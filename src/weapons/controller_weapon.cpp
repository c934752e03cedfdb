#include "weapons/controller_weapon.h"

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/field_table.h"
#include "player/player_controller.h"
#include "weapons/pivot_ease.h"
#include "weapons/script_weapon.h"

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

void ControllerWeapon::onFirstFrame() {
    eng::ClipPlayer* player = clips();
    if (!player) return;
    for (eng::Name clip : {sway, idle})
        if (eng::ClipState* s = player->findState(clip)) s->wrap = eng::Wrap::Loop;
}

void ControllerWeapon::onFrame() {
    if (!codcontroller) return;
    const Notice notice = pose(*codcontroller, engine().time().deltaTime);
    if (notice == Notice::None || !weaponScript) return;
    if (notice == Notice::Running) weaponScript->Running();
    else weaponScript->StopRunning();
}

ControllerWeapon::Notice ControllerWeapon::pose(const PlayerController& motor, float dt) {
    runStatus = motor.running;
    if (runStatus) {
        pivot_ease::rotation(transform(), rotateTo, movementSpeed * dt);
        pivot_ease::position(transform(), moveTo, movementSpeed * dt);
        if (eng::ClipPlayer* player = clips()) {
            player->setSpeed(sway, animSpeed);
            player->crossFade(sway);
        }
        callOnce = false;
        return Notice::Running;
    }
    if (motor.state == kProne && withWeapon && motor.velMagnitude > kCrawlSpeed && motor.grounded) {
        const eng::Input& input = engine().input();
        if (input.axis(kVertical) != 0 || input.axis(kHorizontal) != 0) {
            pivot_ease::rotation(transform(), kCrawlEuler, kCrawlTurnRate * dt);
            pivot_ease::position(transform(), kCrawlPosition, kCrawlMoveRate * dt);
            callOnce = false;
            return Notice::Running;
        }
        easeToRest(dt);
        callOnce = true;
        return Notice::StopRunning;
    }
    easeToRest(dt);
    if (callOnce) return Notice::None;
    callOnce = true;
    return Notice::StopRunning;
}

void ControllerWeapon::easeToRest(float dt) {
    pivot_ease::rotation(transform(), {}, 2 * movementSpeed * dt);
    pivot_ease::position(transform(), {}, 2 * movementSpeed * dt);
    if (eng::ClipPlayer* player = clips()) player->crossFade(idle, kIdleFade);
}

eng::ClipPlayer* ControllerWeapon::clips() const { return anim ? anim->getComponent<eng::ClipPlayer>() : nullptr; }

void ControllerWeapon::fields(eng::FieldTable& t) {
    t.field<&ControllerWeapon::moveTo>("moveTo");
    t.field<&ControllerWeapon::rotateTo>("rotateTo");
    t.field<&ControllerWeapon::movementSpeed>("movementSpeed");
    t.field<&ControllerWeapon::sway>("sway");
    t.field<&ControllerWeapon::idle>("idle");
    t.field<&ControllerWeapon::anim>("anim");
    t.field<&ControllerWeapon::animSpeed>("animSpeed");
    t.field<&ControllerWeapon::codcontroller>("codcontroller");
    t.field<&ControllerWeapon::weaponScript>("weaponScript");
    t.field<&ControllerWeapon::runStatus>("runStatus");
    t.field<&ControllerWeapon::callOnce>("callOnce");
    t.field<&ControllerWeapon::withWeapon>("withWeapon");
}
