/*
 * Ties each combat component class to the text name under which content can ask for it. The
 * registry is only filled here; no component is created.
 */
#include "combat/components.h"

#include "combat/bullet_marks_new.h"
#include "combat/bullet_new.h"
#include "combat/bullet_simple_new.h"
#include "combat/enemy_damage_new.h"
#include "combat/enemy_damage_ragdoll_new.h"
#include "combat/health_controller.h"
#include "combat/object_damage_new.h"
#include "combat/projectiles.h"
#include "combat/ragdoll.h"
#include "combat/remove_after.h"
#include "engine/content/component_registry.h"

// Each string is the lookup key and repeats its class name. After renaming a class, keep the old
// string or change the content with it. Entries are in alphabetical order.
void registerCombatComponents(eng::ComponentRegistry& r) {
    r.add<BodyPartsDamageNew>("BodyPartsDamageNew");
    r.add<Bullet>("Bullet");
    r.add<BulletMarksNew>("BulletMarksNew");
    r.add<BulletNew>("BulletNew");
    r.add<BulletSimpleNew>("BulletSimpleNew");
    r.add<EnemyDamageHeadNew>("EnemyDamageHeadNew");
    r.add<EnemyDamageNew>("EnemyDamageNew");
    r.add<EnemyDamageRagdollNew>("EnemyDamageRagdollNew");
    r.add<HealthController>("HealthController");
    r.add<LauncherNew>("LauncherNew");
    r.add<ObjectDamageNew>("ObjectDamageNew");
    r.add<PenetrationNew>("PenetrationNew");
    r.add<RagdollInstantiatorNew>("RagdollInstantiatorNew");
    r.add<RemoveAfter>("RemoveAfter");
}
