/*
 * Turns a hit on the head into a multiplied hit on the enemy's health. The two components share
 * one flag: the head zone raises it, and the health reads and clears it while taking the same hit,
 * so the zone must be called first.
 */
#include "combat/enemy_damage_new.h"

#include "engine/scene/field_table.h"
#include "game/damage.h"

void EnemyDamageNew::answers(eng::AnswerTable& t) { t.on<&EnemyDamageNew::ApplyDamage>(msg::ApplyDamage); }

void EnemyDamageNew::ApplyDamage(float damage) {
    if (headshot) {
        // With 100 hit points and a multiplier of 2, a head hit of 20 leaves 60; the flag is then
        // cleared, so a following body hit of 20 leaves 40.
        damage *= headDamageMultiplier;
        headshot = false;
    }
    hitPoints -= damage;
}

void EnemyDamageHeadNew::answers(eng::AnswerTable& t) { t.on<&EnemyDamageHeadNew::ApplyDamage>(msg::ApplyDamage); }

void EnemyDamageHeadNew::ApplyDamage(float) {
    if (enemyDamage) enemyDamage->headshot = true;
}

void EnemyDamageHeadNew::fields(eng::FieldTable& t) {
    t.field<&EnemyDamageHeadNew::enemyDamage>("enemyDamage").atLeast(0).unit("hit points");
}

void EnemyDamageNew::fields(eng::FieldTable& t) {
    t.field<&EnemyDamageNew::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&EnemyDamageNew::headshot>("headshot");
    t.field<&EnemyDamageNew::headDamageMultiplier>("headDamageMultiplier");
}
