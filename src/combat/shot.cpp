/*
 * Spawns the projectile, then sends it its set-up before the caller gets the reference.
 */
#include "combat/shot.h"

#include "engine/scene/engine.h"

template <ProjectileSetUp T>
eng::SceneObject& fireBullet(eng::Engine& engine, const eng::Template& bullet, eng::Vec3 position, eng::Quat rotation,
                             const T& setUp) {
    eng::SceneObject& shot = engine.spawn(bullet, position, rotation);
    shot.send(msg::ShotSetUp<T>, setUp, eng::Reach::Upward, eng::Receiver::Required);
    return shot;
}

// The template's body is visible only here, so a type added to ProjectileSetUp also needs its own
// instantiation, or callers in other files fail to link.
template eng::SceneObject& fireBullet(eng::Engine&, const eng::Template&, eng::Vec3, eng::Quat,
                                      const SimpleBulletSetUp&);
template eng::SceneObject& fireBullet(eng::Engine&, const eng::Template&, eng::Vec3, eng::Quat, const BulletSetUp&);
template eng::SceneObject& fireBullet(eng::Engine&, const eng::Template&, eng::Vec3, eng::Quat, const RocketSetUp&);
