// A destructible prop: loses health per hit and, at 0 or below, scores as a
// kill, swaps to a wreck that carries on with its motion, and disappears
// 0.3 s later.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

class ManagerScore;

class ObjectDamageNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float hitPoints = 0;
    // Found by the tag "ScoreManager" at the first frame.
    eng::Handle<ManagerScore> scoreManager;
    // The wreck, a template whose root carries a rigid body.
    eng::Template deadReplacement;
    std::int32_t pointsToAdd = 0;

    void ApplyDamage(float damage);
    eng::Routine Detonate();

    void onFirstFrame() override;

    static void answers(eng::AnswerTable& t);
};
