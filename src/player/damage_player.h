// The kill zone: a trigger volume that kills the player on entry.
//
// Needs a trigger collider on its own object. Only the entering collider's
// own object counts: it must be tagged "Player" and carry the player health.
#pragma once

#include "engine/scene/component.h"

class DamagePlayer : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    void onTriggerEnter(eng::Collider& other) override;
};
