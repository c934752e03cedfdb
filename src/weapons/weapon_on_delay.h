// The held weapon lagging behind the look on its pivot: the local position
// trails the look axes around the rest position `def`, and the yaw leans
// into "Mouse X" (with `on`).
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

// Lag bounded to `maxAmount` per axis: 0.05 at the hip and 0.02 while
// "Fire2" (aiming) is held, whatever the editor set; the yaw to half of
// ±`maxAngle`. `def` is the local position on the first frame.
class WeaponOnDelay : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float amount = 0.02f;
    float maxAmount = 0.03f;
    float smooth = 3;
    eng::Vec3 def;
    float tiltAngle = 4;
    float maxAngle = 10;
    bool on = true;

    void onFirstFrame() override;
    void onFrame() override;
};

// The second kind: the offset scales with the frame time, the yaw is not
// bounded, and every value (`def` too) is the editor's.
class WeaponOnDelay2 : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float amount = 0;
    float maxAmount = 0;
    float smooth = 0;
    eng::Vec3 def;
    float tiltAngle = 0;
    bool on = false;

    void onFrame() override;
};
