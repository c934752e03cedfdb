// The search behind `shooter tune`: the value of a field in [low, high] at
// which a measure of the batch reaches a target, assuming the measure moves
// one way as the value grows.
//
// It plays both ends, refuses a target outside what they measure, then
// plays one batch at a time, each on fresh seeds, alternately at the current
// answer and halfway between it and the farther end of its interval, a batch
// landing near a value already played joining its runs (so runs gather near
// the answer). Each value played has its measure's 95 % interval (Wilson's
// for the completion rate, the order statistics' for the median time to
// finish); the answer's interval runs from the last value whose upper bound
// is short of the target to the first whose lower bound is past it, and the
// answer itself is where the estimates, joined by straight lines, reach it. It stops once that interval is
// narrower than the tolerance, or when another batch would pass the most
// runs allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/run_record.h"

namespace app {

struct TuneTarget {
    enum class Measure { Completed, Time } measure = Measure::Completed;
    double value = 0;  // a share 0..1, or seconds
};
// "completed=0.9" (or "completed=90%"), "time=120"; the reason when not.
std::optional<std::string> parseTarget(const std::string& text, TuneTarget& out);
// "completed = 90.0 %", "median time to finish = 120 s".
std::string targetText(const TuneTarget& target);

struct TuneEstimate {
    double estimate = 0, low = 0, high = 0;
};
// The measure of some runs with its 95 % interval; empty when no run counts
// (no run completed, for the time).
std::optional<TuneEstimate> measureOf(const TuneTarget& target, const std::vector<RunRecord>& rows);

struct TuneSettings {
    double low = 0, high = 1;
    TuneTarget target;
    double tolerance = 1;
    // Values played are low + k * step (0: any value); 1 for a whole-number field.
    double step = 0;
    std::uint64_t runsPerBatch = 50;
    std::uint64_t maxRuns = 2000;
    std::uint64_t firstSeed = 1;
};

struct TunePoint {
    double value = 0;
    std::vector<RunRecord> rows;
};

struct TuneResult {
    enum class Ending { Found, Unreachable, OutOfRuns } ending = Ending::Found;
    double value = 0, low = 0, high = 0;  // the answer and its interval (Found, OutOfRuns)
    std::uint64_t runs = 0;
    std::vector<TunePoint> points;  // by value
};

// Plays `runs` seeds from `firstSeed` with the field at `value`; throws to stop.
using TunePlay = std::function<std::vector<RunRecord>(double value, std::uint64_t firstSeed, std::uint64_t runs)>;

TuneResult tune(const TuneSettings& settings, const TunePlay& play);

}  // namespace app
