/*
 * Runs the firing-range scene for a set span of simulated time and prints what its counters hold
 * at the end. Options, content and log path are settled first, so a usage mistake returns before
 * the output is opened or the engine built. Then the engine's log is attached, the scene loaded,
 * and frames are played until the time is up or a write fails. readFiringRange supplies the
 * numbers for both the progress line and the summary.
 */
#include "app/range_command.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/content_option.h"
#include "app/options.h"
#include "app/range_parts.h"
#include "app/run_output.h"
#include "engine/core/math.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"

namespace app {

namespace {

constexpr float kFrame = 1.f / 60;
// The range's scene, outside the phone build's menu (0) and game (1).
// Seconds without shots at the end of a run, so late score lands.
constexpr float kQuietEnd = 2;
// Paired with the counts by position, so the order has to follow the HitTypeBullet values that
// SpawnCounter uses as indexes.
constexpr const char* kSurfaces[] = {"BODY", "CONCRETE", "WOOD", "METAL", "GLASS", "SENTRYGUN"};

void printBySurface(std::ostream& out, const char* what, const std::array<std::int64_t, 6>& counts) {
    out << what << " by surface:";
    for (std::size_t i = 0; i < counts.size(); ++i) out << (i ? ", " : " ") << kSurfaces[i] << ' ' << counts[i];
    out << '\n';
}

void printSummary(std::ostream& out, const FiringRangeReport& r) {
    out << "summary\n";
    out << "shots fired: " << r.simpleShots + r.penetratingShots << " (simple " << r.simpleShots << ", penetrating "
        << r.penetratingShots << ")\n";
    out << "hits: " << r.hits << '\n';
    out << "hits by tag:";
    for (std::size_t i = 0; i < r.hitsByTag.size(); ++i)
        out << (i ? ", " : " ") << r.hitsByTag[i].tag << ' ' << r.hitsByTag[i].hits;
    out << '\n';
    printBySurface(out, "impacts", r.impacts);
    printBySurface(out, "marks", r.marks);
    out << "damage dealt: " << eng::formatFloat(static_cast<float>(r.damage)) << '\n';
    out << "score: " << eng::formatFloat(r.score) << '\n';
    out << "wrecks spawned: " << r.wrecks << '\n';
    out << "blasts: " << r.blasts << '\n';
    out << "explosive stands:";
    for (std::size_t i = 0; i < r.stands.size(); ++i) out << (i ? "; " : " ") << r.stands[i];
    out << '\n';
    out << "receivers:";
    for (std::size_t i = 0; i < r.receivers.size(); ++i) out << (i ? "; " : " ") << r.receivers[i];
    out << '\n';
    out << "simulated time: " << eng::formatFloat(static_cast<float>(r.simulatedSeconds)) << " s\n";
}

}  // namespace

int runRange(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::uint64_t seed = 1;
    float seconds = 20;
    std::string logPath;
    bool quiet = false;
    OptionParser options("shooter range");
    options.number("--seed", seed, "N", "seed of the random generator (default 1)")
        .positive("--seconds", seconds, "S", "simulated seconds to run (default 20)")
        .path("--log", logPath, "FILE", "write the log lines to FILE instead of the standard output")
        .flag("--quiet", quiet, "leave the log lines out of the standard output");
    std::string contentDir;
    addContentOption(options, contentDir);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // The range comes from the content directory, checked whole before anything is built.
    const std::optional<eng::Content> content = openContent(contentDir, "shooter range", err, {}, kRangeScenes);
    if (!content) return kUsageExit;
    // The range keeps its store in memory, but a log over the player's save would still wipe it.
    if (auto why = logFileRefusal(logPath, eng::Store::defaultPath())) {
        err << "shooter range: " << *why << '\n' << options.usage() << '\n';
        return kUsageExit;
    }

    RunOutput output(out, err, logPath, quiet);
    // Comes after the refusal check, so a path that was refused is not opened. Failing here is a
    // matter of writing, not of usage, hence 1.
    if (auto why = output.open()) {
        err << "shooter range: " << *why << '\n';
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    eng::Engine engine(eng::EngineConfig{seed});
    engine.log().keepLines(false);
    // Attached before the scene loads, so lines logged while its objects are created reach the
    // output too.
    output.attach(engine.log());
    content->registerScenes(engine);
    engine.loadSceneNow(kFiringRangeScene);
    // Replaces the muzzle's own cease-fire time: 20 s gives 18, while 1.5 s gives 0, and then no
    // shot due at 0 or later is fired.
    if (auto* muzzle = engine.findComponent<RangeMuzzle>()) muzzle->ceaseFireAt = std::max(0.f, seconds - kQuietEnd);
    // As Engine::run, a frame at a time, to stop on a failed write.
    const double end = engine.time().unscaledTime + seconds - 1e-6;
    // The 1e-6 taken off `end` keeps rounding in the summed frame times from adding a frame: 20 s
    // is 1200 frames of 1/60 s.
    while (engine.time().unscaledTime < end && !output.writeFailed()) {
        engine.frame(kFrame);
        // The text is built in a callback because readFiringRange gathers a whole report; that
        // cost arises only when update asks for the line.
        output.progress().update([&] {
            return "simulated " + eng::formatFixed(static_cast<float>(engine.time().unscaledTime), 0) + " s, " +
                   std::to_string(readFiringRange(engine).hits) + " hits";
        });
    }
    output.progress().end();

    printSummary(out, readFiringRange(engine));
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    // Asked last, so a run cut short by a failed write still prints its summary and wall time
    // before it returns 1.
    if (auto why = output.writeFailure()) {
        err << "shooter range: " << *why << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
