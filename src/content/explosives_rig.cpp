/*
 * Hangs a grenade thrower under the camera and gives it nested templates: the thrower holds the
 * grenade's, and each grenade holds the explosion's. Nothing but the thrower and its throw point
 * exists until a grenade is built.
 */
#include "content/explosives_rig.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "weapons/explosions.h"
#include "weapons/grenades.h"
#include "weapons/throwables.h"

namespace content {

namespace {

eng::Template explosion() {
    return eng::Template("Explosion", [](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Explosion");
        o.addComponent<ExplosionAdvancedNew>();
        return o;
    });
}

eng::Template handGrenade() {
    // Made once and copied into the builder, so all grenades share one explosion template.
    const eng::Template blast = explosion();
    return eng::Template("Hand Grenade", [blast](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Hand Grenade");
        o.addComponent<eng::RigidBody>().setMass(0.4f);
        o.addComponent<eng::SphereCollider>().setRadius(0.08f);
        o.addComponent<eng::SoundEmitter>();
        auto& g = o.addComponent<GrenadeNew>();
        g.explodeAfter = 3;
        g.explosion = blast;
        return o;
    });
}

}  // namespace

ScriptExplosives& addThrowables(eng::Engine& e, eng::SceneObject& mainCamera) {
    // Parented to the camera, so the throw point below turns with the view and stays 0.6 along its
    // z axis and 0.2 to the side.
    eng::SceneObject& hands = e.createObject("Throwables", &mainCamera.transform());
    hands.addComponent<eng::SoundEmitter>();
    eng::SceneObject& point = e.createObject("Throw Point", &hands.transform());
    point.transform().setLocalPosition({0.2f, 0, 0.6f});
    auto& t = hands.addComponent<ScriptExplosives>();
    t.grenade = handGrenade();
    t.spawnPos = &point;
    // About 15 m/s for the 0.4 kg grenade over one physics step.
    t.maxThrowForce = 10;
    t.mainCamera = &mainCamera;
    return t;
}

}  // namespace content
