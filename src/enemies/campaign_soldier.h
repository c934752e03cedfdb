// Stands in for the soldier AI package's enemy: it has no state machine,
// only what the rest of the game reads of it. Once its health (the
// EnemyDamageNew on its object) runs out it is no longer `alive`, reports
// the kill to the level flow and leaves.
#pragma once

#include "engine/component.h"

class CampaignSoldier : public eng::Component {
public:
    // Read by its senses (EnemySences): a dead soldier sees nothing.
    bool alive = true;

    void onFrame() override;
    static void fields(eng::FieldTable& t);
};
