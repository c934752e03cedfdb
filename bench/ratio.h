// Benchmarks whose goal is a ratio register the pair here; main prints each
// ratio after the run and fails when one is over its limit.
#pragma once

#include <string>

namespace bench {

struct RatioGoal {
    std::string what;
    std::string measured;   // benchmark name
    std::string reference;  // benchmark name
    double limit;
};

// Returns true so it can initialise a static: `static bool r = bench::goal({...});`
bool goal(RatioGoal g);

}  // namespace bench
