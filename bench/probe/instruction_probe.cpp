// Fixed pieces of work for the instruction-count check (scripts/instruction_budget.sh):
//   instruction_probe wave STORE               a whole autopilot run of the wave level, seed 7
//   instruction_probe horde ZOMBIES FRAMES     frames of the horde once it crowds round the player
//   ... --planted-slowdown                     the same with a tenth more frames, for the check's own test
// Only the work itself is counted: instrumentation starts and stops round it
// under callgrind (started with --instr-atstart=no), and the setup runs uncounted.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "../horde.h"
#include "app/command_line.h"

namespace {

int waveRun(const char* store, bool planted) {
    const char* argv[] = {"shooter", "play", "--seed", "7", "--quiet", "--store", store};
    std::ostringstream out, err;
    CALLGRIND_START_INSTRUMENTATION;
    int code = app::runCommandLine(static_cast<int>(std::size(argv)), argv, out, err);
    if (planted && code == 0) {
        std::remove(store);
        std::ostringstream again;
        // A tenth of a run more: a second, shorter run of the level.
        const char* shorter[] = {"shooter", "play", "--seed", "7", "--quiet", "--seconds", "9", "--store", store};
        app::runCommandLine(static_cast<int>(std::size(shorter)), shorter, again, err);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    if (code != 0 || out.str().find("\noutcome: completed\n") == std::string::npos) {
        std::cerr << "the wave level run did not complete:\n" << out.str() << err.str();
        return 1;
    }
    return 0;
}

int hordeFrames(int zombies, int frames, bool planted) {
    bench::Horde horde(zombies, 0);
    if (planted) frames += frames / 10;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) horde.engine.frame(1.f / 60.f);
    CALLGRIND_STOP_INSTRUMENTATION;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc > 1 ? argv[1] : "";
    const bool planted = std::string_view(argv[argc - 1]) == "--planted-slowdown";
    const int args = argc - (planted ? 1 : 0);
    if (what == "wave" && args == 3) return waveRun(argv[2], planted);
    if (what == "horde" && args == 4) return hordeFrames(std::atoi(argv[2]), std::atoi(argv[3]), planted);
    std::cerr << "usage: instruction_probe wave STORE | horde ZOMBIES FRAMES [--planted-slowdown]\n";
    return 2;
}
