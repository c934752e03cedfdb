// The sentry gun's health: loses health per hit and at 0 or below explodes
// with a score; after `selfDestryAfter` seconds of service it explodes by
// itself, without a score. Exploding spawns the destruction particles,
// plays the gun's own sound emitter, parks the controller (state 2) and
// removes the gun 15 s later. A gun explodes once: the service timer of a
// gun already shot down does nothing.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

class ManagerScore;
class SentryGunAI;

class SentryGunHealthNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float hitPoints = 0;
    // Found by the tag "ScoreManager" at the first frame.
    eng::Handle<ManagerScore> scoreManager;
    std::int32_t pointsToAdd = 0;
    // The controller; state 2 stops its firing and parks it.
    eng::Handle<SentryGunAI> sentryGunAI;
    eng::Template destroyParticles;
    // Seconds of service before the gun destroys itself.
    float selfDestryAfter = 0;

    void ApplyDamage(float damage);
    void Detonate();
    void SelfDestruction();

    void onFirstFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    eng::Routine serviceTime();
    void explode(bool scores);
    bool exploded_ = false;
};
