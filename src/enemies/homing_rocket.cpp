/*
 * Flies a launched rocket and steers it at a locked target or a decoy. `SetUp` stores the speed at
 * once but sets `seeking_` only after its wait, so the first half second is straight flight. Each
 * frame `onFrame` lets `home` turn the rocket first, then casts a ray along the new heading and
 * moves only if nothing was met.
 */
#include "enemies/homing_rocket.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

namespace {
constexpr float kWarnDistance = 80, kSeekDelay = 0.5f;
constexpr std::int32_t kRocketDamage = 5000;
constexpr const char* kLocked = "JetLock";
constexpr const char* kDecoy = "AntiRocket";
}  // namespace

void HomingRocket::answers(eng::AnswerTable& t) { t.on<&HomingRocket::SetUp>(msg::ShotSetUp<RocketSetUp>); }

// The countdown runs from creation, so the wait in `SetUp` counts towards it.
void HomingRocket::onCreate() { engine().destroy(object(), lifeTime); }

eng::Routine HomingRocket::SetUp(RocketSetUp setUp) {
    damage = setUp.damage;
    speed = setUp.speed;
    co_await eng::seconds(kSeekDelay);
    target = engine().findObject(kLocked);
    warned_ = false;
    seeking_ = true;
}

void HomingRocket::onFrame() {
    const float dt = engine().time().deltaTime;
    if (seeking_) home(dt);

    eng::Transform& rocket = transform();
    const eng::Vec3 from = rocket.position();
    const float stretch = speed * dt;
    eng::RayHit hit;
    // The ray is as long as this frame's move, so a fast rocket can't skip a thin collider: at
    // speed 100 and 0.02 s it covers 2 units. Before `SetUp` the speed is 0 and no ray is cast.
    if (stretch > 0 && engine().part<eng::Physics>().raycast(from, rocket.forward(), stretch, hit, layerMask)) {
        hit.object().send(msg::ApplyDamage, kRocketDamage, eng::Reach::Upward);
        engine().destroy(object());
        return;
    }
    rocket.setPosition(from + rocket.forward() * stretch);
}

void HomingRocket::home(float dt) {
    const eng::SceneObject* current = target.get();
    // A rocket already after a decoy keeps it, even if another appears. A target that is gone also
    // leads here, so a decoy can replace it.
    if (!current || current->name() != kDecoy)
        if (eng::SceneObject* decoy = engine().findObject(kDecoy); decoy && decoy != current) {
            target = decoy;
            // A new target must get its own "ChangeTarget".
            warned_ = false;
        }
    eng::SceneObject* goal = target.get();
    if (!goal) return;
    eng::Transform& rocket = transform();
    const eng::Vec3 to = goal->transform().position() - rocket.position();
    // The turn is limited per frame: 90 degrees per second over 0.02 s gives at most 1.8 degrees.
    rocket.setRotation(eng::rotateTowards(rocket.rotation(), eng::Quat::lookRotation(to), turnSpeed * dt));
    if (!warned_ && to.length() <= kWarnDistance) {
        warned_ = true;
        goal->send(msg::ChangeTarget, {}, eng::Reach::Upward);
    }
}

void HomingRocket::fields(eng::FieldTable& t) {
    t.field<&HomingRocket::damage>("damage").atLeast(0).unit("hit points");
    t.field<&HomingRocket::speed>("speed");
    t.field<&HomingRocket::turnSpeed>("turnSpeed");
    t.field<&HomingRocket::lifeTime>("lifeTime").atLeast(0).unit("s");
    t.field<&HomingRocket::layerMask>("layerMask");
    t.field<&HomingRocket::target>("target");
}
