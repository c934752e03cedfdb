// The full body that only casts the player's shadow. Its clips follow the
// player's movement as the legs' do (see body_animation.h), with an aiming
// upper-body clip on the ground, and its spine bends to follow the aim
// point up and down: within ±`maxAngle` unless aiming down the sights
// ("Fire2"), not at all when prone. It turns on the spot when the legs do.
#pragma once

#include "player/body_animation.h"

class AnimationsNew;

class AnimationsShadowNew : public BodyAnimation {
public:
    static void fields(eng::FieldTable& t);
    // --- Editor fields and state, after the shared ones --------------------------
    // The aim point and the pivot its elevation is measured from.
    eng::Handle<eng::SceneObject> aimTarget, aimPivot;
    // The smoothed aim elevation, degrees.
    float aimAngleY = 0;
    // The three spine bones the aim bends.
    eng::Handle<eng::SceneObject> spineRot, spineRot2, spineRot3;
    // Roll taken off the bend, and the first spine bone's fixed local pitch, degrees.
    float adjust = 0;
    float adjustX = 0;
    // The elevation limit when not aiming down the sights, degrees.
    float maxAngle = 0;
    // The legs, whose turning speed this body copies.
    eng::Handle<AnimationsNew> anims;

    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

private:
    void aimSpine(float dt);
};
