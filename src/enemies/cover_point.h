// A place a level marks where a soldier can stand behind something (a
// wall, a crate, a wreck) and fight from. At most one soldier holds it at a
// time: the one that chose it, until that one leaves it or dies.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class CampaignSoldier;

class CoverPoint : public eng::Component {
public:
    // The soldier holding it; none while free.
    eng::Handle<CampaignSoldier> occupant;

    bool free() const;
    static void fields(eng::FieldTable& t);
};
