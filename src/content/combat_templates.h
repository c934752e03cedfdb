// The combat templates a level designer places: bullets of both kinds, the
// impact objects and the bullet mark they leave, the targets that take the
// damage, the wreck a prop turns into and the score manager they report to.
// One function per template; every level that needs one builds it here.
//
// A template's copies start at the origin; the spawner places them. Each
// maker takes an optional `extra`, run on the root of every copy, through
// which a level adds components of its own (the firing range's counters).
#pragma once

#include <functional>
#include <string>

#include "game/damage.h"
#include "engine/assets.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/template.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace content {

using Extra = std::function<void(eng::SceneObject& root)>;

// --- Effects -------------------------------------------------------------------

// A one-off particle burst that removes itself when it is over.
eng::Template makeParticlesTemplate(std::string name, float seconds = 0.5f, const Extra& extra = {});

// The particle bursts impacts and marks draw from, one per surface.
struct ImpactParticles {
    eng::Template concrete, wood, metal, glass, blood;
};
ImpactParticles makeImpactParticles();

// What the simple bullet leaves on one surface: a short burst and a hit
// sound (none given: silent), removed after `seconds`.
eng::Template makeImpactTemplate(std::string name, eng::SoundClipRef sound, float seconds = 2,
                                 const Extra& extra = {});

// The simple bullet's impact objects, one per surface it knows; flesh and
// glass are silent.
struct ImpactTemplates {
    eng::Template concrete, wood, metal, blood, glass;
};
// `extra(root, surface)` runs on each copy of the impact for `surface`.
ImpactTemplates makeImpactTemplates(const std::function<void(eng::SceneObject&, HitTypeBullet)>& extra = {});

// The penetrating bullet's mark: a renderer, a sound emitter and
// BulletMarksNew with two textures for each surface, a burst for each
// particle list and two clips for each sound list, so no list is empty.
eng::Template makeMarkTemplate(const ImpactParticles& particles, float destroyAfter = 10, const Extra& extra = {});

// --- Bullets -------------------------------------------------------------------

struct BulletSettings {
    float gravity = 9.81f;  // the simple bullet's; the penetrating one takes its gravity from "SetUp"
    float lifetime = 2;     // seconds
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
};

// BulletSimpleNew with a hidden tracer child, stopping at the first hit.
eng::Template makeBulletSimpleTemplate(const BulletSettings& settings, const ImpactTemplates& impacts,
                                       const Extra& extra = {});
// BulletNew with a tracer that turns along the flight, marking with `mark`.
eng::Template makeBulletTemplate(const BulletSettings& settings, const eng::Template& mark,
                                 const Extra& extra = {});

// --- Targets -------------------------------------------------------------------

// A static box of `size` (centred on its object) with a renderer, tagged by
// its surface: walls, floors, target panels.
eng::Template makePanelTemplate(std::string name, eng::Name tag, eng::Vec3 size, const Extra& extra = {});
// A panel penetrating bullets can pass for `count` of their budget.
eng::Template makePenetrablePanelTemplate(std::string name, eng::Name tag, eng::Vec3 size, int count = 1,
                                          const Extra& extra = {});

struct EnemySettings {
    float hitPoints = 100;
    std::int32_t pointsToAdd = 10;      // per body hit
    std::int32_t headShotPoints = 50;   // per head hit
    float headMultiplier = 2;
    eng::SoundClipRef dieSound;
};

// A standing enemy that goes limp when hit and gets up again: a box body and
// a sphere head (both tagged "Enemy") under a root with
// EnemyDamageRagdollNew and a clip player that idles; the head forwards
// its hits with BodyPartsDamageNew. The root's origin is at its feet.
eng::Template makeRagdollEnemyTemplate(const EnemySettings& settings, const Extra& extra = {});
// The same figure with the library's EnemyDamageNew health and an
// EnemyDamageHeadNew head; it does not score.
eng::Template makeEnemyTemplate(const EnemySettings& settings, const Extra& extra = {});

// What a destroyed prop leaves: a dynamic box that tumbles on.
eng::Template makeWreckTemplate(std::string name, eng::Name tag, eng::Vec3 size, const Extra& extra = {});

struct PropSettings {
    eng::Vec3 size{1, 1, 1};
    eng::Name tag = tag::Wood;
    float mass = 30;
    float hitPoints = 60;
    std::int32_t pointsToAdd = 100;
    eng::Template wreck;
};
// A prop on a dynamic rigid body with ObjectDamageNew; origin at its centre.
eng::Template makePropTemplate(std::string name, const PropSettings& settings, const Extra& extra = {});

struct HealthPoolSettings {
    eng::Vec3 size{1, 2, 1};
    eng::Name tag = tag::Metal;
    float maxHitPoints = 100;
    float healingSpeed = 2;
    float damage = 5;  // the maximum lost per hit
};
// A static block with the self-healing HealthController.
eng::Template makeHealthPoolTemplate(const HealthPoolSettings& settings, const Extra& extra = {});

struct SentryGunSettings {
    float hitPoints = 80;
    std::int32_t pointsToAdd = 200;
    float selfDestructAfter = 600;  // seconds of service
    // How far it looks for objects tagged "Enemy"; 0 leaves it idle.
    float range = 30;
    eng::Template bullet;  // simple bullets; none: it never fires
    eng::Template destroyParticles;
};
// A sentry gun tagged "SentryGun": a box kSentryGunHeight tall (centred on
// its origin) with SentryGunHealthNew, its SentryGunAI, the explosion sound
// on its emitter and a "Muzzle" child.
inline constexpr float kSentryGunHeight = 1.2f;
eng::Template makeSentryGunTemplate(const SentryGunSettings& settings, const Extra& extra = {});

// The score manager tagged "ScoreManager", with its hit, reward, buy and
// announcer clips and the emitters that play them.
eng::Template makeScoreManagerTemplate(const Extra& extra = {});

}  // namespace content
