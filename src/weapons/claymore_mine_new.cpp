/*
 * Runs the mine's countdown as a routine that both triggers share: the volume starts it on entry,
 * and a damage message on a part starts it through that part's handle to the mine.
 */
#include "weapons/claymore_mine_new.h"

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "weapons/explosions.h"

void ClaymoreMineNew::onTriggerEnter(eng::Collider&) {
    if (!touched) startRoutine(Explosion());
}

eng::Routine ClaymoreMineNew::Explosion() {
    touched = true;
    if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(activate, 1);
    co_await eng::seconds(explosionAfter);
    // Looked up after the wait, so the blast appears where the marker is at that moment; without a
    // marker the mine's own transform serves.
    const eng::Transform& at = pos ? pos->transform() : transform();
    spawnExplosion(*this, explosion, at.position(), at.rotation());
    co_await eng::seconds(0.1f);
    engine().destroy(transform().root().object());
}

void ClaymoreMineNew::fields(eng::FieldTable& t) {
    t.field<&ClaymoreMineNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&ClaymoreMineNew::explosionAfter>("explosionAfter");
    t.field<&ClaymoreMineNew::explosion>("explosion");
    t.field<&ClaymoreMineNew::activate>("activate");
    t.field<&ClaymoreMineNew::touched>("touched");
    t.field<&ClaymoreMineNew::pos>("pos");
}

void ClaymoreDamageNew::fields(eng::FieldTable& t) { t.field<&ClaymoreDamageNew::claymoremine>("claymoremine"); }

void ClaymoreDamageNew::answers(eng::AnswerTable& t) { t.on<&ClaymoreDamageNew::ApplyDamage>(msg::ApplyDamage); }

void ClaymoreDamageNew::ApplyDamage() {
    // Started on the mine rather than on the damaged part. With an empty handle the message has no
    // effect.
    if (ClaymoreMineNew* mine = claymoremine.get()) mine->startRoutine(mine->Explosion());
}
