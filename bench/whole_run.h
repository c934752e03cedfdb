// Whole runs of the program, in-process and each on a fresh store, timed
// and counted in simulated seconds per wall second (the seconds the
// summary's "simulated time" line reports).
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/scratch_dir.h"

namespace bench {

// The number after "label: " in a summary, or 0.
inline double summaryNumber(const std::string& out, const std::string& label) {
    const std::string key = "\n" + label + ": ";
    const auto at = out.find(key);
    return at == std::string::npos ? 0 : std::stod(out.substr(at + key.size()));
}

// Times `run(storePath, out, err)` once per iteration on a store file, in a
// fresh folder of its own, that is removed first; `completed(code, summary)`
// says whether the run did what it must, else the benchmark stops with `failure`.
template <class Run, class Completed>
void timeWholeRuns(benchmark::State& state, const std::string& storeName, Run run, Completed completed,
                   const char* failure) {
    const app::ScratchDir folder("shooter-bench");
    const std::filesystem::path store = folder.path() / storeName;
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(store);
        std::ostringstream out, err;
        state.ResumeTiming();
        const int code = run(store.string(), out, err);
        if (!completed(code, out.str())) {
            state.SkipWithError(failure);
            break;
        }
        simulated += summaryNumber(out.str(), "simulated time");
    }
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

}  // namespace bench
