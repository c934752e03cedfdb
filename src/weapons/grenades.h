// The two thrown explosives after they leave the hand.
//
// GrenadeNew is a physical hand grenade (rigid body, sphere collider, sound
// emitter on its object): it bounces with a sound, grows its collider when
// fast so it does not tunnel, and blows up `explodeAfter` seconds after its
// first frame, or 0.1 s after any "ApplyDamage" (so one blast sets off the
// grenades near it).
//
// StickGrenadeScriptNew flies its own ballistic path by rays and sticks to
// the first thing its ray meets, through an anchor object under that thing
// which it then follows. Stuck, it beeps with a blinking light at intervals
// of `timer2` × (1, 0.9, 0.8, …), each followed by 0.1 s of light, and blows
// up `explodeAfter` seconds after sticking; a removed anchor (the thing it
// stuck to is gone) removes it without a blast. It too blows up 0.1 s after
// "ApplyDamage". One that never hits anything flies on.
//
// Either kind blows up once: a second fuse, damage message or explosion
// that comes due before the removal takes effect spawns nothing more.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}  // namespace eng

class GrenadeNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Fuse, in seconds from the first frame.
    float explodeAfter = 0;
    // The explosion (with its damage) and a second effect spawned with it.
    eng::Template explosion;
    eng::Template explosion2;
    // Bounce sound.
    eng::SoundClipRef soundHit;
    // Speed / 100, recomputed every physics step.
    float modifier = 0;

    // Whatever the amount: the blast 0.1 s later.
    eng::Routine ApplyDamage(std::int32_t amount);

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onCollisionEnter(const eng::Collision& c) override;

    static void answers(eng::AnswerTable& t);

private:
    eng::Routine Fuse();
    void blowUp();
    bool exploded_ = false;
};

class StickGrenadeScriptNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // What the flight ray can hit.
    eng::LayerMask layerMask = 0;
    // Sound on sticking.
    eng::SoundClipRef soundHit;
    eng::Vec3 velocity;
    // Position for this frame, and of the previous one.
    eng::Vec3 newPos;
    eng::Vec3 oldPos;
    // Stuck.
    bool hasHit = false;
    // Constant drift added to the velocity.
    eng::Vec3 direction;
    // The sticking hit.
    eng::RayHit hit;
    // Launch speed along the forward axis.
    float speed = 0;
    float forceToApply = 0;  // not read
    // Downward acceleration of the flight.
    float grenadeGravity = 0;
    // The anchor followed once stuck.
    eng::Handle<eng::SceneObject> follow;
    eng::Template explosion;
    // Current beep interval, and the first one (copied from `timer` on the first frame).
    float timer = 0;
    float timer2 = 0;
    eng::SoundClipRef soundBeep;
    // Carries the blinking light.
    eng::Handle<eng::SceneObject> lightPos;
    // The anchor again, watched for removal by the beeps.
    eng::Handle<eng::SceneObject> object;
    // Fuse, in seconds from sticking.
    float explodeAfter = 0;

    // Whatever the payload: the blast 0.1 s later.
    eng::Routine ApplyDamage();

    void onFirstFrame() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);

private:
    void fly();
    void stick(const eng::RayHit& at);
    eng::Routine Arm(eng::Handle<eng::SceneObject> anchor);
    eng::Routine Fuse();
    void setLight(bool on);
    void makeTrigger();
    void blowUp();
    // The thing it stuck to is gone: it goes too, and no fuse blows it up afterwards.
    void removeUnexploded();
    bool exploded_ = false;
};
