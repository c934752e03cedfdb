// The play position shared by sounds, animation clips and particle runs.
#pragma once

#include <cmath>

#include "engine/core/assets.h"

namespace eng {

// Positions within this of the end count as the end, so a 0.3 s clip played
// in 0.1 s frames ends on the third frame whatever the float steps add up to.
inline constexpr double kPlayheadEndTolerance = 1e-6;

// Moves `time` by `dt` (negative plays backwards) over `length` seconds.
// Returns false when a Wrap::Once run has passed either end; the caller then
// stops and rewinds. Loop wraps into [0, length); ClampForever never ends.
inline bool advancePlayhead(double& time, double dt, double length, Wrap wrap) {
    time += dt;
    switch (wrap) {
        case Wrap::Once: return time >= 0 && time < length - kPlayheadEndTolerance;
        case Wrap::Loop:
            if (length <= kPlayheadEndTolerance) {
                time = 0;
            } else if (time < 0 || time >= length - kPlayheadEndTolerance) {
                time -= std::floor(time / length) * length;
                if (time >= length - kPlayheadEndTolerance) time = 0;
            }
            return true;
        case Wrap::ClampForever: return true;
    }
    return true;
}

}  // namespace eng
