// A small scene for the explosives: boxes and bodies, receivers that record
// what reaches them, the explosion template, the two grenades, the claymore
// and the charge as the level editor would set them up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_scene.h"
#include "weapons/c4_raycast_new.h"
#include "weapons/claymore_mine_new.h"
#include "weapons/explosions.h"
#include "weapons/grenades.h"

namespace explosives_test {

// A binary fraction of a second, so waits land on frames exactly.
inline constexpr float kFrame = 1.f / 64;

// Records every "ApplyDamage" that reaches its object, with the frame it came in.
struct DamageLog : eng::Component {
    std::vector<double> got;
    std::vector<std::int64_t> frames;
    void ApplyDamage(double d) {
        got.push_back(d);
        frames.push_back(engine().time().frameCount);
    }
    static void answers(eng::AnswerTable& t) { t.on<&DamageLog::ApplyDamage>(msg::ApplyDamage); }
};

struct Blast {
    float radius = 5, power = 10, damage = 100, timeout = 2;
};

inline eng::Template explosionTemplate(Blast b = {}) {
    return eng::Template("Explosion", [b](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Explosion");
        auto& x = o.addComponent<ExplosionAdvancedNew>();
        x.explosionRadius = b.radius;
        x.explosionPower = b.power;
        x.explosionDamage = b.damage;
        x.explosionTimeout = b.timeout;
        return o;
    });
}

inline const eng::SoundClipRef kBounce = eng::makeSound("bounce", 0.2f);
inline const eng::SoundClipRef kBeep = eng::makeSound("beep", 0.05f);
inline const eng::SoundClipRef kStick = eng::makeSound("stick", 0.2f);
inline const eng::SoundClipRef kClick = eng::makeSound("click", 0.1f);
// The layer the fliers' rays ignore in these scenes (the thrower's own).
inline constexpr int kOwnLayer = 9;

// The hand grenade: a body with a sphere collider, its emitter and the fuse.
inline eng::Template grenadeTemplate(eng::Template explosion, float fuse = 3,
                                     eng::Template second = marker("Grenade Smoke")) {
    return eng::Template("Grenade", [=](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Grenade");
        o.addComponent<eng::RigidBody>();
        o.addComponent<eng::SphereCollider>().setRadius(0.08f);
        o.addComponent<eng::SoundEmitter>();
        auto& g = o.addComponent<GrenadeNew>();
        g.explodeAfter = fuse;
        g.explosion = explosion;
        g.explosion2 = second;
        g.soundHit = kBounce;
        return o;
    });
}

struct StickySettings {
    float speed = 20, gravity = 0, timer = 1, fuse = 4;
};

// The sticky grenade with its collider, emitter and light holder.
inline eng::Template stickyTemplate(eng::Template explosion, StickySettings s = {}) {
    return eng::Template("Sticky Grenade", [=](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Sticky Grenade");
        o.setLayer(kOwnLayer);
        o.addComponent<eng::SphereCollider>().setRadius(0.05f);
        o.addComponent<eng::SoundEmitter>();
        eng::SceneObject& light = e.createObject("Light", &o.transform());
        light.addComponent<eng::LightSource>().setEnabled(false);
        auto& g = o.addComponent<StickGrenadeScriptNew>();
        g.layerMask = ~eng::layerBit(kOwnLayer);
        g.soundHit = kStick;
        g.speed = s.speed;
        g.grenadeGravity = s.gravity;
        g.explosion = explosion;
        g.timer = s.timer;
        g.soundBeep = kBeep;
        g.lightPos = &light;
        g.explodeAfter = s.fuse;
        return o;
    });
}

// The claymore: a trigger volume, a damageable part (a "DamageReceiver", so
// blasts reach it) and the explosion point.
inline eng::Template claymoreTemplate(eng::Template explosion, float after = 0.5f) {
    return eng::Template("Claymore", [=](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Claymore");
        o.addComponent<eng::SoundEmitter>();
        auto& volume = o.addComponent<eng::BoxCollider>();
        volume.setSize({2, 1, 2});
        volume.setTrigger(true);
        eng::SceneObject& body = e.createObject(std::string(objname::DamageReceiver), &o.transform());
        body.addComponent<eng::BoxCollider>().setSize({0.3f, 0.2f, 0.1f});
        eng::SceneObject& point = e.createObject("Blast Point", &o.transform());
        point.transform().setLocalPosition({0, 0.2f, 0});
        auto& mine = o.addComponent<ClaymoreMineNew>();
        mine.explosionAfter = after;
        mine.explosion = explosion;
        mine.activate = kClick;
        mine.pos = &point;
        body.addComponent<ClaymoreDamageNew>().claymoremine = &mine;
        return o;
    });
}

// The charge: flight, pivots, and the explosion it turns into.
inline eng::Template chargeTemplate(eng::Template explosion, float speed = 8, float gravity = 9.81f) {
    return eng::Template("C4", [=](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("C4");
        o.setLayer(kOwnLayer);
        o.addComponent<eng::SoundEmitter>();
        eng::SceneObject& heading = e.createObject("Heading", &o.transform());
        eng::SceneObject& flat = e.createObject("Flat", &heading.transform());
        auto& flight = o.addComponent<c4RaycastNew>();
        flight.layerMask = ~eng::layerBit(kOwnLayer);
        flight.soundHit = kStick;
        flight.speed = speed;
        flight.objectGravity = gravity;
        flight.adjustRotation = &heading;
        flight.adjustRot = &flat;
        flight.adjustRotY = &heading;
        o.addComponent<ScripotExplosion>().expl = explosion;
        return o;
    });
}

struct ExplosivesScene : GameScene {
    ExplosivesScene() : GameScene(kFrame) {}

    // A dynamic box that floats (no gravity) and records its damage.
    eng::SceneObject& body(const std::string& name, eng::Vec3 at, eng::Vec3 size) {
        eng::SceneObject& o = box(name, at, size);
        o.addComponent<eng::RigidBody>().setUseGravity(false);
        o.addComponent<DamageLog>();
        return o;
    }

    bool until(const std::function<bool()>& done, int limit = 2000) { return GameScene::until(done, limit); }
    double now() const { return engine.time().time; }
};

}  // namespace explosives_test
