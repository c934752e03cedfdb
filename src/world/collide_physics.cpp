/*
 * Reacts once to a collision, with `collided` as the latch that both outcomes share; content can
 * preset it through the field table.
 */
#include "world/collide_physics.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {
constexpr float kHardHit = 1;
}

void collidePhysics::onFirstFrame() { myTransf = &object(); }

void collidePhysics::onCollisionEnter(const eng::Collision& c) {
    // A speed of exactly 1 is still ignored and leaves the latch open for a harder hit.
    if (collided || c.relativeVelocity.length() <= kHardHit) return;
    collided = true;
    if (thisIsHedgeHigh) {
        // Without a broken template the hedge still vanishes.
        if (HedgeHighpBrokPref) engine().spawn(HedgeHighpBrokPref, transform().position(), transform().rotation());
        engine().destroy(object());
    } else if (!getComponent<eng::RigidBody>()) {
        object().addComponent<eng::RigidBody>();
    }
}

void collidePhysics::fields(eng::FieldTable& t) {
    t.field<&collidePhysics::collided>("collided");
    t.field<&collidePhysics::myTransf>("myTransf");
    t.field<&collidePhysics::thisIsHedgeHigh>("thisIsHedgeHigh");
    t.field<&collidePhysics::HedgeHighpBrokPref>("HedgeHighpBrokPref");
}
