// The peak memory of a long `shooter range` run against a short one: a run's
// memory stays flat however long it lasts (goal: a 20,000 s run within 1.2x
// of a 20 s one). Each run is the program itself, started from beside this
// benchmark, so its peak is the program's alone; the counter is its maximum
// resident set as the kernel reports it when the run ends.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ratio.h"

namespace {

namespace fs = std::filesystem;

// The program's peak resident set in kilobytes, or -1 when it did not run to exit 0.
long peakOfRun(const fs::path& program, const std::string& seconds) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(program.c_str(), "shooter", "range", "--seconds", seconds.c_str(), "--quiet", nullptr);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

void BM_RangeRunPeakMemory(benchmark::State& state) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "shooter";
    const std::string seconds = std::to_string(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        peak = peakOfRun(program, seconds);
        if (peak < 0) {
            state.SkipWithError(("'" + program.string() + " range' did not run").c_str());
            break;
        }
    }
    state.counters["peak_rss_kb"] = static_cast<double>(peak);
}
BENCHMARK(BM_RangeRunPeakMemory)->Arg(20)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool kFlat = bench::goal(bench::CounterGoal{"peak memory of a 20000 s range run against a 20 s one",
                                                  "peak_rss_kb", "BM_RangeRunPeakMemory/20000/iterations:1/real_time",
                                                  "BM_RangeRunPeakMemory/20/iterations:1/real_time", 1.2});

}  // namespace
