// The common enemy of the waves.
//
// A zombie finds the player by tag and decides every 0.6 s: within its
// agent's stopping distance it faces the player and holds "Attack" (the
// attack animation's blow checks its claws, see MonAttack); farther away it
// walks to the player. Damage reaches it through its hit boxes (`zhitbox`),
// each with its multiplier, and counts 1.1 times once the damage card is
// taken. The first hit makes it run at speed 3; at 0 health it dies: the
// death animation, its agent stopped, the capsule of its first child off,
// one kill written to the wave spawner, and its object removed 2 s later.
//
// Its reach is measured on the ground plane, as its agent's stopping
// distance is: the player's origin stands a metre above the zombie's feet,
// so a straight-line measure would never come within the distance at which
// the agent halts, and the zombie would stand before the player unable to
// strike.
#pragma once

namespace eng {
class FieldTable;
}

#include "enemies/base_monster.h"

class zombie : public BaseMonster {
public:
    static void fields(eng::FieldTable& t);
    // The controller on the zombie's own object, found at creation; receives "Attack".
    eng::Handle<eng::AnimationStateController> ani;
    // Alive and acting.
    bool acticon = true;
    bool death = false;  // not read
    // Played on every hit-box hit.
    eng::Handle<eng::ParticleEmitter> bloodEffect;

    // A hit of `d` (1.1 × d with the damage card); ignored once dead.
    void ReduceHeal(float d);
    // The "hit" reaction, while alive.
    void Hit();
    // The chase, started by name at creation; ends at its first step after death.
    eng::Routine FindPlayer();
    // For editor-wired events: animation and agent at 0.2 of their speed for 5 s.
    eng::Routine TimeLow();

    void onCreate() override;

    static void answers(eng::AnswerTable& t);

private:
    void die();
};

// On each hit-box collider of a zombie.
class zhitbox : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<::zombie> zombie;
    // Damage multiplier; 0 unless set, which still lets the hit show.
    float multiple = 0;

    // The "ApplyDamage" message: `multiple` × d to the zombie, then its blood.
    void ApplyDamage(float d);

    static void answers(eng::AnswerTable& t);
};
