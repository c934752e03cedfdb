// Distance switches: keep far-away props, or the bodies of far-away AI
// soldiers, switched off while the player is `MinDistance` away or more.
//
// From the first frame on, one second later and then every second, the
// distance from `Thisobj` to the player (the object tagged "Player", found
// on the first frame) is measured into `dis` and the switch set to
// `dis` < `MinDistance`. The check is a repeating delayed call, which the
// engine runs while the object is inactive too: a prop that switched its
// own object off still sees the player come back and switches it on again.
#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

// What both switches share: the schedule and the distance.
class DistanceSwitch : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::SceneObject> Player;
    eng::Handle<eng::SceneObject> Thisobj;
    std::int32_t MinDistance = 0;
    // The distance last measured.
    float dis = 0;

    // The repeating check.
    void CheckDistance();

    void onFirstFrame() override;

    static void answers(eng::AnswerTable& t);

protected:
    virtual void setNear(bool near) = 0;
};

// Shows its own object exactly while the player is near.
class DistanceBaseActivation : public DistanceSwitch {
protected:
    void setNear(bool near) override;
};

// Switches the AI animation component on its object and the object of the
// soldier's body on exactly while the player is near.
class DistanceBaseActivation1 : public DistanceSwitch {
protected:
    void setNear(bool near) override;
};
