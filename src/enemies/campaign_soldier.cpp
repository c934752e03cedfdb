/*
 * Polls the health component beside it each frame; `alive` drops before the kill is reported, so
 * the early return keeps one death from being counted twice.
 */
#include "enemies/campaign_soldier.h"

#include "combat/enemy_damage_new.h"
#include "engine/engine.h"
#include "engine/field_table.h"
#include "flow/level_manager.h"

void CampaignSoldier::onFrame() {
    auto* health = getComponent<EnemyDamageNew>();
    if (!alive || !health || health->hitPoints > 0) return;
    alive = false;
    if (LevelManager* flow = LevelManager::m_instance.get()) flow->PlayerKilledAnEnemy();
    engine().destroy(object());
}

void CampaignSoldier::fields(eng::FieldTable& t) { t.field<&CampaignSoldier::alive>("alive"); }
