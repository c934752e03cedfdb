/*
 * Flies a bullet that can pass through objects, marking where it enters and leaves them. SetUp
 * copies the shot's values and launches; each onFrame then casts a ray along the stretch flown,
 * and after a penetration a second one backwards to find the exit face. OnHit and OnBackHit place
 * the marks, while maxHits and hasHit decide whether the bullet survives the frame.
 */
#include "combat/bullet_new.h"

#include "combat/bullet_flight.h"
#include "combat/bullet_marks_new.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {

// Exits know fewer surfaces than entries: hit boxes and the sentry gun mark as concrete.
HitTypeBullet exitHitTypeForTag(eng::Name t) {
    if (t == tag::Player || t == tag::Enemy) return HitTypeBullet::BODY;
    if (t == tag::Wood) return HitTypeBullet::WOOD;
    if (t == tag::Metal) return HitTypeBullet::METAL;
    if (t == tag::Glass) return HitTypeBullet::GLASS;
    return HitTypeBullet::CONCRETE;
}

}  // namespace

void BulletNew::answers(eng::AnswerTable& t) { t.on<&BulletNew::SetUp>(msg::ShotSetUp<BulletSetUp>); }

void BulletNew::SetUp(const BulletSetUp& setUp) {
    damage = setUp.damage;
    impactForce = setUp.impactForce;
    maxHits = setUp.maxHits;
    bulletGravity = setUp.gravity;
    spread = setUp.spread;
    speed = setUp.speed;
    // Zero means gravity is derived from speed: 250 gives 10. This and the copies above come
    // before launch, which reads spread and speed.
    if (bulletGravity == 0) bulletGravity = speed / 25;
    bullet_flight::launch(*this);
    if (rotate) rotate->setActive(true);
}

void BulletNew::onFirstFrame() {
    if (rotate) rotate->setActive(false);
}

void BulletNew::onFrame() {
    const bullet_flight::Stretch s = bullet_flight::advance(*this);
    if (s.distance > 0) {
        eng::Physics& physics = engine().part<eng::Physics>();
        // moveOn sets oldPos to the position before the move, so from the second frame the ray
        // also covers the previous frame's flight: at 5 units a frame, frame 2 tests 0 to 10. The
        // collider just struck can be met again, and the id check keeps it from taking damage
        // twice.
        if (physics.raycast(oldPos, s.dir, s.distance, hit, layerMask)) {
            newPos = hit.point;
            if (hit.collider->instanceId() != id) OnHit(hit, s.dir);
        }
        // Cast from newPos, which a front hit has just pulled back to the hit point. It reuses
        // `hit`, so OnHit has to be finished with it by now.
        if (penetrated && physics.raycast(newPos, -s.dir, s.distance, hit, layerMask) &&
            hit.collider->instanceId() != id2)
            OnBackHit(hit);
    }
    if (maxHits <= 0 || hasHit) engine().destroy(object());
    bullet_flight::moveOn(*this, bulletGravity);
    if (bulletRotation) bullet_flight::faceAlong(rotate, s);
}

void BulletNew::OnHit(const eng::RayHit& h, eng::Vec3 dir) {
    const auto* cost = h.object().getComponent<PenetrationNew>();
    // maxHits is a budget: with 3 left, a count of 2 leaves 1, and a second such object stops the
    // bullet. An object without PenetrationNew always stops it.
    if (cost && maxHits >= static_cast<float>(cost->count)) {
        maxHits -= static_cast<float>(cost->count);
        penetrated = true;
    } else {
        hasHit = true;
    }
    hitType = hitTypeForTag(h.object().tag());
    leaveMark(h, BulletMarksNew::kEntry);
    id = h.collider->instanceId();
    // A collider moving with a rigid body ends the flight even when the budget allowed
    // penetration.
    if (bullet_flight::strike(h, dir, damage, impactForce)) hasHit = true;
}

void BulletNew::OnBackHit(const eng::RayHit& h) {
    hitType = exitHitTypeForTag(h.object().tag());
    leaveMark(h, BulletMarksNew::kExit);
    id2 = h.collider->instanceId();
    penetrated = false;
}

void BulletNew::leaveMark(const eng::RayHit& h, std::int32_t typeOfProjectile) {
    if (!bulletMarksTemplate) return;
    eng::SceneObject& mark = engine().spawn(bulletMarksTemplate, h.point, bullet_flight::surfaceRotation(h));
    // The normal is in world axes, so the offset is added before parenting, after which local
    // positions are measured in the hit object's space.
    mark.transform().setLocalPosition(mark.transform().localPosition() + h.normal * 0.01f);
    mark.transform().setParent(&h.transform());
    if (auto* marks = mark.getComponent<BulletMarksNew>()) marks->BulletHitObject(hitType, typeOfProjectile);
}

void BulletNew::fields(eng::FieldTable& t) {
    t.field<&BulletNew::damage>("damage").atLeast(0).unit("hit points");
    t.field<&BulletNew::maxHits>("maxHits").atLeast(0);
    t.field<&BulletNew::bulletGravity>("bulletGravity");
    t.field<&BulletNew::impactForce>("impactForce");
    t.field<&BulletNew::speed>("speed");
    t.field<&BulletNew::destroyBulletAfter>("destroyBulletAfter").atLeast(0).unit("s");
    t.field<&BulletNew::velocity>("velocity");
    t.field<&BulletNew::newPos>("newPos").state();
    t.field<&BulletNew::oldPos>("oldPos").state();
    t.field<&BulletNew::hasHit>("hasHit").state();
    t.field<&BulletNew::direction>("direction");
    t.field<&BulletNew::spread>("spread");
    t.field<&BulletNew::hitType>("hitType");
    t.field<&BulletNew::bulletMarksTemplate>("bulletMarksTemplate");
    t.field<&BulletNew::id>("id");
    t.field<&BulletNew::id2>("id2");
    t.field<&BulletNew::rotate>("rotate");
    t.field<&BulletNew::bulletRotation>("bulletRotation");
    t.field<&BulletNew::layerMask>("layerMask");
    t.field<&BulletNew::penetrated>("penetrated");
}

// A negative count would add to the bullet's budget in OnHit instead of using it up.
void PenetrationNew::fields(eng::FieldTable& t) { t.field<&PenetrationNew::count>("count").atLeast(0); }
