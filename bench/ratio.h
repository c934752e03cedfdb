// Benchmarks with a goal register it here: a ratio between two benchmarks, or
// a time per iteration. Main prints each goal after the run and fails when
// one is over its limit.
#pragma once

#include <string>

namespace bench {

struct RatioGoal {
    std::string what;
    std::string measured;   // benchmark name
    std::string reference;  // benchmark name
    double limit;
};

struct TimeGoal {
    std::string what;
    std::string measured;  // benchmark name
    double limitMs;
};

// A ratio between the same user counter of two benchmarks (peak memory, say).
struct CounterGoal {
    std::string what;
    std::string counter;
    std::string measured;   // benchmark name
    std::string reference;  // benchmark name
    double limit;
};

// A user counter of one benchmark that must reach at least `floor` (a rate, say).
struct FloorGoal {
    std::string what;
    std::string counter;
    std::string measured;  // benchmark name
    double floor;
};

// Return true so they can initialise a static: `static bool r = bench::goal({...});`
bool goal(RatioGoal g);
bool goal(TimeGoal g);
bool goal(CounterGoal g);
// A separate name: its fields have the shape of a RatioGoal.
bool floorGoal(FloorGoal g);

}  // namespace bench
