// The player's look: turns the body (yaw, mode MouseX) or the main camera
// (pitch, mode MouseY) from the look axes. The turn follows the user's
// sensitivity, the first camera's field of view, the global time scale and
// the stance; going prone eases the pitch into the prone limits. The firearm
// injects a view kick through `offsetX` / `offsetY` and `kickTime`: the
// offsets are added on every frame while `kickTime` is not yet below 0, then
// shrink by (3 + Δt) / 6.8 a frame. While no game time passes (time scale 0)
// the kick is held, neither applied nor decayed.
//
// Without `controllerScript`, `HUD` or `FirstCamera` the look does nothing.
#pragma once

#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/camera.h"
#include "player/look_sensitivity.h"

namespace eng {
class SceneObject;
}
class PlayerController;

class MouseLookNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };
    friend std::span<const eng::EnumName> enumNames(RotationAxes) {
        static constexpr eng::EnumName names[] = {{"MouseXAndY", static_cast<std::int64_t>(RotationAxes::MouseXAndY)},
                                                  {"MouseX", static_cast<std::int64_t>(RotationAxes::MouseX)},
                                                  {"MouseY", static_cast<std::int64_t>(RotationAxes::MouseY)}};
        return names;
    }

    RotationAxes axes = RotationAxes::MouseXAndY;
    // Effective sensitivity, recomputed every frame.
    float sensitivity = 0;
    float savedSensitivity = 2;
    // Yaw limits, degrees.
    float minimumX = -360, maximumX = 360;
    // Pitch limits in force, set every frame from the stance.
    float minimumY = 0, maximumY = 0;
    float normalMinimumY = -90, normalMaximumY = 85;
    float proneMinimumY = -20, proneMaximumY = 40;
    // Accumulated yaw and pitch, degrees; positive pitch looks up.
    float rotationX = 0, rotationY = 0;
    // View kick, degrees a frame, and the seconds it is held at full strength.
    float offsetX = 0, offsetY = 0;
    float kickTime = 0;
    // Its field of view scales the turn; the second cameras copy its local rotation.
    eng::Handle<eng::Camera> FirstCamera;
    std::vector<eng::Handle<eng::Camera>> SecondCamera;
    // Found in the scene on the first frame when not set.
    eng::Handle<LookSensitivity> HUD;
    eng::Handle<PlayerController> controllerScript;
    // Local rotation on the first frame: the look's zero.
    eng::Quat originalRotation;

    // Wraps once by 360 beyond ±360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void onFirstFrame() override;
    void onFrame() override;

private:
    void turnYaw(float input, float fov, float kick);
    void turnPitch(float input, float fov, float kick, bool prone, float dt);
    void turnBoth(float inputX, float inputY, float fov, float kickX, float kickY);
    // Each offset ← the smoothing step toward 0 with the offset as its velocity.
    void decayKick(float dt);
};

// A rigid body on the look's object never turns it.
void freezeBodyRotation(eng::SceneObject& object);
