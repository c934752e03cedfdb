/*
 * Heals a pool over time towards a ceiling that hits push down. Both the healing and the hits
 * finish in clampHitPoints, which keeps the current value within the ceiling.
 */
#include "combat/health_controller.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void HealthController::answers(eng::AnswerTable& t) { t.on<&HealthController::ApplyDamage>(msg::ApplyDamage); }

// Each enabling refills the pool, but only to the maximum that earlier hits have left.
void HealthController::onEnable() { hitPoints = maxHitPoints; }

void HealthController::onFrame() {
    const eng::Time& time = engine().time();
    if (time.deltaTime == 0 || time.timeScale == 0) return;
    if (hitPoints > 0) hitPoints += time.deltaTime * healingSpeed;
    clampHitPoints();
}

void HealthController::ApplyDamage() {
    // With a maximum of 100 and damage of 10, a pool at 95 drops to 90, while one at 60 stays at
    // 60.
    maxHitPoints -= damage;
    clampHitPoints();
}

// The order matters: a maximum of -5 gives min = -5, then max = 0. std::clamp would be undefined
// with bounds that way round.
void HealthController::clampHitPoints() { hitPoints = std::max(0.f, std::min(hitPoints, maxHitPoints)); }

void HealthController::fields(eng::FieldTable& t) {
    t.field<&HealthController::deathHandler>("deathHandler");
    t.field<&HealthController::maxHitPoints>("maxHitPoints").atLeast(0).unit("hit points");
    t.field<&HealthController::hitDamage>("hitDamage").atLeast(0).unit("hit points");
    t.field<&HealthController::healingSpeed>("healingSpeed");
    t.field<&HealthController::hitPoints>("hitPoints").atLeast(0).unit("hit points");
    t.field<&HealthController::damage>("damage").atLeast(0).unit("hit points");
}
