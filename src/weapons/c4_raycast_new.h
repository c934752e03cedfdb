// The remote charge in flight and at rest. It flies its own ballistic path
// by rays (see ray_flight.h), turns its model along the path, and where its
// ray meets something it settles flat on the surface with the landing
// sound: on an object tagged "Metal" it sticks through an anchor under that
// object and rides along with it (a removed anchor leaves it where it is);
// anywhere else it stays where it landed. ScripotExplosion on the same
// object turns it into its explosion when the gadget detonates it.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}  // namespace eng

class c4RaycastNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // What the flight ray can hit.
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    // Landing sound.
    eng::SoundClipRef soundHit;
    eng::Vec3 velocity;
    // Position for this frame, and of the previous one.
    eng::Vec3 newPos;
    eng::Vec3 oldPos;
    // Stuck to a metal object.
    bool hasHit = false;
    // Drift added to the velocity: the forward axis, set on the first frame.
    eng::Vec3 direction;
    // The landing hit.
    eng::RayHit hit;
    // Launch speed along the forward axis.
    float speed = 0;
    // Model pivot turned along the flight path.
    eng::Handle<eng::SceneObject> adjustRotation;
    float forceToApply = 0;  // not read
    // Downward acceleration of the flight.
    float objectGravity = 0;
    // The anchor followed once stuck.
    eng::Handle<eng::SceneObject> follow;
    // Model pivots: lying flat on the surface, and the heading.
    eng::Handle<eng::SceneObject> adjustRot;
    eng::Handle<eng::SceneObject> adjustRotY;

    void onFirstFrame() override;
    void onFrame() override;
    void onCollisionEnter(const eng::Collision& c) override;

private:
    void fly();
    void land(const eng::RayHit& at);
    // Turns `adjustRot` toward `target` over a frame or two.
    eng::Routine Settle(eng::Quat target);
    void playHit();

    // Came to rest on something that is not metal: the flight is over.
    bool resting_ = false;
};
