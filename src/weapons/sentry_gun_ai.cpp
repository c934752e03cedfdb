/*
 * Aims and fires the gun from its per-frame hook: it counts down the reload, looks for the closest
 * enemy, turns the object toward it and, once the reload has run out, spawns a bullet at the
 * muzzle. The target is searched for again on each frame, so no enemy is remembered between
 * frames. `state` is tested before anything else, which lets another component stop the gun by
 * writing to it.
 */
#include "weapons/sentry_gun_ai.h"

#include "combat/shot.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void SentryGunAI::onFrame() {
    if (state == kDestroyed) return;
    // Counts down even without a target, so a gun that has been idle fires at the first enemy it
    // sees. `fireAt` overwrites the remainder, so intervals round up to whole frames: 0.2 s at
    // 0.03 s per frame gives a shot every 0.21 s.
    if (reload_ > 0) reload_ -= engine().time().deltaTime;
    eng::SceneObject* enemy = nearestEnemy();
    if (!enemy) return;
    const eng::Vec3 target = enemy->transform().position();
    const eng::Vec3 toTarget = target - transform().position();
    // A zero vector has no direction, so the rotation is kept then.
    if (toTarget.sqrLength() > 0) transform().setRotation(eng::Quat::lookRotation(toTarget));
    if (reload_ <= 0) fireAt(target);
}

eng::SceneObject* SentryGunAI::nearestEnemy() const {
    const eng::Vec3 here = transform().position();
    eng::SceneObject* nearest = nullptr;
    // Squared like the distances below, which saves the roots: range 30 gives 900. An enemy
    // exactly at the range still counts, and of two equally near the later in the list wins.
    float best = range * range;
    for (const auto& o : engine().allObjects()) {
        if (!o->hasTag(tag::Enemy) || !o->activeInHierarchy() || o->destroyRequested()) continue;
        const float d = (o->transform().position() - here).sqrLength();
        if (d <= best) {
            best = d;
            nearest = o.get();
        }
    }
    return nearest;
}

void SentryGunAI::fireAt(eng::Vec3 target) {
    if (!bullet || !muzzle) return;
    reload_ = fireRate;
    const eng::Vec3 from = muzzle->transform().position();
    // Aimed from the muzzle, not from the object's origin, so an offset barrel still points at the
    // target.
    const eng::Quat along = eng::Quat::lookRotation(target - from);
    if (penetratingBullets)
        fireBullet(engine(), bullet, from, along,
                   BulletSetUp{.damage = damage,
                               .impactForce = impactForce,
                               .maxHits = maxHits,
                               .gravity = bulletGravity,
                               .spread = spread,
                               .speed = speed});
    else
        fireBullet(engine(), bullet, from, along,
                   SimpleBulletSetUp{.damage = damage, .impactForce = impactForce, .spread = spread, .speed = speed});
}

void SentryGunAI::fields(eng::FieldTable& t) {
    t.field<&SentryGunAI::state>("state");
    t.field<&SentryGunAI::range>("range");
    t.field<&SentryGunAI::fireRate>("fireRate");
    t.field<&SentryGunAI::bullet>("bullet");
    t.field<&SentryGunAI::muzzle>("muzzle");
    t.field<&SentryGunAI::penetratingBullets>("penetratingBullets");
    t.field<&SentryGunAI::damage>("damage").atLeast(0).unit("hit points");
    t.field<&SentryGunAI::impactForce>("impactForce");
    t.field<&SentryGunAI::spread>("spread");
    t.field<&SentryGunAI::speed>("speed");
    t.field<&SentryGunAI::maxHits>("maxHits").atLeast(0);
    t.field<&SentryGunAI::bulletGravity>("bulletGravity");
}
