/*
 * Runs a blast once, on the explosion object's first frame: a player pass over tagged objects,
 * then an object pass over the colliders near the centre, then a timed removal. Both passes share
 * one linear falloff and one ray test, so cover between the centre and a target changes who is
 * hurt. The charge and the wreck create their explosions through the same spawn function; the
 * charge removes itself at once, while the wreck runs a short routine with two blasts.
 */
#include "weapons/explosions.h"

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/health_controller_player.h"

namespace {

// The player's falloff is measured from this far above its collider.
constexpr float kPlayerRaise = 1;
// What a "DamageReceiver" within reach takes, whatever the distance.
constexpr int kReceiverDamage = 400;
constexpr float kPlayerShake = 1;
constexpr std::int32_t kPlayerShare = 2;  // the player takes half, by integer division
constexpr float kWreckBlastHeight = 5;
constexpr float kWreckSecondBlast = 0.1f;
constexpr float kLoosePartDrag = 0.1f;
constexpr float kWreckSoundRange = 1000;

// The ray toward `target` from `centre`; false when there is no direction to cast in.
bool rayToward(eng::Physics& physics, eng::Vec3 centre, eng::Vec3 target, float reach, eng::RayHit& hit) {
    // A target exactly at the centre gives a zero vector, which has no direction to normalize, so
    // it counts as not hit.
    const eng::Vec3 along = target - centre;
    if (along.length() == 0) return false;
    return physics.raycast(centre, along.normalized(), reach, hit, eng::kAllLayers);
}

}  // namespace

// --- ExplosionAdvancedNew ------------------------------------------------------------

void ExplosionAdvancedNew::onFirstFrame() {
    const eng::Vec3 centre = transform().position();
    playerPass(centre, explosionRadius);
    objectPass(centre, explosionRadius);
    engine().destroy(object(), explosionTimeout);
}

float ExplosionAdvancedNew::falloff(eng::Vec3 centre, eng::Vec3 at, float radius) const {
    // Linear from full damage at the centre to 0 at `radius`. With radius 5 and damage 100, a
    // distance of 1 gives (1 − 0.2) × 100 = 80; the clamp keeps distances beyond 5 at 0 instead of
    // going negative.
    return (1 - eng::clamp01(eng::distance(centre, at) / radius)) * explosionDamage;
}

void ExplosionAdvancedNew::playerPass(eng::Vec3 centre, float radius) {
    // The player health sits on the object tagged "Player": only its own
    // colliders are tested, so a crowd round the blast costs no search.
    eng::Physics& physics = engine().part<eng::Physics>();
    for (eng::SceneObject* player : engine().findAllWithTag(tag::Player)) {
        auto* health = player->getComponent<HealthControllerPlayer>();
        // `noExplosion` skips the shake as well as the damage.
        if (!health || health->noExplosion) continue;
        // Each overlapping collider is handled on its own, so two of them start two shakes. The
        // ray is the same for both and its first hit can match just one, so the damage lands at
        // most once.
        for (eng::Collider* collider : player->getComponents<eng::Collider>())
            if (physics.overlapsSphere(*collider, centre, radius)) hurtPlayer(*health, *collider, centre, radius);
    }
}

void ExplosionAdvancedNew::hurtPlayer(HealthControllerPlayer& health, const eng::Collider& collider, eng::Vec3 centre,
                                      float radius) {
    // Started before the ray test, so a player behind cover or beyond a third of the radius is
    // still shaken.
    startRoutine(health.Shake(kPlayerShake));
    eng::RayHit hit;
    // The first thing hit must be this very collider; a wall, or another collider of the same
    // player, ends the method here. With radius 5 the ray is about 1.67 long.
    if (!rayToward(engine().part<eng::Physics>(), centre, health.transform().position(), radius / 3, hit) ||
        hit.collider != &collider)
        return;
    const float damage = falloff(centre, hit.transform().position() + eng::Vec3{0, kPlayerRaise, 0}, radius);
    // The fraction is dropped before halving: a falloff of 75.9 becomes 75, then 37.
    health.ApplyDamage(static_cast<std::int32_t>(damage) / kPlayerShare);
}

void ExplosionAdvancedNew::objectPass(eng::Vec3 centre, float radius) {
    eng::Physics& physics = engine().part<eng::Physics>();
    const float reach = radius / 3;
    physics.overlapSphere(centre, reach, overlaps_, eng::kAllLayers);
    // The receiver test and the body test are independent, so a collider named "DamageReceiver"
    // that also has a body goes through both.
    for (eng::Collider* collider : overlaps_) {
        if (collider->object().name() == objname::DamageReceiver)
            collider->object().send(msg::ApplyDamage, kReceiverDamage, eng::Reach::Upward);
        // Colliders without a body, such as static walls, are neither pushed nor sent falloff
        // damage, but they can still stop a ray. A body with three colliders in reach casts three
        // rays, each with its own message and push.
        eng::RigidBody* body = collider->attachedRigidBody();
        if (!body) continue;
        eng::RayHit hit;
        // Aimed at the body's position, not at the overlapping collider, so the ray can meet
        // something else first.
        if (!rayToward(physics, centre, body->transform().position(), reach, hit)) continue;
        eng::RigidBody* front = hit.rigidBody();
        if (!front) continue;
        // The distance runs to the position of the object hit, not to the point where the ray
        // touched it. The falloff uses the full radius, so at the edge of reach about two thirds
        // of the damage is left.
        const double damage = falloff(centre, hit.transform().position(), radius);
        hit.collider->object().send(msg::ApplyDamage, damage, eng::Reach::Upward);
        front->addExplosionForce(explosionPower, centre, radius, 0);
    }
}

// --- Spawning --------------------------------------------------------------------------

void spawnExplosion(const eng::Component& who, const eng::Template& explosion, eng::Vec3 position, eng::Quat rotation) {
    eng::Engine& e = who.engine();
    if (!explosion) {
        e.log(std::string(who.className()) + " on " + who.name() + ": no explosion template, nothing spawned");
        return;
    }
    e.spawn(explosion, position, rotation);
}

void ScripotExplosion::Activate() {
    // Spawned before the removal, since the pose comes from this object. With an empty template
    // the charge is still removed.
    spawnExplosion(*this, expl, transform().position(), transform().rotation());
    engine().destroy(object());
}

// --- OnEnabledExpoladNew -------------------------------------------------------------------

void ExplosionAdvancedNew::fields(eng::FieldTable& t) {
    t.field<&ExplosionAdvancedNew::explosionRadius>("explosionRadius").atLeast(0).unit("m");
    t.field<&ExplosionAdvancedNew::explosionPower>("explosionPower");
    t.field<&ExplosionAdvancedNew::explosionDamage>("explosionDamage").atLeast(0).unit("hit points");
    t.field<&ExplosionAdvancedNew::explosionTimeout>("explosionTimeout").atLeast(0).unit("s");
}

void ScripotExplosion::fields(eng::FieldTable& t) { t.field<&ScripotExplosion::expl>("expl"); }

void OnEnabledExpoladNew::fields(eng::FieldTable& t) {
    t.field<&OnEnabledExpoladNew::explosion>("explosion");
    t.field<&OnEnabledExpoladNew::explosion2>("explosion2");
    t.field<&OnEnabledExpoladNew::destryAfter>("destryAfter");
    t.field<&OnEnabledExpoladNew::explSound>("explSound");
    t.field<&OnEnabledExpoladNew::rigidb>("rigidb");
}

void OnEnabledExpoladNew::answers(eng::AnswerTable& t) { t.on<&OnEnabledExpoladNew::Enable>(msg::Enable); }

// A routine: the sound and first blast come at once, the rest after the wait. The first two use
// the position saved in `at`; the second blast reads the transform again, so it follows a wreck
// that has moved meanwhile.
eng::Routine OnEnabledExpoladNew::Enable() {
    const eng::Vec3 at = transform().position();
    PlayAudioClip(explSound, at, 1);
    spawnExplosion(*this, explosion, at + eng::Vec3{0, kWreckBlastHeight, 0}, transform().rotation());
    co_await eng::seconds(kWreckSecondBlast);
    // A part may be gone by the time the wait ends, so each handle is tested.
    for (const eng::Handle<eng::RigidBody>& part : rigidb)
        if (part) part->setDrag(kLoosePartDrag);
    spawnExplosion(*this, explosion2, transform().position(), transform().rotation());
    engine().destroy(object(), destryAfter);
}

eng::SoundEmitter* OnEnabledExpoladNew::PlayAudioClip(const eng::SoundClipRef& clip, eng::Vec3 position, float volume) {
    eng::SoundEmitter* emitter = eng::playClipAt(engine(), clip, position, volume, engine().time().timeScale);
    if (emitter) emitter->maxDistance = kWreckSoundRange;
    return emitter;
}
