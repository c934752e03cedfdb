// Breathing while the weapon is held: the idle breathing clip of the
// pivot and the panting sound that swells while the player runs fast.
#pragma once

#include "engine/core/handle.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

class PlayerController;

// After every frame, cross-fades this object's clip player to
// "IdleAnimation" while the right mouse button is held, else to "Breath2".
class AnimationBreath : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    void onAfterFrame() override;

private:
};

// Marks the pivot that breathes while running; it holds nothing and does nothing.
class BreathRun : public eng::Component {};

// Every frame: above 8 m/s on the ground the volume of this object's sound
// emitter eases toward 0.075 (by a fifth of the frame time), otherwise
// toward 0 (by half of it). Without the mover or the motor nothing changes.
class RunBreathNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Current volume.
    float vol = 0;
    eng::Handle<eng::CharacterMover> controller;
    eng::Handle<PlayerController> codCon;

    void onFrame() override;
};
