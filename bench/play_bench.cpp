// A whole `shooter play` run: from the first-start menu through the four
// waves and the boss to the completion panel, with the autopilot at the
// screen. The goal is at least 500 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>

#include "app/command_line.h"
#include "ratio.h"
#include "whole_run.h"

namespace {

void BM_AutopilotWaveLevelRun(benchmark::State& state) {
    bench::timeWholeRuns(
        state, "shooter_play_bench.db",
        [](const std::string& store, std::ostream& out, std::ostream& err) {
            const char* argv[] = {"shooter", "play", "--seed", "7", "--quiet", "--store", store.c_str()};
            return app::runCommandLine(static_cast<int>(std::size(argv)), argv, out, err);
        },
        [](int code, const std::string& summary) {
            return code == 0 && summary.find("\noutcome: completed\n") != std::string::npos;
        },
        "the run did not complete the level");
}
BENCHMARK(BM_AutopilotWaveLevelRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

const bool kFast = bench::floorGoal(bench::FloorGoal{"a whole wave-level run, simulated seconds per wall second",
                                                     "simulated_s_per_wall_s",
                                                     "BM_AutopilotWaveLevelRun/iterations:3/real_time", 500});

}  // namespace
