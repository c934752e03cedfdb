// Frame time as the behaviours read it.
#pragma once

#include <cstdint>

namespace eng {

// Waits due within this many seconds of now count as due, so that five
// frames of 0.02 s end a wait of 0.1 s despite float rounding.
inline constexpr double kTimeEpsilon = 1e-6;

// Physics steps one frame runs at most; scaled time past them is dropped, so
// a huge time scale slows the world instead of hanging the frame. A frame of
// 1/60 s at kMaxTimeScale fits under it.
inline constexpr int kMaxPhysicsStepsPerFrame = 100;
// The largest time scale the console accepts.
inline constexpr float kMaxTimeScale = 100;

struct Time {
    // Scaled seconds of this frame; the step length inside a physics-step hook.
    float deltaTime = 0;
    // Scaled seconds since start (double inside, so long runs keep precision).
    double time = 0;
    float unscaledDeltaTime = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    // Length of one physics step in scaled seconds.
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
    // Frames per second the game asks the platform for; -1 is the platform's
    // default. Headless frames are driven from outside, so it is only kept.
    int targetFrameRate = -1;
};

}  // namespace eng
