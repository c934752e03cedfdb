// A whole `shooter play` run: from the first-start menu through the four
// waves and the boss to the completion panel, with the autopilot at the
// screen. The goal is at least 100 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace {

namespace fs = std::filesystem;

// The number after "label: " in the summary, or 0.
double summaryNumber(const std::string& out, const std::string& label) {
    const std::string key = "\n" + label + ": ";
    const auto at = out.find(key);
    return at == std::string::npos ? 0 : std::stod(out.substr(at + key.size()));
}

void BM_AutopilotWaveLevelRun(benchmark::State& state) {
    const fs::path store = fs::temp_directory_path() / "shooter_play_bench.db";
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(store);
        const std::string storeArg = store.string();
        const char* argv[] = {"shooter", "play", "--seed", "7", "--quiet", "--store", storeArg.c_str()};
        std::ostringstream out, err;
        state.ResumeTiming();
        const int code = app::runCommandLine(static_cast<int>(std::size(argv)), argv, out, err);
        if (code != 0 || out.str().find("\noutcome: completed\n") == std::string::npos) {
            state.SkipWithError("the run did not complete the level");
            break;
        }
        simulated += summaryNumber(out.str(), "simulated time");
    }
    fs::remove(store);
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotWaveLevelRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
