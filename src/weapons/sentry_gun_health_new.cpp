/*
 * Ends the gun's life in one of two ways: damage messages wear down `hitPoints`, and a routine
 * started on the first frame waits out the service time. Both lead to `explode`, where `exploded_`
 * lets only the first call through. That call also stops the targeting component by writing its
 * `state`.
 */
#include "weapons/sentry_gun_health_new.h"

#include "combat/manager_score.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "weapons/sentry_gun_ai.h"

void SentryGunHealthNew::answers(eng::AnswerTable& t) { t.on<&SentryGunHealthNew::ApplyDamage>(msg::ApplyDamage); }

void SentryGunHealthNew::onFirstFrame() { startRoutine(serviceTime()); }

eng::Routine SentryGunHealthNew::serviceTime() {
    // Looked up before the wait, so that hits taken during service already reach the score
    // manager.
    scoreManager = findScoreManager(engine());
    co_await eng::seconds(selfDestryAfter);
    if (hitPoints >= 0) SelfDestruction();
}

void SentryGunHealthNew::ApplyDamage(float damage) {
    // Hits on a wreck draw no crosshair and score nothing. A gun configured with 0 hit points
    // ignores damage and is left to the timer.
    if (hitPoints <= 0) return;
    // May go below zero: 10 points less 25 leaves -15, which the timer's check then skips.
    hitPoints -= damage;
    if (scoreManager) scoreManager->DrawCrosshair();
    if (hitPoints <= 0) Detonate();
}

void SentryGunHealthNew::Detonate() { explode(true); }

void SentryGunHealthNew::SelfDestruction() {
    // Makes `ApplyDamage` ignore hits while the wreck is still there.
    hitPoints = 0;
    explode(false);
}

// A gun shot down to exactly 0 still passes the service timer's check; it must not blow up twice.
void SentryGunHealthNew::explode(bool scores) {
    if (exploded_) return;
    exploded_ = true;
    if (destroyParticles) engine().spawn(destroyParticles, transform().position(), transform().rotation());
    if (auto* sound = getComponent<eng::SoundEmitter>()) sound->play();
    if (scores && scoreManager) scoreManager->addScore(pointsToAdd);
    if (sentryGunAI) sentryGunAI->state = SentryGunAI::kDestroyed;
    // The delay keeps the object, and the emitter playing on it, in the scene for a while.
    engine().destroy(object(), 15);
}

void SentryGunHealthNew::fields(eng::FieldTable& t) {
    t.field<&SentryGunHealthNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&SentryGunHealthNew::scoreManager>("scoreManager");
    t.field<&SentryGunHealthNew::pointsToAdd>("pointsToAdd");
    t.field<&SentryGunHealthNew::sentryGunAI>("sentryGunAI");
    t.field<&SentryGunHealthNew::destroyParticles>("destroyParticles");
    t.field<&SentryGunHealthNew::selfDestryAfter>("selfDestryAfter");
}
