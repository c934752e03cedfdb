// Stands in for the component library's jet damage, with just what a jet
// needs to be shot down: "ApplyDamage" (any number) lowers `hitPoints`; at
// 0 the jet stops flying its waypoints (FollowWaypointsNew on its object is
// disabled), its rigid body drops under gravity, `explosion` is spawned
// at the jet, and the jet is removed `removeAfter` seconds later.
#pragma once

#include "engine/core/template.h"
#include "engine/scene/component.h"

class JetDamage : public eng::Component {
public:
    float hitPoints = 100;
    eng::Template explosion;
    float removeAfter = 10;
    bool dead = false;

    void ApplyDamage(float d);
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);
};
