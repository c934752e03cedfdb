// The penetrating bullet and the penetration cost of the objects it can pass.
//
// It flies like the simple bullet. An object with `PenetrationNew` whose
// `count` fits the remaining budget `maxHits` is entered: an entry mark and
// damage, then, while `penetrated`, a ray cast backwards over each frame's
// stretch finds the exit and leaves a silent exit mark (no damage). Anything
// else stops it: an object without a cost, a cost above the budget, a rigid
// body (pushed), or a budget that reaches 0.
//
// Set up by "SetUp" with a BulletSetUp: damage, impact force, penetration
// budget, gravity (exactly 0: speed ÷ 25), spread, speed.
//
// The tracer `rotate`: "SetUp" shows it, and the bullet's first frame, which
// always comes later (the shooter sends "SetUp" right after spawning), hides
// it again; it stays hidden for the flight.
#pragma once

#include <cstdint>
#include <span>

#include "combat/shot.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "game/damage.h"

namespace eng {
class SceneObject;
}

// On a penetrable object: the budget passing through it costs.
class PenetrationNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    std::int32_t count = 1;
};

class BulletNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float damage = 0;
    // Remaining penetration budget.
    float maxHits = 0;
    float bulletGravity = 0;
    float impactForce = 0;
    float speed = 0;
    // Lifetime in seconds (editor).
    float destroyBulletAfter = 0;
    eng::Vec3 velocity;
    eng::Vec3 newPos;
    eng::Vec3 oldPos;
    // The bullet must stop; it is removed at the end of the frame's step.
    bool hasHit = false;
    // Spread offset added to the velocity every frame.
    eng::Vec3 direction;
    float spread = 0;
    // Last front or back hit.
    eng::RayHit hit;
    // Surface of the last mark.
    HitTypeBullet hitType = HitTypeBullet::BODY;
    // The mark object, carrying BulletMarksNew (editor).
    eng::Template bulletMarksTemplate;
    // Instance ids of the collider last entered and last exited.
    std::int32_t id = 0;
    std::int32_t id2 = 0;
    // Optional tracer (editor).
    eng::Handle<eng::SceneObject> rotate;
    // Turn the tracer along the flight every frame (editor).
    bool bulletRotation = false;
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    // Inside an object, looking for the exit.
    bool penetrated = false;

    void SetUp(const BulletSetUp& setUp);
    // Entry: spend the budget or stop, entry mark, damage, push.
    void OnHit(const eng::RayHit& hit, eng::Vec3 dir);
    // Exit: a silent mark, no damage.
    void OnBackHit(const eng::RayHit& hit);

    void onFirstFrame() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    // A mark at the hit, 0.01 off the surface, parented to the hit object.
    void leaveMark(const eng::RayHit& h, std::int32_t typeOfProjectile);
};
