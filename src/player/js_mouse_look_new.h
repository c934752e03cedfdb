// A plain look with fixed per-axis sensitivities: no stance, field of view,
// time scale or kick. Note the axis numbering differs from MouseLookNew's.
#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

class JSmouseLookNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    enum class RotationAxes2 { MouseX = 0, MouseY = 1, MouseXandY = 2 };
    friend std::span<const eng::EnumName> enumNames(RotationAxes2) {
        static constexpr eng::EnumName names[] = {{"MouseX", static_cast<std::int64_t>(RotationAxes2::MouseX)},
                                                  {"MouseY", static_cast<std::int64_t>(RotationAxes2::MouseY)},
                                                  {"MouseXandY", static_cast<std::int64_t>(RotationAxes2::MouseXandY)}};
        return names;
    }

    RotationAxes2 axes = RotationAxes2::MouseX;
    // Degrees per unit of axis input.
    float sensitivityX = 0, sensitivityY = 0;
    float minimumX = 0, maximumX = 0;
    float minimumY = 0, maximumY = 0;
    float rotationX = 0, rotationY = 0;
    eng::Quat originalRotation;

    // The same rule as MouseLookNew::ClampAngle.
    static float ClampAngle(float angle, float min, float max);

    void onFirstFrame() override;
    // MouseX turns about the own up axis with no limits; MouseY sets the
    // pitch clamped without wrapping, keeping the yaw; MouseXandY composes
    // both onto the first frame's rotation.
    void onFrame() override;
};
