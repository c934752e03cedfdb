/*
 * Searches a range for the value at which a noisy measure reaches a target, by playing batches and
 * narrowing an interval. tune() plays both ends, then repeats: measure each value played, let
 * bracketOf derive the interval and the estimate, and play one more batch. Points are kept sorted
 * by value, which bracketOf relies on, and batches at one value are pooled. The path depends on
 * the settings and the rows that play returns, so separate processes given the same ones choose
 * the same values.
 */
#include "app/tune_search.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/batch_stats.h"
#include "engine/core/math.h"

namespace app {

namespace {

// The answer's interval and estimate from the points, the measure rising.
struct Bracket {
    double low, high, value;
};

// Where the line through (v0, m0) and (v1, m1) reaches `target`.
double crossing(double v0, double m0, double v1, double m1, double target) {
    // Equal measures give no slope to divide by, so the middle is taken. Otherwise 0.6 at 10 and
    // 0.9 at 20 reach 0.75 at 15.
    if (m1 == m0) return (v0 + v1) / 2;
    return v0 + (v1 - v0) * std::clamp((target - m0) / (m1 - m0), 0.0, 1.0);
}

struct Measured {
    double value;
    TuneEstimate m;
};

Bracket bracketOf(const std::vector<Measured>& points, double target, double low, double high) {
    Bracket b{low, high, (low + high) / 2};
    // Above the last value played whose upper bound is short of the target,
    // below the first whose lower bound is past it: between values played
    // the measure may bend any way.
    for (std::size_t i = points.size(); i-- > 0;)
        if (points[i].m.high < target) {
            b.low = points[i].value;
            break;
        }
    for (const Measured& p : points)
        if (p.m.low > target) {
            b.high = p.value;
            break;
        }
    // Noisy points can contradict each other and leave the two bounds crossed.
    if (b.high < b.low) std::swap(b.low, b.high);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].m.estimate <= target && points[i + 1].m.estimate >= target) {
            b.value =
                crossing(points[i].value, points[i].m.estimate, points[i + 1].value, points[i + 1].m.estimate, target);
            // A crossing outside the interval is kept just until a later pair replaces it; the
            // clamp below pulls in what is left.
            if (b.value >= b.low && b.value <= b.high) break;
        }
    b.value = std::clamp(b.value, b.low, b.high);
    return b;
}

}  // namespace

std::optional<std::string> parseTarget(const std::string& text, TuneTarget& out) {
    const auto eq = text.find('=');
    const std::string name = text.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : text.substr(eq + 1);
    const bool percent = value.ends_with('%');
    if (percent) value.pop_back();
    double v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    const bool number = !value.empty() && ec == std::errc{} && end == value.data() + value.size() && std::isfinite(v);
    if (name == "completed" && number) {
        if (percent) v /= 100;
        if (v <= 0 || v >= 1)
            return "--target completed=R wants a rate between 0 and 1 (or 1 % to 99 %), not '" + value + "'";
        out = {TuneTarget::Measure::Completed, v};
        return std::nullopt;
    }
    if (name == "time" && number && !percent) {
        if (v <= 0) return "--target time=S wants seconds above 0, not '" + value + "'";
        out = {TuneTarget::Measure::Time, v};
        return std::nullopt;
    }
    return "--target wants completed=R (a rate, 0.9 or 90%) or time=S (the median seconds to finish), not '" + text +
           "'";
}

std::string targetText(const TuneTarget& t) {
    if (t.measure == TuneTarget::Measure::Completed)
        return "completed = " + eng::formatFixed(static_cast<float>(100 * t.value), 1) + " %";
    return "median time to finish = " + eng::formatFloat(static_cast<float>(t.value)) + " s";
}

std::optional<TuneEstimate> measureOf(const TuneTarget& target, const std::vector<RunRecord>& rows) {
    if (target.measure == TuneTarget::Measure::Completed) {
        Share s{0, rows.size()};
        for (const RunRecord& r : rows) s.count += r.outcome == RunOutcome::Completed;
        if (s.of == 0) return std::nullopt;
        return TuneEstimate{s.rate(), s.low(), s.high()};
    }
    std::vector<double> times;
    for (const RunRecord& r : rows)
        if (r.outcome == RunOutcome::Completed) times.push_back(r.levelSeconds);
    const auto spread = spreadOf(times);
    if (!spread) return std::nullopt;
    // The median's interval between two order statistics: ranks n/2 -+ z sqrt(n)/2.
    std::sort(times.begin(), times.end());
    // With 100 times and kZ95 about 1.96, half is 9.8, so the bounds are times[40] and times[60].
    // With 4 times the ranks 0 and 4 are clamped to 0 and 3, the whole list.
    const double n = static_cast<double>(times.size()), half = kZ95 * std::sqrt(n) / 2;
    const auto rank = [&](double r) { return times[static_cast<std::size_t>(std::clamp(r, 0.0, n - 1))]; };
    return TuneEstimate{spread->median, rank(std::floor(n / 2 - half)), rank(std::ceil(n / 2 + half))};
}

TuneResult tune(const TuneSettings& s, const TunePlay& play) {
    TuneResult result;
    std::uint64_t nextSeed = s.firstSeed;
    auto playAt = [&](double value) {
        // Snaps to the nearest step, then back inside the range: from 10 to 40 in steps of 4, 29
        // becomes 30, while 40 rounds to 42 and is cut to 40.
        if (s.step > 0) value = std::min(s.high, s.low + std::round((value - s.low) / s.step) * s.step);
        std::vector<RunRecord> rows = play(value, nextSeed, s.runsPerBatch);
        // Moving on by a whole batch gives each batch seeds of its own, so rows pooled at one
        // value are separate runs.
        nextSeed += s.runsPerBatch;
        result.runs += s.runsPerBatch;
        auto p = std::find_if(result.points.begin(), result.points.end(),
                              [&](const TunePoint& p) { return p.value == value; });
        if (p == result.points.end()) {
            result.points.push_back({value, {}});
            p = result.points.end() - 1;
        }
        p->rows.insert(p->rows.end(), rows.begin(), rows.end());
        std::sort(result.points.begin(), result.points.end(),
                  [](const TunePoint& a, const TunePoint& b) { return a.value < b.value; });
    };
    playAt(s.low);
    playAt(s.high);
    const auto atLow = measureOf(s.target, result.points.front().rows);
    const auto atHigh = measureOf(s.target, result.points.back().rows);
    // The search also ends here when an end has no measure, as with the time when no run there
    // completed.
    if (!atLow || !atHigh || std::min(atLow->estimate, atHigh->estimate) > s.target.value ||
        std::max(atLow->estimate, atHigh->estimate) < s.target.value) {
        result.ending = TuneResult::Ending::Unreachable;
        return result;
    }
    // Searched as a rising measure: a falling one is turned upside down.
    const double sign = atHigh->estimate >= atLow->estimate ? 1 : -1;
    for (int round = 0;; ++round) {
        std::vector<Measured> measured;
        for (const TunePoint& p : result.points)
            if (auto m = measureOf(s.target, p.rows)) {
                TuneEstimate e = *m;
                // Negating swaps the bounds: 0.7 (0.6 to 0.8) becomes -0.7 (-0.8 to -0.6).
                if (sign < 0) e = {-m->estimate, -m->high, -m->low};
                measured.push_back({p.value, e});
            }
        const Bracket b = bracketOf(measured, sign * s.target.value, s.low, s.high);
        result.value = b.value;
        result.low = b.low;
        result.high = b.high;
        if (b.high - b.low < s.tolerance) return result;
        // Tested before the next batch is played, so the search stops short of the limit rather
        // than passing it.
        if (result.runs + s.runsPerBatch > s.maxRuns) {
            result.ending = TuneResult::Ending::OutOfRuns;
            return result;
        }
        double next = b.value;
        // Even rounds play the estimate itself, odd ones the point halfway to the farther bound,
        // to pull in the wider side: with 10, 14 and 30 the next value is 22.
        if (round % 2 == 1) next = b.value - b.low > b.high - b.value ? (b.low + b.value) / 2 : (b.value + b.high) / 2;
        // Near a value already played, its runs grow instead.
        for (const TunePoint& p : result.points)
            if (std::abs(p.value - next) < s.tolerance / 4) next = p.value;
        playAt(next);
    }
}

}  // namespace app
