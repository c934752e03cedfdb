/*
 * Binds enemy component classes to the strings that content uses for them, in one function that
 * hands class and string in pairs to the registry it is given. Each string repeats its class's
 * spelling exactly, odd capitals included. Nothing is kept here once the call returns.
 */
#include "enemies/components.h"

#include "enemies/base_monster.h"
#include "enemies/campaign_soldier.h"
#include "enemies/check_target_new.h"
#include "enemies/cover_point.h"
#include "enemies/enemy_sences.h"
#include "enemies/flying_movers.h"
#include "enemies/follow_waypoints_new.h"
#include "enemies/homing_rocket.h"
#include "enemies/jet_damage.h"
#include "enemies/keep_size_new.h"
#include "enemies/mon_attack.h"
#include "enemies/monster_solider.h"
#include "enemies/navigation_grid.h"
#include "enemies/navigation_place.h"
#include "enemies/soldier_difficulty.h"
#include "enemies/zombie.h"
#include "engine/content/component_registry.h"

void registerEnemyComponents(eng::ComponentRegistry& r) {
    // The string is written out apart from the type, so renaming a class in code leaves the string
    // as it was, and content that uses the old string depends on that.
    r.add<AttackCheck>("AttackCheck");
    r.add<BaseMonster>("BaseMonster");
    r.add<CampaignSoldier>("CampaignSoldier");
    r.add<CheckTargetNew>("CheckTargetNew");
    r.add<CoverPoint>("CoverPoint");
    r.add<EagleMover>("EagleMover");
    r.add<EnemySences>("EnemySences");
    r.add<FollowWaypointsNew>("FollowWaypointsNew");
    r.add<HomingRocket>("HomingRocket");
    r.add<JetDamage>("JetDamage");
    r.add<KeepSizeNew>("KeepSizeNew");
    r.add<MhitBox>("MhitBox");
    r.add<MonAttack>("MonAttack");
    r.add<MonsterSolider>("MonsterSolider");
    r.add<NavigationGrid>("NavigationGrid");
    r.add<NavigationPlace>("NavigationPlace");
    r.add<SoldierDifficulty>("SoldierDifficulty");
    r.add<zhitbox>("zhitbox");
    r.add<fly>("fly");
    r.add<zombie>("zombie");
}
