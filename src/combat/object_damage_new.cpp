/*
 * Wears down a prop's hit points and, when they run out, starts a timed routine that scores,
 * spawns the wreck and removes the prop. The score manager is looked up once at the first frame,
 * and scoring is skipped if there is none.
 */
#include "combat/object_damage_new.h"

#include "combat/manager_score.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void ObjectDamageNew::answers(eng::AnswerTable& t) { t.on<&ObjectDamageNew::ApplyDamage>(msg::ApplyDamage); }

void ObjectDamageNew::onFirstFrame() { scoreManager = findScoreManager(engine()); }

void ObjectDamageNew::ApplyDamage(float damage) {
    // Hits during the 0.3 s before removal stop here, so they cannot start Detonate again and
    // score twice.
    if (hitPoints <= 0) return;
    hitPoints -= damage;
    if (scoreManager) scoreManager->DrawCrosshair();
    if (hitPoints <= 0) startRoutine(Detonate(), op::Detonate);
}

eng::Routine ObjectDamageNew::Detonate() {
    if (scoreManager) scoreManager->addScore(pointsToAdd);
    if (deadReplacement) {
        eng::SceneObject& wreck = engine().spawn(deadReplacement, transform().position(), transform().rotation());
        auto* from = getComponent<eng::RigidBody>();
        auto* to = wreck.getComponent<eng::RigidBody>();
        // The motion carries over only if both objects have a rigid body; otherwise the wreck just
        // appears at the prop's pose.
        if (from && to) {
            to->setVelocity(from->velocity());
            to->setAngularVelocity(from->angularVelocity());
        }
    }
    co_await eng::seconds(0.3f);
    engine().destroy(object());
}

void ObjectDamageNew::fields(eng::FieldTable& t) {
    t.field<&ObjectDamageNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&ObjectDamageNew::scoreManager>("scoreManager");
    t.field<&ObjectDamageNew::deadReplacement>("deadReplacement");
    t.field<&ObjectDamageNew::pointsToAdd>("pointsToAdd");
}
