/*
 * Runs a knife stroke as a timed routine beside a ray cast per frame. KnifeAttack raises `attack`
 * for the length of the stroke, and onFrame casts and cuts while it is up. The collider id shared
 * by fresh and strike keeps a blade that rests on one target from damaging it again in each frame.
 * One sound emitter serves the contact sounds, so the stroke's end and an out-of-reach hit both
 * silence it.
 */
#include "weapons/melee_knife_new.h"

#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
// Hit boxes on this layer take the blade only when named "DamageReceiver".
constexpr int kGuardedHitBoxLayer = 24;
constexpr float kStrokeTime = 0.3f;
// Far longer than the blade's reach, so that a thing in view but out of range is still noticed and
// can stop the contact sound.
constexpr float kRayLength = 100;
constexpr int kHitBoxDamage = 400, kEnemyDamage = 200, kGlassDamage = 10000;
}  // namespace

eng::Routine MeleeKnifeNew::KnifeAttack() {
    // Forgets the last stroke's target, so the same collider can be hurt again.
    id = 0;
    attack = true;
    eng::playClipAt(engine(), slash, transform().position() + eng::Vec3::up(), 0.4f, engine().time().timeScale);
    if (anim) {
        anim->setSpeed(knifeAnimation, 3);
        anim->play(knifeAnimation);
    }
    if (cameraKnAnim) {
        cameraKnAnim->setSpeed(cameraKnifeAnim, 1);
        cameraKnAnim->play(cameraKnifeAnim);
    }
    // With waitTime at 1 the knife is hidden 1.3 s after the start, though it cuts for just the
    // first 0.3 s.
    co_await eng::seconds(kStrokeTime);
    attack = false;
    // Needed for the concrete sound, which loops and would otherwise play on.
    if (eng::SoundEmitter* v = voice()) v->stop();
    co_await eng::seconds(waitTime);
    showKnife(false);
}

void MeleeKnifeNew::onFirstFrame() {
    if (knifeGO)
        for (eng::Renderer* r : knifeGO->getComponentsInChildren<eng::Renderer>(true)) knifeRenderers_.emplace_back(r);
    showKnife(false);
}

void MeleeKnifeNew::onFrame() {
    if (!attack) return;
    // Repeated in each live frame, so a hide still pending from an earlier stroke is undone at
    // once. It comes before the test of `go`, so the knife shows even without an aim point.
    showKnife(true);
    if (!go) return;
    const eng::Vec3 from = transform().position();
    eng::RayHit hit;
    if (!engine().part<eng::Physics>().raycast(from, go->transform().position() - from, kRayLength, hit, layerMask))
        return;
    // With the default range of 3, a hit at 2.9 cuts and one at 3.0 does not.
    if (hit.distance >= knifeAttackRange) {
        if (eng::SoundEmitter* v = voice()) v->stop();
        return;
    }
    if (!cut(hit)) return;
    // Not tied to fresh: a body is pushed again in each frame of contact, also when its tag
    // matches no case in cut.
    if (eng::RigidBody* body = hit.rigidBody()) body->addForceAtPosition(transform().right() * force, hit.point);
}

bool MeleeKnifeNew::cut(const eng::RayHit& hit) {
    const eng::SceneObject& target = hit.object();
    const eng::Name kind = target.tag();
    if (kind == tag::HitBox) {
        if (fresh(hit)) {
            // Refused before strike, so `id` stays as it was and the next frame refuses again,
            // without blood, sound or push.
            if (target.layer() == kGuardedHitBoxLayer && target.name() != objname::DamageReceiver) return false;
            strike(hit, kHitBoxDamage);
            eng::playClipAt(engine(), audioEnemy, transform().position(), 1, engine().time().timeScale);
        }
        playIfIdle(audioEnemy, 0.3f, false);
        effect(bloodParticles, hit);
    } else if (kind == tag::Enemy) {
        if (fresh(hit)) {
            strike(hit, kEnemyDamage);
            eng::playClipAt(engine(), audioEnemy, transform().position(), 1, engine().time().timeScale);
        }
    } else if (kind == tag::Wood) {
        bladeDamage(hit);
        effect(woodParticles, hit);
    } else if (kind == tag::Glass) {
        // Sent without fresh or strike, so glass neither waits its turn nor replaces the
        // remembered collider.
        hit.object().send(msg::ApplyDamage, kGlassDamage, eng::Reach::Upward);
    } else if (kind == tag::Metal) {
        bladeDamage(hit);
        effect(metalParticles, hit);
        playIfIdle(audioMetal, 1, false);
    } else if (kind == tag::Concrete) {
        effect(concreteParticles, hit);
        // Loops until KnifeAttack ends the stroke or the ray lands out of reach.
        playIfIdle(audioConcrete, 0.3f, true);
    } else if (kind == tag::SentryGun) {
        bladeDamage(hit);
        effect(metalParticles, hit);
    }
    return true;
}

// A blade passing from collider A to B and back to A damages A twice, because B has replaced it in
// `id`.
bool MeleeKnifeNew::fresh(const eng::RayHit& hit) const { return hit.collider->instanceId() != id; }

void MeleeKnifeNew::strike(const eng::RayHit& hit, const eng::Payload& amount) {
    id = hit.collider->instanceId();
    hit.object().send(msg::ApplyDamage, amount, eng::Reach::Upward);
}

void MeleeKnifeNew::bladeDamage(const eng::RayHit& hit) {
    if (fresh(hit)) strike(hit, damage);
}

void MeleeKnifeNew::effect(const eng::Template& particles, const eng::RayHit& hit) const {
    if (!particles) return;
    // The particles' up axis is turned onto the camera's right, the same direction as the push.
    engine().spawn(particles, hit.point, eng::Quat::fromToRotation(eng::Vec3::up(), transform().right()),
                   &hit.transform());
}

void MeleeKnifeNew::playIfIdle(const eng::SoundClipRef& sound, float volume, bool loop) {
    eng::SoundEmitter* v = voice();
    // The emitter is left untouched while busy, so a running loop is not cut off by changing its
    // clip.
    if (!v || v->isPlaying()) return;
    v->clip = sound;
    v->volume = volume;
    v->loop = loop;
    v->play();
}

void MeleeKnifeNew::showKnife(bool shown) {
    for (const eng::Handle<eng::Renderer>& r : knifeRenderers_)
        if (r) r->setEnabled(shown);
}

eng::SoundEmitter* MeleeKnifeNew::voice() {
    // Looked up on first use, and again if the emitter it held has gone.
    if (!voice_) voice_ = getComponent<eng::SoundEmitter>();
    return voice_.get();
}

void MeleeKnifeNew::fields(eng::FieldTable& t) {
    t.field<&MeleeKnifeNew::force>("force");
    t.field<&MeleeKnifeNew::knifeAttackRange>("knifeAttackRange");
    t.field<&MeleeKnifeNew::damage>("damage").atLeast(0).unit("hit points");
    t.field<&MeleeKnifeNew::anim>("anim");
    t.field<&MeleeKnifeNew::cameraKnAnim>("cameraKnAnim");
    t.field<&MeleeKnifeNew::slash>("slash");
    t.field<&MeleeKnifeNew::knifeAnimation>("knifeAnimation");
    t.field<&MeleeKnifeNew::cameraKnifeAnim>("cameraKnifeAnim");
    t.field<&MeleeKnifeNew::waitTime>("waitTime");
    t.field<&MeleeKnifeNew::knifeGO>("knifeGO");
    t.field<&MeleeKnifeNew::defaultParticles>("defaultParticles");
    t.field<&MeleeKnifeNew::bloodParticles>("bloodParticles");
    t.field<&MeleeKnifeNew::woodParticles>("woodParticles");
    t.field<&MeleeKnifeNew::metalParticles>("metalParticles");
    t.field<&MeleeKnifeNew::concreteParticles>("concreteParticles");
    t.field<&MeleeKnifeNew::layerMask>("layerMask");
    t.field<&MeleeKnifeNew::go>("go");
    t.field<&MeleeKnifeNew::attack>("attack");
    t.field<&MeleeKnifeNew::audioConcrete>("audioConcrete");
    t.field<&MeleeKnifeNew::audioEnemy>("audioEnemy");
    t.field<&MeleeKnifeNew::audioMetal>("audioMetal");
    t.field<&MeleeKnifeNew::id>("id");
    t.field<&MeleeKnifeNew::knifeRenderers_>("knifeRenderers_");
    t.field<&MeleeKnifeNew::voice_>("voice_");
}
