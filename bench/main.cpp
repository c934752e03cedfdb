// Runs every benchmark, then prints the ratio goals as
// "ratio <what>: <measured>/<reference> = R (limit L) ok|OVER".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "ratio.h"

namespace bench {
namespace {
std::vector<RatioGoal>& goals() {
    static std::vector<RatioGoal> g;
    return g;
}

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpuTime;  // nanoseconds per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                cpuTime[r.benchmark_name()] = r.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

bool goal(RatioGoal g) {
    goals().push_back(std::move(g));
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool allMet = true;
    for (const auto& g : bench::goals()) {
        auto m = reporter.cpuTime.find(g.measured), r = reporter.cpuTime.find(g.reference);
        if (m == reporter.cpuTime.end() || r == reporter.cpuTime.end() || r->second <= 0) continue;
        double ratio = m->second / r->second;
        bool ok = ratio <= g.limit;
        allMet &= ok;
        std::printf("ratio %s: %s / %s = %.3f (limit %.2f) %s\n", g.what.c_str(), g.measured.c_str(),
                    g.reference.c_str(), ratio, g.limit, ok ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return allMet ? 0 : 3;
}
