// The whole campaign: `shooter campaign` from the first-start menu through
// the nine campaign levels and the wave level, on the game's own content.
// The goal is at least 500 simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_command.h"
#include "ratio.h"
#include "whole_run.h"

namespace {

void BM_AutopilotCampaignRun(benchmark::State& state) {
    bench::timeWholeRuns(
        state, "shooter_campaign_bench.db",
        [](const std::string& store, std::ostream& out, std::ostream& err) {
            const std::vector<std::string> args{"--quiet", "--store", store};
            const std::vector<std::string_view> views(args.begin(), args.end());
            return app::runCampaign(views, out, err);
        },
        [](int code, const std::string&) { return code == 0; }, "the campaign was not completed");
}
BENCHMARK(BM_AutopilotCampaignRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

const bool kFast =
    bench::floorGoal(bench::FloorGoal{"the whole campaign, simulated seconds per wall second", "simulated_s_per_wall_s",
                                      "BM_AutopilotCampaignRun/iterations:3/real_time", 500});

}  // namespace
