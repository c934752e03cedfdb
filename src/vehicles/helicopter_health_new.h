// The helicopter's hit points. At 200 or less it smokes and burns, loses
// the controls and 20 points a second; at 0 it detonates once: a player
// aboard is put back on the ground first, the wreck (`deadReplacement`)
// comes loose and gets "Enable", the whole helicopter (the body's parent)
// is removed and the level fails.
//
// RotorHitNew sits on the rotor's trigger: whatever enters it gets a hit
// effect, and the helicopter 100 damage while it has more than 100 points.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}
class HelicopterControllerNew;
class UseHelicopterScript;

class HelicopterHealthNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float hitPoints = 0;
    // Not read.
    float maximumHitPoints = 0;
    float gotHitTimer = 0;
    // The wreck, and the smoke and fire (a particle emitter and a sound emitter).
    eng::Handle<eng::SceneObject> deadReplacement;
    eng::Handle<eng::SceneObject> particle;
    // Not read.
    eng::Template explosion;
    eng::Handle<eng::SceneObject> mySkin;
    // The flight model on this object, found on the first frame.
    eng::Handle<HelicopterControllerNew> controllScript;
    // Destruction has happened.
    bool callFunction = false;
    eng::Handle<UseHelicopterScript> vScript;

    void ApplyDamage(float damage);
    void Detonate();

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);
};

class RotorHitNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Template hitTemplate;
    eng::Handle<HelicopterHealthNew> hhp;

    void onTriggerEnter(eng::Collider& other) override;
};
