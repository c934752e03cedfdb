/*
 * Runs two thrown explosives from their first frame to their blast. The first leaves its motion to
 * a rigid body and just resizes its collider, while the second moves itself frame by frame through
 * ray_flight until the ray hits, then copies the pose of an anchor object. In both, a timed fuse
 * and a delayed damage message run side by side toward the same blowUp, and exploded_ lets the
 * earlier one through. The sticky one also sets that flag when it is removed without a blast,
 * which silences the routines still waiting.
 */
#include "weapons/grenades.h"

#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "weapons/explosions.h"
#include "weapons/ray_flight.h"

namespace {

// The wait separates a neighbour's blast from the damage message that caused it, so a chain of
// grenades does not nest one explosion inside another.
constexpr float kDamageDelay = 0.1f;
constexpr float kHitVolume = 0.3f;
// The collider: this radius at rest, growing by half the speed / 100 once that passes 0.3.
constexpr float kRestRadius = 0.08f;
constexpr float kFastModifier = 0.3f;
constexpr float kStickLift = 0.007f;
constexpr float kBeepVolume = 0.5f;
// Comes on top of the beep interval: with `timer` at 1, the first two beeps are 0.1 + 0.9 = 1 s
// apart.
constexpr float kBlink = 0.1f;

}  // namespace

// --- GrenadeNew ------------------------------------------------------------------------

void GrenadeNew::fields(eng::FieldTable& t) {
    t.field<&GrenadeNew::explodeAfter>("explodeAfter");
    t.field<&GrenadeNew::explosion>("explosion");
    t.field<&GrenadeNew::explosion2>("explosion2");
    t.field<&GrenadeNew::soundHit>("soundHit");
    t.field<&GrenadeNew::modifier>("modifier");
}

void GrenadeNew::answers(eng::AnswerTable& t) { t.on<&GrenadeNew::ApplyDamage>(msg::ApplyDamage); }

void GrenadeNew::onFirstFrame() { startRoutine(Fuse()); }

void GrenadeNew::onPhysicsStep() {
    auto* body = getComponent<eng::RigidBody>();
    auto* sphere = getComponent<eng::SphereCollider>();
    if (!body || !sphere) return;
    modifier = body->velocity().length() / 100;
    sphere->setRadius(modifier > kFastModifier ? modifier * 0.5f + kRestRadius : kRestRadius);
}

void GrenadeNew::onCollisionEnter(const eng::Collision&) {
    if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(soundHit, kHitVolume);
}

eng::Routine GrenadeNew::Fuse() {
    co_await eng::seconds(explodeAfter);
    blowUp();
}

eng::Routine GrenadeNew::ApplyDamage(std::int32_t) {
    co_await eng::seconds(kDamageDelay);
    blowUp();
}

void GrenadeNew::blowUp() {
    if (exploded_) return;
    exploded_ = true;
    // The pose is read and both effects are spawned before the object is given up for destruction.
    const eng::Transform& t = transform();
    spawnExplosion(*this, explosion, t.position(), t.rotation());
    if (explosion2) engine().spawn(explosion2, t.position(), t.rotation());
    engine().destroy(eng::Component::object());
}

// --- StickGrenadeScriptNew -----------------------------------------------------------

void StickGrenadeScriptNew::fields(eng::FieldTable& t) {
    t.field<&StickGrenadeScriptNew::layerMask>("layerMask");
    t.field<&StickGrenadeScriptNew::soundHit>("soundHit");
    t.field<&StickGrenadeScriptNew::velocity>("velocity");
    t.field<&StickGrenadeScriptNew::newPos>("newPos").state();
    t.field<&StickGrenadeScriptNew::oldPos>("oldPos").state();
    t.field<&StickGrenadeScriptNew::hasHit>("hasHit").state();
    t.field<&StickGrenadeScriptNew::direction>("direction");
    t.field<&StickGrenadeScriptNew::speed>("speed");
    t.field<&StickGrenadeScriptNew::forceToApply>("forceToApply");
    t.field<&StickGrenadeScriptNew::grenadeGravity>("grenadeGravity");
    t.field<&StickGrenadeScriptNew::follow>("follow");
    t.field<&StickGrenadeScriptNew::explosion>("explosion");
    t.field<&StickGrenadeScriptNew::timer>("timer");
    t.field<&StickGrenadeScriptNew::timer2>("timer2");
    t.field<&StickGrenadeScriptNew::soundBeep>("soundBeep");
    t.field<&StickGrenadeScriptNew::lightPos>("lightPos");
    t.field<&StickGrenadeScriptNew::object>("object");
    t.field<&StickGrenadeScriptNew::explodeAfter>("explodeAfter");
}

void StickGrenadeScriptNew::answers(eng::AnswerTable& t) {
    t.on<&StickGrenadeScriptNew::ApplyDamage>(msg::ApplyDamage);
}

void StickGrenadeScriptNew::onFirstFrame() {
    // Arm shrinks `timer` by a tenth of its first value per beep, so that first value must be kept
    // before any beep runs.
    timer2 = timer;
    // Both ends of the ray start at the grenade; otherwise the first cast would stretch from
    // whatever position was stored.
    oldPos = newPos = transform().position();
    // Fixed in world space here, so turning the object later does not bend the flight.
    velocity = transform().forward() * speed;
}

void StickGrenadeScriptNew::onFrame() {
    if (!hasHit) {
        fly();
        return;
    }
    if (!follow) {
        removeUnexploded();
        return;
    }
    // The pose is copied rather than inherited, so the grenade stays outside the hierarchy of the
    // thing it stuck to.
    const eng::Transform& anchor = follow->transform();
    transform().setPositionAndRotation(anchor.position(), anchor.rotation());
}

void StickGrenadeScriptNew::fly() {
    eng::Engine& e = engine();
    // On a hit newPos is already the hit point, so land still has to run: it puts the grenade on
    // the surface. The slightly lifted anchor pose takes over from the next frame.
    if (ray_flight::advance(e, velocity, direction, newPos, oldPos, layerMask, hit)) stick(hit);
    ray_flight::land(e, transform(), velocity, newPos, oldPos, grenadeGravity);
}

void StickGrenadeScriptNew::stick(const eng::RayHit& at) {
    if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(soundHit, kHitVolume);
    eng::Transform& anchor =
        ray_flight::anchorAt(engine(), at.transform(), at.point, transform().root().rotation(), at.normal, kStickLift);
    follow = &anchor.object();
    // As a trigger, the grenade no longer pushes solid bodies while it is carried along with its
    // target.
    makeTrigger();
    hasHit = true;
    startRoutine(Arm(follow));
}

// Runs the beeps beside the fuse; the loop has no exit of its own. With `timer` at 1, the first
// ten beeps take 5.5 s of waiting plus 1 s of light, 6.5 s in all, to be weighed against
// explodeAfter.
eng::Routine StickGrenadeScriptNew::Arm(eng::Handle<eng::SceneObject> anchor) {
    startRoutine(Fuse());
    object = anchor;
    for (;;) {
        makeTrigger();
        co_await eng::seconds(timer);
        // Shortened after the wait, so the first interval is the full one.
        timer -= timer2 / 10;
        if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(soundBeep, kBeepVolume);
        setLight(true);
        co_await eng::seconds(kBlink);
        setLight(false);
        if (!object) removeUnexploded();
    }
}

eng::Routine StickGrenadeScriptNew::Fuse() {
    co_await eng::seconds(explodeAfter);
    blowUp();
}

eng::Routine StickGrenadeScriptNew::ApplyDamage() {
    co_await eng::seconds(kDamageDelay);
    blowUp();
}

void StickGrenadeScriptNew::blowUp() {
    if (exploded_) return;
    exploded_ = true;
    spawnExplosion(*this, explosion, transform().position(), transform().rotation());
    engine().destroy(eng::Component::object());
}

void StickGrenadeScriptNew::removeUnexploded() {
    exploded_ = true;
    engine().destroy(eng::Component::object());
}

void StickGrenadeScriptNew::setLight(bool on) {
    if (!lightPos) return;
    if (auto* light = lightPos->getComponent<eng::LightSource>()) light->setEnabled(on);
}

void StickGrenadeScriptNew::makeTrigger() {
    if (auto* collider = getComponent<eng::Collider>()) collider->setTrigger(true);
}
