#include "combat/enemy_damage_new.h"

#include "game/damage.h"

void EnemyDamageNew::answers(eng::AnswerTable& t) { t.on<&EnemyDamageNew::ApplyDamage>(msg::ApplyDamage); }

void EnemyDamageNew::ApplyDamage(float damage) {
    if (headshot) {
        damage *= headDamageMultiplier;
        headshot = false;
    }
    hitPoints -= damage;
}

void EnemyDamageHeadNew::answers(eng::AnswerTable& t) { t.on<&EnemyDamageHeadNew::ApplyDamage>(msg::ApplyDamage); }

void EnemyDamageHeadNew::ApplyDamage(float) {
    if (enemyDamage) enemyDamage->headshot = true;
}
