/*
 * Moves a thrown charge from launch to rest through three states that onFrame tells apart: flying,
 * stuck to an anchor, and resting. The first frame turns the forward axis into a velocity, then
 * each flying frame advances the position by ray and hands any hit to land(). That call picks the
 * final state by setting either resting_ or hasHit, and starts a short routine that lays the model
 * on the surface.
 */
#include "weapons/c4_raycast_new.h"

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "weapons/ray_flight.h"

namespace {
constexpr float kHitVolume = 0.3f;
constexpr float kStickLift = 0.04f;
constexpr float kSettleRate = 100;
}  // namespace

void c4RaycastNew::onFirstFrame() {
    // Both positions start at the launch point, so the first path is measured from there. Whatever
    // velocity and direction held before is replaced, so speed and the object's rotation must be
    // set before this runs.
    newPos = oldPos = transform().position();
    velocity = transform().forward() * speed;
    direction = transform().forward();
}

void c4RaycastNew::onFrame() {
    if (resting_) return;
    if (!hasHit) {
        fly();
        return;
    }
    // hasHit stays true when the anchor is gone, so the charge does not start flying again.
    if (!follow) return;
    const eng::Transform& anchor = follow->transform();
    transform().setPositionAndRotation(anchor.position(), anchor.rotation());
}

void c4RaycastNew::fly() {
    eng::Engine& e = engine();
    // Copied before the advance, which is handed oldPos, so that the path below spans this frame's
    // whole move.
    const eng::Vec3 from = oldPos;
    const bool landed = ray_flight::advance(e, velocity, direction, newPos, oldPos, layerMask, hit);
    const eng::Vec3 path = newPos - from;
    if (landed) land(hit);
    ray_flight::land(e, transform(), velocity, newPos, oldPos, objectGravity);
    // A path of zero length has no direction to look along, so the model then keeps its last
    // rotation.
    if (adjustRotation && path.length() > 0) adjustRotation->transform().setRotation(eng::Quat::lookRotation(path));
}

// Turning flat and the landing sound are common to both outcomes; only a tagged object goes on to
// get an anchor.
void c4RaycastNew::land(const eng::RayHit& at) {
    startRoutine(Settle(eng::Quat::fromToRotation(eng::Vec3::up(), at.normal)));
    playHit();
    if (!at.object().hasTag(tag::Metal)) {
        resting_ = true;
        return;
    }
    eng::Transform& anchor =
        ray_flight::anchorAt(engine(), at.transform(), at.point, transform().root().rotation(), at.normal, kStickLift);
    follow = &anchor.object();
    hasHit = true;
}

eng::Routine c4RaycastNew::Settle(eng::Quat target) {
    float t = 0;
    while (t < 1) {
        // At 60 frames a second the first step adds about 1.67 and the loop ends after one pass;
        // at 250 it adds 0.4, giving 0.4, 0.8 and 1.2, so three passes.
        t += engine().time().deltaTime * kSettleRate;
        if (adjustRot) {
            eng::Transform& flat = adjustRot->transform();
            flat.setRotation(eng::slerp(flat.rotation(), target, t));
        }
        if (adjustRotY) adjustRotY->transform().setLocalRotation({0, transform().rotation().y, 0, 0});
        // Waits only when another pass is due, so the routine ends in the same frame as its last
        // turn.
        if (t < 1) co_await eng::nextFrame();
    }
}

void c4RaycastNew::onCollisionEnter(const eng::Collision&) { playHit(); }

void c4RaycastNew::playHit() {
    if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(soundHit, kHitVolume);
}

void c4RaycastNew::fields(eng::FieldTable& t) {
    t.field<&c4RaycastNew::layerMask>("layerMask");
    t.field<&c4RaycastNew::soundHit>("soundHit");
    t.field<&c4RaycastNew::velocity>("velocity");
    t.field<&c4RaycastNew::newPos>("newPos").state();
    t.field<&c4RaycastNew::oldPos>("oldPos").state();
    t.field<&c4RaycastNew::hasHit>("hasHit").state();
    t.field<&c4RaycastNew::direction>("direction");
    t.field<&c4RaycastNew::speed>("speed");
    t.field<&c4RaycastNew::adjustRotation>("adjustRotation");
    t.field<&c4RaycastNew::forceToApply>("forceToApply");
    t.field<&c4RaycastNew::objectGravity>("objectGravity");
    t.field<&c4RaycastNew::follow>("follow");
    t.field<&c4RaycastNew::adjustRot>("adjustRot");
    t.field<&c4RaycastNew::adjustRotY>("adjustRotY");
}
