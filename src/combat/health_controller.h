// A self-healing health pool whose maximum each hit lowers by a fixed amount.
//
// "ApplyDamage" carries an amount this pool ignores: every hit lowers
// `maxHitPoints` by `damage`, and `hitPoints` fall only when they exceed the
// lowered maximum. Regeneration never restores the lost maximum, does not
// run while the game is paused and does not start from 0. A maximum driven
// below 0 pins `hitPoints` at 0.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class HealthController : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Not used by the component.
    eng::Handle<eng::SceneObject> deathHandler;
    // Current maximum; lowered by each hit.
    float maxHitPoints = 100;
    // Not used by the component.
    float hitDamage = 3;
    // Hit points regained per second.
    float healingSpeed = 2;
    float hitPoints = 0;
    // What one hit removes from the maximum.
    float damage = 0;

    void ApplyDamage();
    float normalizedHealth() const { return hitPoints / maxHitPoints; }

    void onEnable() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    // Into [0, maxHitPoints]; 0 wins when the maximum is negative.
    void clampHitPoints();
};
