/*
 * Decides whether a cover point can be taken, from its occupant's state at each call.
 */
#include "enemies/cover_point.h"

#include "enemies/campaign_soldier.h"
#include "engine/scene/field_table.h"

bool CoverPoint::free() const {
    const CampaignSoldier* s = occupant.get();
    // A dead holder frees the place even while `occupant` still points to it.
    return !s || !s->alive;
}

void CoverPoint::fields(eng::FieldTable& t) { t.field<&CoverPoint::occupant>("occupant"); }
