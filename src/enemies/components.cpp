#include "enemies/components.h"

#include "engine/component_registry.h"
#include "enemies/base_monster.h"
#include "enemies/mon_attack.h"
#include "enemies/monster_solider.h"
#include "enemies/zombie.h"

void registerEnemyComponents(eng::ComponentRegistry& r) {
    r.add<AttackCheck>("AttackCheck");
    r.add<BaseMonster>("BaseMonster");
    r.add<MhitBox>("MhitBox");
    r.add<MonAttack>("MonAttack");
    r.add<MonsterSolider>("MonsterSolider");
    r.add<zhitbox>("zhitbox");
    r.add<zombie>("zombie");
}
