/*
 * Gathers the component classes of the engine, the game folders and the firing range in one
 * registry, which openContent hands to the content loader.
 */
#include "combat/components.h"
#include "app/content_option.h"
#include "app/range_parts.h"
#include "enemies/components.h"
#include "engine/content/component_registry.h"
#include "flow/components.h"
#include "host/components.h"
#include "player/components.h"
#include "vehicles/components.h"
#include "weapons/components.h"
#include "world/components.h"

namespace app {

void registerGameComponents(eng::ComponentRegistry& r) {
    eng::registerEngineComponents(r);
    registerCombatComponents(r);
    registerWeaponComponents(r);
    registerEnemyComponents(r);
    registerFlowComponents(r);
    registerPlayerComponents(r);
    registerHostComponents(r);
    registerVehicleComponents(r);
    registerWorldComponents(r);
    // The firing range's counters live with the program that runs the range.
    r.add<RangeTally>("RangeTally");
    // The string is the name the registry knows the class by, so changing it means changing the
    // content files that use it.
    r.add<TargetCounter>("TargetCounter");
    r.add<SpawnCounter>("SpawnCounter");
    r.add<RangeMuzzle>("RangeMuzzle");
    r.add<ExplosiveStand>("ExplosiveStand");
    r.add<RangeMover>("RangeMover");
    r.add<RangeDetonator>("RangeDetonator");
}

}  // namespace app
