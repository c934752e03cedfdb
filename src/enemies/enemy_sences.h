// An enemy's eyes: a sphere trigger on a child of the enemy (its radius is
// the sight range) that, while the player stays inside it, sets
// `playerInSight` when the player is inside the view cone and the first
// thing a ray from the eye meets is the player.
//
// The cone is measured from the sensor's position about its forward axis.
// The eye is the sensor's position raised one unit along its up axis; the
// ray goes from the eye toward the player's position, as far as the radius,
// against every layer. (A ray from the eye parallel to the line from the
// sensor would pass a unit above the player's origin, which is the middle
// of the player's capsule, and only graze its top.) Each sighting logs
// "I SEE U!!!" (every physics step it holds). Only leaving the sphere clears
// the flag: hiding behind a wall inside it does not. A dead owner (its
// `alive` clear) sees nothing.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class SphereCollider;
}  // namespace eng
class CampaignSoldier;

class EnemySences : public eng::Component {
public:
    // Full opening angle of the view cone, degrees.
    float fieldOfViewAngle = 110;
    bool playerInSight = false;
    // --- Found on the first frame ----------------------------------------------
    // The enemy on the root of the sensor's hierarchy.
    eng::Handle<CampaignSoldier> enemyScript;
    // The sensor's own trigger sphere.
    eng::Handle<eng::SphereCollider> col;
    // The object tagged "Player".
    eng::Handle<eng::SceneObject> player;

    void onFirstFrame() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    static void fields(eng::FieldTable& t);

private:
    bool sees(const eng::SceneObject& target) const;
};
