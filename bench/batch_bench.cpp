// `shooter batch`: 200 runs of the wave level on every core this process
// may use against the same 200 runs one after another. Each run is a child
// process, so the CPU time is the children's (getrusage), not the
// benchmark's own. Goals: the parallel batch costs at most 1.3 times the CPU
// time of the serial one, and its wall time is at most half (with two cores
// or more). Run pinned, e.g. `taskset -c 0-7 build/default/shooter_bench
// --benchmark_filter=Batch --benchmark_repetitions=3`.
//
// `shooter sweep`: seven values of the rifle's damage on 100 seeds against
// seven separate batches of those values, all on the same jobs. The CPU
// time counts the children and this process (which reads the content of
// each value). Goal: the sweep costs at most 1.3 times the seven batches.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_runner.h"
#include "app/command_line.h"
#include "ratio.h"

namespace {

double cpuSeconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return s(u.ru_utime) + s(u.ru_stime);
}
double childCpuSeconds() { return cpuSeconds(RUSAGE_CHILDREN); }
double allCpuSeconds() { return cpuSeconds(RUSAGE_CHILDREN) + cpuSeconds(RUSAGE_SELF); }

void runBatch(benchmark::State& state, int jobs) {
    const std::string jobsArg = std::to_string(jobs);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const char* argv[] = {"shooter", "batch", "--runs", "200", "--jobs", jobsArg.c_str()};
        std::ostringstream out, err;
        const double before = childCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int code = app::runCommandLine(static_cast<int>(std::size(argv)), argv, out, err);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += childCpuSeconds() - before;
        if (code != 0) {
            state.SkipWithError("the batch failed");
            break;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["child_cpu_s"] = cpu / n;
    state.counters["wall_s"] = wall / n;
    state.counters["jobs"] = jobs;
}

void BM_BatchAllCores(benchmark::State& state) { runBatch(state, app::availableCores()); }
void BM_BatchOneAfterAnother(benchmark::State& state) { runBatch(state, 1); }
BENCHMARK(BM_BatchAllCores)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_BatchOneAfterAnother)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

constexpr const char* kAllCores = "BM_BatchAllCores/iterations:1/real_time";
constexpr const char* kOneAfterAnother = "BM_BatchOneAfterAnother/iterations:1/real_time";
const bool cpuGoal = bench::goal(bench::CounterGoal{"batch CPU time on all cores vs one after another", "child_cpu_s",
                                                    kAllCores, kOneAfterAnother, 1.3});
const bool wallGoal =
    app::availableCores() >= 2 && bench::goal(bench::CounterGoal{"batch wall time on all cores vs one after another",
                                                                 "wall_s", kAllCores, kOneAfterAnother, 0.5});

constexpr int kSweepJobs = 4;
constexpr const char* kDamages[] = {"10", "15", "20", "25", "30", "35", "40"};

int run(std::vector<std::string> args) {
    std::vector<const char*> argv{"shooter"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    return app::runCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
}

void sweepCost(benchmark::State& state, const std::function<int()>& play) {
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double before = allCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        const int code = play();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += allCpuSeconds() - before;
        if (code != 0) {
            state.SkipWithError("the sweep or a batch failed");
            break;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpu / n;
    state.counters["wall_s"] = wall / n;
}

void BM_SweepSevenValues(benchmark::State& state) {
    sweepCost(state, [] {
        return run({"sweep", "--runs", "100", "--jobs", std::to_string(kSweepJobs), "--set",
                    "weapons/rifle:ScriptWeapon.damage=10..40/7"});
    });
}
void BM_SevenSeparateBatches(benchmark::State& state) {
    sweepCost(state, [] {
        for (const char* damage : kDamages)
            if (const int code = run({"batch", "--runs", "100", "--jobs", std::to_string(kSweepJobs), "--set",
                                      std::string("weapons/rifle:ScriptWeapon.damage=") + damage}))
                return code;
        return 0;
    });
}
BENCHMARK(BM_SweepSevenValues)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_SevenSeparateBatches)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

const bool sweepGoal = bench::goal(bench::CounterGoal{"sweep CPU time vs seven separate batches", "cpu_s",
                                                      "BM_SweepSevenValues/iterations:1/real_time",
                                                      "BM_SevenSeparateBatches/iterations:1/real_time", 1.3});

}  // namespace
