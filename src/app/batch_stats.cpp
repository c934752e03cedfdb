/*
 * Works out estimates and their uncertainty from counts and samples, with no state kept between
 * calls. Both ends of a share's interval come from one formula, and shareDifference builds on
 * those ends, while spreadOf sorts once and reads three percentiles from the same sorted values.
 */
#include "app/batch_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace app {

namespace {

// The sign picks the end, -1 the lower and +1 the upper. For 5 of 10 the centre is 0.692, half is
// 0.365 and the divisor 1.384, which gives 0.237 and 0.763.
double wilsonBound(const Share& s, double sign) {
    if (s.of == 0) return sign < 0 ? 0 : 1;
    const double n = static_cast<double>(s.of), p = s.rate(), z2 = kZ95 * kZ95;
    const double centre = p + z2 / (2 * n);
    const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return std::clamp((centre + sign * half) / (1 + z2 / n), 0.0, 1.0);
}

// Needs sorted, non-empty input, since size() - 1 would wrap at zero. For 10, 20, 30, 40 and p =
// 0.9, at is 2.7, so the result lies 0.7 of the way from 30 to 40: 37.
double percentile(const std::vector<double>& sorted, double p) {
    const double at = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

}  // namespace

double Share::low() const { return wilsonBound(*this, -1); }
double Share::high() const { return wilsonBound(*this, +1); }

std::optional<Spread> spreadOf(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    Spread s;
    s.n = values.size();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    s.median = percentile(values, 0.5);
    s.p10 = percentile(values, 0.1);
    s.p90 = percentile(values, 0.9);
    return s;
}

Difference shareDifference(const Share& a, const Share& b) {
    const double d = b.rate() - a.rate();
    // The difference is smallest when b is low and a is high, so this end takes b's lower arm and
    // a's upper one; the other end swaps them. From 5 of 10 to 10 of 10 gives 0.5, between 0.117
    // and 0.763.
    const double low = d - std::sqrt(std::pow(b.rate() - b.low(), 2) + std::pow(a.high() - a.rate(), 2));
    const double high = d + std::sqrt(std::pow(b.high() - b.rate(), 2) + std::pow(a.rate() - a.low(), 2));
    return {d, std::max(-1.0, low), std::min(1.0, high), std::min(a.of, b.of)};
}

std::optional<Difference> pairedDifference(const std::vector<double>& a, const std::vector<double>& b) {
    // Values past the shorter list have no partner and are left out.
    const std::size_t n = std::min(a.size(), b.size());
    if (n < 2) return std::nullopt;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += b[i] - a[i];
    const double mean = sum / static_cast<double>(n);
    double squares = 0;
    for (std::size_t i = 0; i < n; ++i) squares += std::pow(b[i] - a[i] - mean, 2);
    // Dividing by n - 1 is why two pairs are the least. Differences 1, 2, 3 have mean 2 and
    // squares 2, so half is 1.13.
    const double half = kZ95 * std::sqrt(squares / static_cast<double>(n - 1) / static_cast<double>(n));
    return Difference{mean, mean - half, mean + half, n};
}

}  // namespace app
