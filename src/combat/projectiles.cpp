/*
 * Handles two short-lived projectiles: one deals random damage to a target matched by exact name
 * and vanishes on any collision, the other removes itself on a timer.
 */
#include "combat/projectiles.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void LauncherNew::onCollisionEnter(const eng::Collision& c) {
    eng::SceneObject& touched = c.object();
    if (touched.name() == DamageTargetName)
        touched.send(msg::ApplyDamage, engine().random().range(minDamage, maxDamage), eng::Reach::Object,
                     eng::Receiver::Optional);
    // Destroys from the root, so parents of the colliding part go too.
    engine().destroy(transform().root().object());
}

void Bullet::onFirstFrame() { engine().destroy(object(), 0.05f); }

void Bullet::fields(eng::FieldTable&) {}

void LauncherNew::fields(eng::FieldTable& t) {
    t.field<&LauncherNew::minDamage>("minDamage").atLeast(0).unit("hit points");
    t.field<&LauncherNew::maxDamage>("maxDamage").atLeast(0).unit("hit points");
    t.field<&LauncherNew::DamageTargetName>("DamageTargetName");
}
