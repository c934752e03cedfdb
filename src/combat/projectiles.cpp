#include "combat/projectiles.h"

#include "engine/engine.h"

void LauncherNew::onCollisionEnter(const eng::Collision& c) {
    eng::SceneObject& touched = c.object();
    if (touched.name() == DamageTargetName)
        touched.send(msg::ApplyDamage, engine().random().range(minDamage, maxDamage), eng::Reach::Object,
                     eng::Receiver::Optional);
    engine().destroy(transform().root().object());
}

void Bullet::onFirstFrame() { engine().destroy(object(), 0.05f); }
