// A ragdoll enemy that goes limp when hit, scores, and gets up again after
// falling below 0, plus the body-part zones that forward head hits to it.
//
// Body hit ("ApplyDamage", a timed routine): hit feedback, the loss, limp
// (its clip player is disabled), the die sound at its position, and 0.5 s
// later the score. Head hit (`Headshot`, from a body-part zone): the same at
// once with the head-shot score; from then on body hits are ignored until
// the enemy has got up. At 0 or below `GetUP` starts: strictly below 0 it
// waits 5 s, then the enemy stands with 10 hit points; at exactly 0 it stays
// limp for good.
#pragma once

#include <cstdint>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

class ManagerScore;

class EnemyDamageRagdollNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float hitPoints = 0;
    // Score for each body hit and each head hit.
    std::int32_t pointsToAdd = 0;
    std::int32_t headShotPoints = 0;
    // Found by the tag "ScoreManager" at the first frame.
    eng::Handle<ManagerScore> scoreManager;
    // A head hit is being processed; body hits are ignored meanwhile.
    bool headshot = false;
    // Played at the enemy's position on a body hit.
    eng::SoundClipRef dieSound;

    eng::Routine ApplyDamage(float damage);
    void Headshot(float headDamage);
    eng::Routine GetUP();

    void onFirstFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    void goLimp(bool limp);
    void fallIfDown();
};

// A body-part zone: forwards each hit, times `multiplier`, as a head hit.
class BodyPartsDamageNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<EnemyDamageRagdollNew> healthScript;
    float multiplier = 2;

    void ApplyDamage(float damage);

    static void answers(eng::AnswerTable& t);
};
