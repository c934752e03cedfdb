// How the boss ends the level as won. The level flow sets this to its own
// completion while it lives and clears it when it goes; empty, a boss's
// death completes nothing.
#pragma once

#include <functional>

struct LevelCompletion {
    static inline std::function<void()> PlayerCompletedLevel;
};
