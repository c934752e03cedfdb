// The claymore mine, planted by the throwables controller. Anything that
// enters its trigger volume arms it once (`touched`); an "ApplyDamage" on a
// part carrying ClaymoreDamageNew arms it whether or not it is touched, so
// a second message during a countdown starts a second one. Armed: the click,
// `explosionAfter` seconds, the explosion at `pos`, and 0.1 s later the
// whole mine (its root) is removed.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}  // namespace eng

class ClaymoreMineNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float hitPoints = 0;  // not read
    // Seconds from arming to the blast.
    float explosionAfter = 0;
    eng::Template explosion;
    // The arming click.
    eng::SoundClipRef activate;
    // Armed by something entering the volume.
    bool touched = false;
    // Where the explosion is spawned.
    eng::Handle<eng::SceneObject> pos;

    // The blast sequence.
    eng::Routine Explosion();

    void onTriggerEnter(eng::Collider& other) override;
};

// On a damageable part of the mine.
class ClaymoreDamageNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<ClaymoreMineNew> claymoremine;

    // Whatever the amount: the mine's blast sequence.
    void ApplyDamage();

    static void answers(eng::AnswerTable& t);
};
