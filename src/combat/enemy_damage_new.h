// Head shots on the campaign enemies' health.
//
// `EnemyDamageNew` here is only the part of that health component the head
// zone relies on: the head-shot flag, the multiplier and the damage
// operation. Its kill and ragdoll routine belong to the template component
// library and grow there.
//
// The head zone sits on the head collider's object, below the enemy's
// health on an ancestor. "ApplyDamage" travels upward from the hit
// collider, so the zone raises the flag before the same hit reaches the
// health, which multiplies that hit and clears the flag.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class EnemyDamageNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float hitPoints = 100;
    // The hit being processed is a head shot.
    bool headshot = false;
    float headDamageMultiplier = 2;

    // Subtracts `damage`, multiplied once when `headshot` is set.
    void ApplyDamage(float damage);

    static void answers(eng::AnswerTable& t);
};

class EnemyDamageHeadNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The health component of the same enemy.
    eng::Handle<EnemyDamageNew> enemyDamage;

    // The amount is left to the health; this only flags the head shot.
    void ApplyDamage(float damage);

    static void answers(eng::AnswerTable& t);
};
