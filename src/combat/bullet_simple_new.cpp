/*
 * Moves a bullet one stretch per frame and ends its flight at the first thing a ray over that
 * stretch meets. SetUp stores the ballistics and launches; from then on onFrame advances the
 * position, casts the ray, and on a hit passes the result to OnHit, which picks the impact through
 * impactFor, strikes and removes the bullet. The motion itself lives in the bullet_flight helpers,
 * which work on this component's own fields.
 */
#include "combat/bullet_simple_new.h"

#include "combat/bullet_flight.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void BulletSimpleNew::answers(eng::AnswerTable& t) { t.on<&BulletSimpleNew::SetUp>(msg::ShotSetUp<SimpleBulletSetUp>); }

eng::Routine BulletSimpleNew::SetUp(SimpleBulletSetUp setUp) {
    damage = setUp.damage;
    impactForce = setUp.impactForce;
    spread = setUp.spread;
    speed = setUp.speed;
    bullet_flight::launch(*this);
    if (!tracer) co_return;
    co_await eng::seconds(0.02f);
    // Tested again because the tracer may have been destroyed during the wait.
    if (tracer) tracer->setActive(true);
}

void BulletSimpleNew::onFrame() {
    const bullet_flight::Stretch s = bullet_flight::advance(*this);
    // A stretch of zero length has no usable direction, so no ray is cast for it.
    if (s.distance > 0 && engine().part<eng::Physics>().raycast(oldPos, s.dir, s.distance, hit, layerMask)) {
        // Pulls the end of the stretch back to the surface before the later steps run. They still
        // use this bullet after OnHit, so destroy must not free it at once.
        newPos = hit.point;
        OnHit(hit, s.dir);
    }
    bullet_flight::moveOn(*this, bulletGravity);
    bullet_flight::faceAlong(tracer, s);
}

void BulletSimpleNew::OnHit(const eng::RayHit& h, eng::Vec3 dir) {
    // Two cases give no impact object: a tag without a slot (null) and a slot left empty. The
    // strike below happens either way.
    if (const eng::Template* impact = impactFor(h.object().tag()); impact && *impact)
        engine().spawn(*impact, h.point, bullet_flight::surfaceRotation(h), &h.transform());
    bullet_flight::strike(h, dir, damage, impactForce);
    engine().destroy(object());
}

const eng::Template* BulletSimpleNew::impactFor(eng::Name t) const {
    if (t == tag::Untagged || t == tag::Concrete) return &Concrete;
    if (t == tag::Enemy) return &Blood;
    if (t == tag::Wood) return &Wood;
    if (t == tag::Metal) return &Metal;
    if (t == tag::Glass) return &Glass;
    return nullptr;
}

void BulletSimpleNew::fields(eng::FieldTable& t) {
    t.field<&BulletSimpleNew::damage>("damage").atLeast(0).unit("hit points");
    t.field<&BulletSimpleNew::impactForce>("impactForce");
    t.field<&BulletSimpleNew::speed>("speed");
    t.field<&BulletSimpleNew::velocity>("velocity");
    t.field<&BulletSimpleNew::newPos>("newPos").state();
    t.field<&BulletSimpleNew::oldPos>("oldPos").state();
    t.field<&BulletSimpleNew::direction>("direction");
    t.field<&BulletSimpleNew::spread>("spread");
    t.field<&BulletSimpleNew::bulletGravity>("bulletGravity");
    t.field<&BulletSimpleNew::destroyBulletAfter>("destroyBulletAfter").atLeast(0).unit("s");
    t.field<&BulletSimpleNew::tracer>("tracer");
    t.field<&BulletSimpleNew::layerMask>("layerMask");
    t.field<&BulletSimpleNew::Concrete>("Concrete");
    t.field<&BulletSimpleNew::Wood>("Wood");
    t.field<&BulletSimpleNew::Metal>("Metal");
    t.field<&BulletSimpleNew::Blood>("Blood");
    t.field<&BulletSimpleNew::Glass>("Glass");
}
