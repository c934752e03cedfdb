// The simple bullet: flies frame by frame under its own motion, gravity and
// spread, ray casting the stretch it flew, and stops at the first thing it
// hits: a tag-chosen impact object there, "ApplyDamage", a push.
//
// Set up by "SetUp" with a SimpleBulletSetUp: damage, impact force, spread, speed.
#pragma once

#include "combat/shot.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class BulletSimpleNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // --- From "SetUp" ----------------------------------------------------------
    float damage = 0;
    float impactForce = 0;
    float speed = 0;
    // --- Flight state ------------------------------------------------------------
    eng::Vec3 velocity;
    eng::Vec3 newPos;
    eng::Vec3 oldPos;
    // Spread offset added to the velocity every frame.
    eng::Vec3 direction;
    float spread = 0;
    eng::RayHit hit;
    // --- Editor fields ---------------------------------------------------------
    // Downward acceleration, units per second squared.
    float bulletGravity = 0;
    // Lifetime in seconds.
    float destroyBulletAfter = 0;
    // Optional tracer, shown 0.02 s after set-up and turned along the flight.
    eng::Handle<eng::SceneObject> tracer;
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    // Impact objects by surface: "Untagged"/"Concrete", "Wood", "Metal",
    // "Enemy", "Glass"; any other tag gets none.
    eng::Template Concrete, Wood, Metal, Blood, Glass;

    // Takes the ballistics and aims; a timed routine (the tracer shows later).
    eng::Routine SetUp(SimpleBulletSetUp setUp);
    // Impact object, damage, push, and the bullet is gone.
    void OnHit(const eng::RayHit& hit, eng::Vec3 dir);

    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    const eng::Template* impactFor(eng::Name tag) const;
};
