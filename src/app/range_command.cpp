#include "app/range_command.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>

#include "app/content_option.h"
#include "app/options.h"
#include "content/firing_range.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace app {

namespace {

constexpr float kFrame = 1.f / 60;
constexpr const char* kSurfaces[] = {"BODY", "CONCRETE", "WOOD", "METAL", "GLASS", "SENTRYGUN"};

void printBySurface(std::ostream& out, const char* what, const std::array<std::int64_t, 6>& counts) {
    out << what << " by surface:";
    for (std::size_t i = 0; i < counts.size(); ++i) out << (i ? ", " : " ") << kSurfaces[i] << ' ' << counts[i];
    out << '\n';
}

void printSummary(std::ostream& out, const content::FiringRangeReport& r) {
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
        .text("--log", logPath, "FILE", "write the log lines to FILE instead of the standard output")
        .flag("--quiet", quiet, "leave the log lines out of the standard output");
    std::string contentDir;
    addContentOption(options, contentDir);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // The range is still built in code; a content directory given is checked first.
    std::optional<eng::Content> content;
    if (!contentDir.empty() && !(content = openContent(contentDir, "shooter range", err))) return kUsageExit;

    std::ofstream logFile;
    if (!logPath.empty()) {
        logFile.open(logPath, std::ios::out | std::ios::trunc);
        if (!logFile) {
            err << "shooter range: cannot write '" << logPath << "'\n";
            return 1;
        }
    }
    std::ostream* logTo = !logPath.empty() ? &logFile : quiet ? nullptr : &out;

    const auto start = std::chrono::steady_clock::now();
    eng::Engine engine(eng::EngineConfig{seed});
    if (logTo) engine.log().addSink([logTo](std::string_view line) { *logTo << line << '\n'; });
    content::registerFiringRange(engine, {seconds});
    engine.loadSceneNow(content::kFiringRangeScene);
    engine.run(seconds, kFrame);

    printSummary(out, content::readFiringRange(engine));
    const std::chrono::duration<float> wall = std::chrono::steady_clock::now() - start;
    out << "wall time: " << eng::formatFixed(wall.count(), 3) << " s\n";
    return 0;
}

}  // namespace app
