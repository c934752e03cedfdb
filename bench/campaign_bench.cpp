// The whole campaign: `shooter campaign` from the first-start menu through
// the nine campaign levels and the wave level, on the game's own content.
// The goal is at least 300 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_command.h"
#include "ratio.h"

namespace {

namespace fs = std::filesystem;

double summaryNumber(const std::string& out, const std::string& label) {
    const std::string key = "\n" + label + ": ";
    const auto at = out.find(key);
    return at == std::string::npos ? 0 : std::stod(out.substr(at + key.size()));
}

void BM_AutopilotCampaignRun(benchmark::State& state) {
    const fs::path store = fs::temp_directory_path() / "shooter_campaign_bench.db";
    double simulated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(store);
        const std::vector<std::string> args{"--quiet", "--store", store.string()};
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::ostringstream out, err;
        state.ResumeTiming();
        const int code = app::runCampaign(views, out, err);
        if (code != 0) {
            state.SkipWithError("the campaign was not completed");
            break;
        }
        simulated += summaryNumber(out.str(), "simulated time");
    }
    fs::remove(store);
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotCampaignRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

const bool kFast = bench::floorGoal(bench::FloorGoal{"the whole campaign, simulated seconds per wall second",
                                                "simulated_s_per_wall_s",
                                                "BM_AutopilotCampaignRun/iterations:3/real_time", 300});

}  // namespace
