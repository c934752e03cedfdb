// The held weapon's tilt on its pivot's local rotation, eased every frame
// by `smooth` × frame time.
#pragma once

#include "engine/scene/component.h"

// Turning: with `on`, yaw and roll lean against "Mouse X" and the pitch
// follows "Mouse Y", each by `tiltAngle` degrees per unit of input; without
// it the pivot eases back to no rotation.
class TiltWeapon2New : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float smooth = 4;
    float tiltAngle = 5;
    bool on = false;

    void onFrame() override;
};

// Strafing: the roll leans against "Horizontal" by `tiltAngle`, and is 0
// while "Fire2" (aiming) is held.
class TiltWeaponSidewaysNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float smooth = 4;
    float tiltAngle = 5;

    void onFrame() override;
};
