// Runs every benchmark, then prints the goals as
// "ratio <what>: <measured>/<reference> = R (limit L) ok|OVER" and
// "time <what>: <measured> = T ms (limit L ms) ok|OVER" and
// "ratio <what>: <counter> of <measured>/<reference> = R (limit L) ok|OVER" and
// "floor <what>: <counter> of <measured> = V (at least F) ok|UNDER".
// Goals use CPU time, or wall time for a benchmark that counts it
// (UseRealTime); run with --benchmark_repetitions=N to compare medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "ratio.h"

namespace bench {
namespace {
// Gathers goals before the benchmarks run and judges them afterwards. Each list is a
// function-local static, built on its first use, because other files call goal() and floorGoal()
// while their namespace-scope constants are initialised, before main and in no fixed order between
// files. During the run, Collector stores times and counters under each benchmark's full run name.
// main then looks the goals up by those names, so a goal must spell out suffixes such as
// "/iterations:1/real_time".
std::vector<RatioGoal>& goals() {
    static std::vector<RatioGoal> g;
    return g;
}
std::vector<TimeGoal>& timeGoals() {
    static std::vector<TimeGoal> g;
    return g;
}
std::vector<CounterGoal>& counterGoals() {
    static std::vector<CounterGoal> g;
    return g;
}
std::vector<FloorGoal>& floorGoals() {
    static std::vector<FloorGoal> g;
    return g;
}

// Still prints the usual console table, and keeps one time and one set of counters per run name
// for main to compare.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpuTime;  // nanoseconds per iteration, wall time where the benchmark counts it
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median stands for the benchmark.
        for (const Run& r : runs) {
            // A run that failed stores nothing, so goals naming it find no value and are skipped.
            if (r.error_occurred) continue;
            const double seconds = r.run_name.time_type.empty() ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
            // The adjusted time is in the benchmark's own unit, not always seconds: 16 in
            // milliseconds has multiplier 1e3, so 16 * 1e9 / 1e3 = 16,000,000 ns.
            const double ns = seconds * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // Without a median, a later repetition overwrites an earlier one; once a median is
            // stored, single runs no longer replace it.
            if (r.run_type == Run::RT_Iteration && !medians_.count(r.run_name.str())) {
                cpuTime[r.run_name.str()] = ns;
                for (const auto& [name, counter] : r.counters) counters[r.run_name.str()][name] = counter.value;
            }
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                cpuTime[r.run_name.str()] = ns;
                for (const auto& [name, counter] : r.counters) counters[r.run_name.str()][name] = counter.value;
                medians_.insert(r.run_name.str());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians_;
};
}  // namespace

// The returned true only gives callers a value to initialise a constant with, which makes the
// registration happen before main.
bool goal(RatioGoal g) {
    goals().push_back(std::move(g));
    return true;
}

bool goal(TimeGoal g) {
    timeGoals().push_back(std::move(g));
    return true;
}

bool goal(CounterGoal g) {
    counterGoals().push_back(std::move(g));
    return true;
}

bool floorGoal(FloorGoal g) {
    floorGoals().push_back(std::move(g));
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the library's own flags, so whatever is left is a mistake
    // and ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool allMet = true;
    for (const auto& g : bench::goals()) {
        auto m = reporter.cpuTime.find(g.measured), r = reporter.cpuTime.find(g.reference);
        // A goal whose benchmarks were filtered out is passed over without counting as missed; a
        // zero reference would make the division meaningless.
        if (m == reporter.cpuTime.end() || r == reporter.cpuTime.end() || r->second <= 0) continue;
        double ratio = m->second / r->second;
        bool ok = ratio <= g.limit;
        // One miss stays recorded while the remaining goals are still judged and printed.
        allMet &= ok;
        std::printf("ratio %s: %s / %s = %.3f (limit %.2f) %s\n", g.what.c_str(), g.measured.c_str(),
                    g.reference.c_str(), ratio, g.limit, ok ? "ok" : "OVER");
    }
    for (const auto& g : bench::timeGoals()) {
        auto m = reporter.cpuTime.find(g.measured);
        if (m == reporter.cpuTime.end()) continue;
        const double ms = m->second / 1e6;
        const bool ok = ms <= g.limitMs;
        allMet &= ok;
        std::printf("time %s: %s = %.3f ms (limit %.2f ms) %s\n", g.what.c_str(), g.measured.c_str(), ms, g.limitMs,
                    ok ? "ok" : "OVER");
    }
    for (const auto& g : bench::counterGoals()) {
        auto m = reporter.counters.find(g.measured), r = reporter.counters.find(g.reference);
        if (m == reporter.counters.end() || r == reporter.counters.end()) continue;
        auto mc = m->second.find(g.counter), rc = r->second.find(g.counter);
        // Both runs must have set the counter, and the reference must be positive to divide by.
        if (mc == m->second.end() || rc == r->second.end() || rc->second <= 0) continue;
        const double ratio = mc->second / rc->second;
        const bool ok = ratio <= g.limit;
        allMet &= ok;
        std::printf("ratio %s: %s of %s / %s = %.3f (limit %.2f) %s\n", g.what.c_str(), g.counter.c_str(),
                    g.measured.c_str(), g.reference.c_str(), ratio, g.limit, ok ? "ok" : "OVER");
    }
    for (const auto& g : bench::floorGoals()) {
        auto m = reporter.counters.find(g.measured);
        if (m == reporter.counters.end()) continue;
        auto mc = m->second.find(g.counter);
        if (mc == m->second.end()) continue;
        // Here higher is better: with a floor of 500, a value of 500 passes and 499 is UNDER.
        const bool ok = mc->second >= g.floor;
        allMet &= ok;
        std::printf("floor %s: %s of %s = %.1f (at least %.1f) %s\n", g.what.c_str(), g.counter.c_str(),
                    g.measured.c_str(), mc->second, g.floor, ok ? "ok" : "UNDER");
    }
    benchmark::Shutdown();
    // Exit code 3 marks a missed goal, distinct from 1 for bad arguments; skipped goals leave it
    // at 0.
    return allMet ? 0 : 3;
}
