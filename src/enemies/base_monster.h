// What the zombie and the boss have in common: their health, the player they
// go for, the agent that walks them and the animation state controller that
// shows their reactions. Both hit boxes forward damage the same way.
#pragma once

#include "engine/core/handle.h"
#include "engine/media/particles.h"
#include "engine/media/state_controller.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class BaseMonster : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Starting and maximum health.
    float Health = 100;
    float curHealth = 0;
    // The player's object; its transform is what the monster goes for.
    eng::Handle<eng::SceneObject> Player;
    // Its speed, stopping distance and destination are used.
    eng::Handle<eng::NavigationAgent> agent;
    // Receives "run", "hit" and "Death".
    eng::Handle<eng::AnimationStateController> animator;

protected:
    // The object tagged "Player", or empty.
    eng::Handle<eng::SceneObject> findPlayer() const;
};

// A hit box's forward: `owner` takes `multiple` × `damage`, then its blood
// effect plays. Without an owner the hit is lost.
template <class Owner>
void forwardHit(const eng::Handle<Owner>& owner, float multiple, float damage) {
    Owner* o = owner.get();
    if (!o) return;
    o->ReduceHeal(multiple * damage);
    if (o->bloodEffect) o->bloodEffect->play();
}
