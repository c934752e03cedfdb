// The slash stroke, on the main camera. "KnifeAttack" starts it: the knife
// model shows, the knife and camera clips play, and for 0.3 s a ray cast
// every frame from the camera toward the aim point `go` damages, marks and
// pushes what lies closer than `knifeAttackRange`. By the hit object's tag:
//   "HitBox"     400 (unless on layer 24 and not named "DamageReceiver"),
//                the flesh sound, blood every frame of contact
//   "Enemy"      200 and the flesh sound
//   "Wood"       `damage`, wood particles
//   "Metal"      `damage`, metal particles and the metal sound
//   "SentryGun"  `damage`, metal particles
//   "Glass"      10000, every frame it is touched
//   "Concrete"   concrete particles and its sound, looping on the camera's
//                emitter until the stroke ends
// Each collider takes its damage once per stroke in a row: only the last one
// damaged (`id`) is remembered. Damage goes upward from the hit collider as
// "ApplyDamage", no receiver required. A rigid body hit is pushed along the
// camera's right axis by `force`. The knife hides `waitTime` after the stroke.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/name.h"
#include "engine/core/payload.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/media/animation.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/damage.h"

namespace eng {
class Renderer;
class SceneObject;
class SoundEmitter;
}  // namespace eng

class MeleeKnifeNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Push given to a hit rigid body.
    float force = 500;
    // Reach of the blade; a hit at this distance or farther is missed.
    float knifeAttackRange = 3;
    // Damage to wood, metal and sentry-gun targets.
    float damage = 300;
    // Play the knife model's stroke and the camera's stroke motion.
    eng::Handle<eng::ClipPlayer> anim;
    eng::Handle<eng::ClipPlayer> cameraKnAnim;
    eng::SoundClipRef slash;
    eng::Name knifeAnimation;
    eng::Name cameraKnifeAnim;
    // Seconds the knife stays visible after the stroke.
    float waitTime = 1;
    // The knife model; its renderers are shown only during a stroke.
    eng::Handle<eng::SceneObject> knifeGO;
    eng::Template defaultParticles;  // not used by the stroke
    eng::Template bloodParticles;
    eng::Template woodParticles;
    eng::Template metalParticles;
    eng::Template concreteParticles;
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    // Aim point: the blade ray points from the camera toward it.
    eng::Handle<eng::SceneObject> go;
    // The stroke is live.
    bool attack = false;
    eng::SoundClipRef audioConcrete;
    eng::SoundClipRef audioEnemy;
    eng::SoundClipRef audioMetal;
    // Instance id of the last collider damaged in this stroke.
    int id = 0;

    // The stroke, started by "KnifeAttack".
    eng::Routine KnifeAttack();

    // Hides the knife.
    void onFirstFrame() override;
    // The blade's ray while `attack`.
    void onFrame() override;

    static void answers(eng::AnswerTable& t) { t.on<&MeleeKnifeNew::KnifeAttack>(msg::KnifeAttack); }

private:
    // What the blade does to the thing it reached, by its tag; false when
    // nothing more happens this frame.
    bool cut(const eng::RayHit& hit);
    // The collider is not the last one damaged.
    bool fresh(const eng::RayHit& hit) const;
    // Remembers the collider and sends it the damage.
    void strike(const eng::RayHit& hit, const eng::Payload& amount);
    // `damage` to a fresh collider.
    void bladeDamage(const eng::RayHit& hit);
    void effect(const eng::Template& particles, const eng::RayHit& hit) const;
    // Plays on the camera's own emitter, unless something plays there already.
    void playIfIdle(const eng::SoundClipRef& sound, float volume, bool loop);
    void showKnife(bool shown);
    eng::SoundEmitter* voice();

    std::vector<eng::Handle<eng::Renderer>> knifeRenderers_;
    eng::Handle<eng::SoundEmitter> voice_;
};

// Marks the knife model the stroke shows; it holds nothing and does nothing.
class kNIFE : public eng::Component {};
