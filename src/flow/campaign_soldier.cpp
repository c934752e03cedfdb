/*
 * Polls the health component every frame; a latch set before the report keeps one kill from being
 * counted twice.
 */
#include "flow/campaign_soldier.h"

#include "combat/enemy_damage_new.h"
#include "engine/engine.h"
#include "flow/level_manager.h"

void CampaignSoldier::onFrame() {
    auto* health = getComponent<EnemyDamageNew>();
    if (dead_ || !health || health->hitPoints > 0) return;
    dead_ = true;
    if (LevelManager* flow = LevelManager::m_instance.get()) flow->PlayerKilledAnEnemy();
    engine().destroy(object());
}
