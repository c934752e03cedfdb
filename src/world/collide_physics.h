// A hedge or prop that reacts to the first hard hit (relative speed above
// 1): a high hedge is swapped for its broken template, anything else gets a
// rigid body so that physics takes it over. Later hits do nothing more.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class collidePhysics : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    bool collided = false;
    // The own transform, taken on the first frame.
    eng::Handle<eng::SceneObject> myTransf;
    bool thisIsHedgeHigh = false;
    eng::Template HedgeHighpBrokPref;

    void onFirstFrame() override;
    void onCollisionEnter(const eng::Collision& c) override;
};
