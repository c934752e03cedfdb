// Stands in for the soldier AI's death routine on a campaign enemy: once the
// enemy's EnemyDamageNew health runs out, it reports the kill to the level
// flow once and removes the enemy.
#pragma once

#include "engine/component.h"

class CampaignSoldier : public eng::Component {
public:
    void onFrame() override;

private:
    bool dead_ = false;
};
