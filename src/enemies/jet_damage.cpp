/*
 * Counts a jet's hit points down and, on the hit that uses them up, turns it from a flying object
 * into a falling wreck that is removed later.
 */
#include "enemies/jet_damage.h"

#include "enemies/follow_waypoints_new.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void JetDamage::answers(eng::AnswerTable& t) { t.on<&JetDamage::ApplyDamage>(msg::ApplyDamage); }

void JetDamage::ApplyDamage(float d) {
    // The wreck can still be hit until it is removed; without this, each further hit would spawn
    // another explosion.
    if (dead) return;
    hitPoints -= d;
    if (hitPoints > 0) return;
    dead = true;
    if (auto* flight = getComponent<FollowWaypointsNew>()) flight->setEnabled(false);
    if (auto* body = getComponent<eng::RigidBody>()) {
        // A kinematic body ignores gravity, so both settings are needed for the fall.
        body->setKinematic(false);
        body->setUseGravity(true);
    }
    if (explosion) engine().spawn(explosion, transform().position(), transform().rotation());
    engine().destroy(object(), removeAfter);
}

void JetDamage::fields(eng::FieldTable& t) {
    t.field<&JetDamage::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&JetDamage::explosion>("explosion");
    t.field<&JetDamage::removeAfter>("removeAfter");
    t.field<&JetDamage::dead>("dead");
}
