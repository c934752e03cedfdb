// The statistics a batch report gives: a share with its 95 % Wilson score
// interval, the spread of a measure (mean, median, 10th and 90th
// percentiles), and the differences between two batches on the same seeds.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace app {

// z of a two-sided 95 % interval.
inline constexpr double kZ95 = 1.959963984540054;

struct Share {
    std::size_t count = 0, of = 0;
    double rate() const { return of ? static_cast<double>(count) / static_cast<double>(of) : 0; }
    // The Wilson score interval; 0 to 1 for no runs.
    double low() const;
    double high() const;
};

struct Spread {
    std::size_t n = 0;
    double mean = 0, median = 0, p10 = 0, p90 = 0;
};
// Percentiles interpolate linearly between the sorted values (the 10th of
// 1..11 is 2). Empty for no values.
std::optional<Spread> spreadOf(std::vector<double> values);

struct Difference {
    double estimate = 0, low = 0, high = 0;
    std::size_t n = 0;
};
// The difference b - a of two shares of the same runs (Newcombe's interval
// from both Wilson intervals).
Difference shareDifference(const Share& a, const Share& b);
// The mean of paired differences b[i] - a[i], with a normal 95 % interval;
// empty for fewer than two pairs.
std::optional<Difference> pairedDifference(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace app
