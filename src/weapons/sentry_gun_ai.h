// Stand-in for the sentry gun's targeting and firing, which belong to a
// package outside this game (the template component library): only what
// the rest of the game relies on.
// While not destroyed it turns toward the nearest active object tagged
// "Enemy" within `range` and fires bullets of the combat spine from
// `muzzle` every `fireRate` seconds (spawned along the shot and set up
// through "SetUp"). State 2, set by SentryGunHealthNew when the gun is
// destroyed, stops the firing and leaves the gun parked where it points.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class SentryGunAI : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    static constexpr std::int32_t kDestroyed = 2;

    std::int32_t state = 0;
    float range = 30;
    // Seconds between shots.
    float fireRate = 0.2f;
    // The bullet template and where shots leave the barrel.
    eng::Template bullet;
    eng::Handle<eng::SceneObject> muzzle;
    // The template carries BulletNew (a BulletSetUp) rather than BulletSimpleNew (a SimpleBulletSetUp).
    bool penetratingBullets = false;
    // Ballistics handed to each bullet; `maxHits` and `bulletGravity` only to penetrating ones.
    float damage = 10;
    float impactForce = 10;
    float spread = 0.01f;
    float speed = 200;
    float maxHits = 1;
    float bulletGravity = 0;

    void onFrame() override;

private:
    eng::SceneObject* nearestEnemy() const;
    void fireAt(eng::Vec3 target);
    float reload_ = 0;
};
