/*
 * Dresses a freshly spawned impact mark according to the surface hit, then schedules its removal.
 * BulletHitObject chooses the effects and leaves the work to show, burst and sound, with pick
 * drawing a random element where there is a list. The mark must already be in its final place,
 * since particles spawn at its position and rotation.
 */
#include "combat/bullet_marks_new.h"

#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void BulletMarksNew::BulletHitObject(HitTypeBullet HitObject, std::int32_t TypeOfProjectile) {
    // Anything other than kEntry counts as an exit, which silences concrete, wood and metal but
    // not the sentry gun.
    const bool entry = TypeOfProjectile == kEntry;
    switch (HitObject) {
        case HitTypeBullet::BODY:
            show(transparent);
            burst(BloodParticles);
            break;
        case HitTypeBullet::CONCRETE:
            if (const auto* t = pick(concrete)) show(*t);
            if (entry) sound(hitConcreteSound, hitVolume);
            break;
        case HitTypeBullet::WOOD:
            if (const auto* t = pick(wood)) show(*t);
            burst(WoodParticles);
            if (entry) sound(hitWoodSound, hitVolume);
            break;
        case HitTypeBullet::METAL:
            if (const auto* t = pick(metal)) show(*t);
            if (entry) sound(hitMetalSound, 1);
            break;
        case HitTypeBullet::GLASS:
            // Overwrites the field itself, so the destroy call after the switch uses 3 seconds
            // whatever the template had set.
            destroyAfter = 3;
            if (const auto* t = pick(glass)) show(*t);
            break;
        case HitTypeBullet::SENTRYGUN:
            show(transparent);
            burst(MetalParticles);
            sound(hitMetalSound, hitVolume);
            break;
    }
    // Runs for every kind, so a mark that found no texture or particles is still removed.
    engine().destroy(object(), destroyAfter);
}

void BulletMarksNew::show(const eng::TextureRef& texture) {
    if (auto* r = getComponent<eng::Renderer>()) r->setMainTexture(texture);
}

void BulletMarksNew::burst(const std::vector<eng::Template>& particles) {
    // Two things can be absent: the list may be empty, giving a null pointer, or the chosen entry
    // may hold no template.
    if (const eng::Template* p = pick(particles); p && *p)
        engine().spawn(*p, transform().position(), transform().rotation());
}

void BulletMarksNew::sound(const std::vector<eng::SoundClipRef>& clips, float volume) {
    const eng::SoundClipRef* clip = pick(clips);
    auto* emitter = getComponent<eng::SoundEmitter>();
    if (clip && emitter) emitter->playOneShot(*clip, volume);
}

template <class T>
const T* BulletMarksNew::pick(const std::vector<T>& list) {
    if (list.empty()) return nullptr;
    // Relies on range leaving out its upper bound: a list of 4 gives an index from 0 to 3.
    return &list[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(list.size())))];
}

void BulletMarksNew::fields(eng::FieldTable& t) {
    t.field<&BulletMarksNew::concrete>("concrete");
    t.field<&BulletMarksNew::wood>("wood");
    t.field<&BulletMarksNew::metal>("metal");
    t.field<&BulletMarksNew::glass>("glass");
    t.field<&BulletMarksNew::transparent>("transparent");
    t.field<&BulletMarksNew::ConcreteParticles>("ConcreteParticles");
    t.field<&BulletMarksNew::WoodParticles>("WoodParticles");
    t.field<&BulletMarksNew::MetalParticles>("MetalParticles");
    t.field<&BulletMarksNew::GlassParticles>("GlassParticles");
    t.field<&BulletMarksNew::BloodParticles>("BloodParticles");
    t.field<&BulletMarksNew::hitWoodSound>("hitWoodSound");
    t.field<&BulletMarksNew::hitMetalSound>("hitMetalSound");
    t.field<&BulletMarksNew::hitConcreteSound>("hitConcreteSound");
    t.field<&BulletMarksNew::hitVolume>("hitVolume");
    t.field<&BulletMarksNew::destroyAfter>("destroyAfter");
}
