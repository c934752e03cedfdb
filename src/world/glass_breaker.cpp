/*
 * Brings several triggers to one break routine. Damage messages and collisions go through hit(),
 * which counts health down, while the Breakit flag and the BreakerGlass message break the pane
 * whatever its health.
 */
#include "world/glass_breaker.h"

#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "world/random_pick.h"

namespace {
const eng::Name kBreakerGlass{"BreakerGlass"};
constexpr std::int32_t kHitDamage = 10;
constexpr float kRemoveAfter = 5;
constexpr float kBreakSoundBlend = 0.9f;
}  // namespace

void glassBreaker::answers(eng::AnswerTable& t) {
    t.on<&glassBreaker::ApplyDamage>(msg::ApplyDamage);
    t.on<&glassBreaker::BreakerGlass>(kBreakerGlass);
}

void glassBreaker::onFirstFrame() { health = 50; }

void glassBreaker::onFrame() {
    if (!Breakit) return;
    BreakerGlass();
    // Cleared so that one request breaks the pane once and not on every following frame.
    Breakit = false;
}

void glassBreaker::ApplyDamage() { hit(); }

void glassBreaker::onCollisionEnter(const eng::Collision&) { hit(); }

void glassBreaker::hit() {
    // Below 0 means hits have already broken the pane, so a late one spawns no second set of
    // shards. Zero still counts as whole: 10 goes to 0 and the pane stands, the next hit gives -10
    // and breaks it.
    if (health < 0) return;
    health -= kHitDamage;
    if (health < 0) BreakerGlass();
}

void glassBreaker::BreakerGlass() {
    // Only hidden, since the object must stay to carry the sound and the shards until its removal.
    if (auto* pane = getComponent<eng::Renderer>()) pane->setEnabled(false);
    if (auto* box = getComponent<eng::BoxCollider>()) box->setEnabled(false);

    eng::Transform& self = transform();
    eng::SceneObject* shards = nullptr;
    if (brokenGlass) {
        shards = &engine().spawn(brokenGlass, self.position(), self.rotation());
        // The spawn call takes position and rotation only, so the scale has to be copied
        // separately.
        shards->transform().setLocalScale(self.localScale());
    }

    auto& emitter = object().addComponent<eng::SoundEmitter>();
    emitter.spatialBlend = kBreakSoundBlend;
    emitter.clip = randomEntry(engine().random(), breakSounds);
    emitter.play();

    engine().destroy(object(), kRemoveAfter);
    if (shards) shards->transform().setParent(&self);
}

void glassBreaker::fields(eng::FieldTable& t) {
    t.field<&glassBreaker::brokenGlass>("brokenGlass");
    t.field<&glassBreaker::breakSounds>("breakSounds");
    t.field<&glassBreaker::Breakit>("Breakit");
    t.field<&glassBreaker::health>("health").atLeast(0).unit("hit points");
}
