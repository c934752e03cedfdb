// What the autopilot's hands share: the geometry of looking and walking,
// how far one unit of look input turns the view, the clear way to walk,
// and a finger that keeps a person's pace between taps.
#pragma once

#include <cmath>
#include <span>

#include "engine/core/math.h"

namespace eng {
class Engine;
class SceneObject;
class Transform;
class UiButton;
}  // namespace eng
class MouseLookNew;

namespace app::pilot {

// A person's pace: between two taps of a finger.
inline constexpr double kBetweenTaps = 0.5;
// The largest look input of one frame: a quick swipe.
inline constexpr float kMaxLook = 1.5f;

inline float degrees(float radians) { return radians * 57.2957795f; }
inline float yawOf(eng::Vec3 d) { return degrees(std::atan2(d.x, d.z)); }
inline float pitchOf(eng::Vec3 d) { return degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z))); }
inline eng::Vec3 flat(eng::Vec3 v) { return {v.x, 0, v.z}; }

// The player's look of one axis, if it has one that can turn.
MouseLookNew* lookOf(const eng::SceneObject& player, bool yaw);
// Degrees the view turns this frame for one unit of look input.
float turnPerUnit(const eng::Engine& engine, const MouseLookNew* look);
// The look input that turns by `degrees` this frame, within a swipe.
float lookInput(float degrees, float perUnit);

// This frame's walking: of the eight ways around the player, the clear one
// (nothing at knee height within 2 m) that goes most the `wanted` way, as
// walk (along `forward`) and strafe; none when every clear way goes back
// more than a little. Hitting `goal` (or a part of it) does not block a way.
struct Steps {
    float walk = 0, strafe = 0;
};
Steps clearWay(eng::Engine& engine, const eng::Transform& player, eng::Vec3 wanted, eng::Vec3 forward,
               const eng::Transform* goal = nullptr);

// A step into cover: of the clear ways around the player (as clearWay's),
// the one whose spot a short step along is seen by the fewest of `eyes`
// (nothing standing between), when that is fewer than see the player where
// it stands. None when no step hides it better.
Steps coverWay(eng::Engine& engine, const eng::Transform& player, std::span<const eng::Vec3> eyes, eng::Vec3 forward);

eng::UiButton* buttonOf(eng::SceneObject* o);

// A finger: taps a button once `time` has reached the end of its pause;
// a tap counts when the button took it (shown and interactable).
class Finger {
public:
    bool tap(eng::UiButton* button, double time);
    // As a person reads the screen, or waits for a video.
    void pause(double time, double seconds) { notBefore_ = time + seconds; }
    bool ready(double time) const { return time >= notBefore_; }

private:
    double notBefore_ = 0;
};

}  // namespace app::pilot
