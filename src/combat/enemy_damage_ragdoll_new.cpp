/*
 * Runs the hit, limp and get-up cycle of a ragdoll enemy. Body hits and head hits take separate
 * paths that both end in fallIfDown, which starts the recovery once the hit points are used up.
 * The hit points and the headshot flag decide which hits still count.
 */
#include "combat/enemy_damage_ragdoll_new.h"

#include "combat/manager_score.h"
#include "engine/media/animation.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

namespace {
const eng::Name kGetUP{"GetUP"};
}

void EnemyDamageRagdollNew::answers(eng::AnswerTable& t) {
    t.on<&EnemyDamageRagdollNew::ApplyDamage>(msg::ApplyDamage);
}

void EnemyDamageRagdollNew::onFirstFrame() { scoreManager = findScoreManager(engine()); }

void EnemyDamageRagdollNew::Headshot(float headDamage) {
    // A downed enemy takes no further head hits, so none of them scores or starts another
    // recovery.
    if (hitPoints <= 0) return;
    if (scoreManager) scoreManager->DrawCrosshair();
    headshot = true;
    hitPoints -= headDamage;
    goLimp(true);
    if (scoreManager) scoreManager->addScore(headShotPoints);
    fallIfDown();
}

eng::Routine EnemyDamageRagdollNew::ApplyDamage(float damage) {
    if (hitPoints <= 0 || headshot) co_return;
    if (scoreManager) scoreManager->DrawCrosshair();
    hitPoints -= damage;
    goLimp(true);
    if (dieSound) eng::playClipAt(engine(), dieSound, transform().position());
    co_await eng::seconds(0.5f);
    if (scoreManager) scoreManager->addScore(pointsToAdd);
    // Runs after the wait, so it tests the hit points as they stand now, including hits that
    // landed in that half second.
    fallIfDown();
}

eng::Routine EnemyDamageRagdollNew::GetUP() {
    if (hitPoints >= 0) co_return;
    co_await eng::seconds(5);
    hitPoints = 10;
    goLimp(false);
    // Cleared last, so body hits count again only once the enemy is back on its feet.
    headshot = false;
}

void EnemyDamageRagdollNew::goLimp(bool limp) {
    // Disabling the clip player stops animation from driving the pose; an enemy without one is
    // left as it is.
    if (auto* clips = getComponent<eng::ClipPlayer>()) clips->setEnabled(!limp);
}

void EnemyDamageRagdollNew::fallIfDown() {
    if (hitPoints <= 0) startRoutine(GetUP(), kGetUP);
}

void BodyPartsDamageNew::answers(eng::AnswerTable& t) { t.on<&BodyPartsDamageNew::ApplyDamage>(msg::ApplyDamage); }

void BodyPartsDamageNew::ApplyDamage(float damage) {
    // A hit of 30 with the default multiplier of 2 reaches Headshot as 60.
    if (healthScript) healthScript->Headshot(multiplier * damage);
}

void BodyPartsDamageNew::fields(eng::FieldTable& t) {
    t.field<&BodyPartsDamageNew::healthScript>("healthScript");
    t.field<&BodyPartsDamageNew::multiplier>("multiplier");
}

void EnemyDamageRagdollNew::fields(eng::FieldTable& t) {
    t.field<&EnemyDamageRagdollNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&EnemyDamageRagdollNew::pointsToAdd>("pointsToAdd");
    t.field<&EnemyDamageRagdollNew::headShotPoints>("headShotPoints");
    t.field<&EnemyDamageRagdollNew::scoreManager>("scoreManager");
    t.field<&EnemyDamageRagdollNew::headshot>("headshot");
    t.field<&EnemyDamageRagdollNew::dieSound>("dieSound");
}
