// The impact mark the penetrating bullet leaves: picks a texture for the
// mark's renderer, a particle burst and a sound from the surface kind, and
// removes its object after `destroyAfter` seconds (3 for glass).
//
//   BODY       transparent      random BloodParticles   no sound
//   CONCRETE   random concrete  -                       entry: hitConcreteSound at hitVolume
//   WOOD       random wood      random WoodParticles    entry: hitWoodSound at hitVolume
//   METAL      random metal     -                       entry: hitMetalSound at volume 1
//   GLASS      random glass     -                       no sound
//   SENTRYGUN  transparent      random MetalParticles   hitMetalSound at hitVolume, entry or exit
//
// The mark object also carries a Renderer and a SoundEmitter; sounds play
// once on that emitter. The lists are editor data and must not be empty; a
// step whose list (or renderer, or emitter) is missing is skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"
#include "game/damage.h"

class BulletMarksNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The kinds of projectile the bullet reports.
    static constexpr std::int32_t kEntry = 1;
    static constexpr std::int32_t kExit = 3;

    std::vector<eng::TextureRef> concrete, wood, metal, glass;
    // For flesh and sentry-gun hits.
    eng::TextureRef transparent;
    std::vector<eng::Template> ConcreteParticles, WoodParticles, MetalParticles, GlassParticles, BloodParticles;
    std::vector<eng::SoundClipRef> hitWoodSound, hitMetalSound, hitConcreteSound;
    float hitVolume = 0;
    // Seconds the mark stays.
    float destroyAfter = 0;

    // Called right after the mark is spawned: `TypeOfProjectile` is kEntry or kExit.
    void BulletHitObject(HitTypeBullet HitObject, std::int32_t TypeOfProjectile);

private:
    void show(const eng::TextureRef& texture);
    void burst(const std::vector<eng::Template>& particles);
    void sound(const std::vector<eng::SoundClipRef>& clips, float volume);
    // A uniformly chosen element, or null for an empty list.
    template <class T>
    const T* pick(const std::vector<T>& list);
};
