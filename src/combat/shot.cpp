/*
 * Spawns a bullet and sends its launch values before returning, so the caller gets an object
 * already sent its set-up.
 */
#include "combat/shot.h"

#include "game/damage.h"
#include "engine/engine.h"

eng::SceneObject& fireBullet(eng::Engine& engine, const eng::Template& bullet, eng::Vec3 position, eng::Quat rotation,
                             std::span<const float> setUp) {
    eng::SceneObject& shot = engine.spawn(bullet, position, rotation);
    shot.send(msg::SetUp, setUp, eng::Reach::Upward, eng::Receiver::Required);
    return shot;
}
