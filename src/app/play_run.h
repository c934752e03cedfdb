// One run of the game as `shooter play` plays it, shared by the commands
// that play: the options, the engine with its store, host and autopilot,
// the frame loop one step at a time, and the summary at the end.
//
//   PlayOptions o;
//   OptionParser options("shooter play");
//   addPlayOptions(options, o);
//   if (auto exit = options.parseForCommand(args, out, err)) return *exit;
//   PlayRun run(o, out, err, "shooter play");
//   if (auto exit = run.start(options.usage())) return *exit;
//   while (run.step()) {}
//   return run.finish();
//
// Every run steps frames of kPlayFrame seconds, so the same options give
// the same run whoever watches it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "content/game_scenes.h"

namespace eng {
class Engine;
class InputSource;
}  // namespace eng

namespace app {

// The simulated seconds of one frame.
inline constexpr float kPlayFrame = 1.f / 60;

struct PlayOptions {
    std::uint64_t seed = 1;
    int level = content::kWaveLevelNumber;
    std::optional<int> gun;
    std::string input;
    float seconds = 900;
    float rewardDelay = 2;
    bool noRewards = false;
    std::string store;
    std::string log;
    bool quiet = false;
};

// The options of play (app/play_command.h tells what each does).
void addPlayOptions(OptionParser& options, PlayOptions& o);

class PlayRun {
public:
    // `command` names the run in its messages: "shooter play".
    PlayRun(PlayOptions options, std::ostream& out, std::ostream& err, std::string command);
    ~PlayRun();
    PlayRun(const PlayRun&) = delete;
    PlayRun& operator=(const PlayRun&) = delete;

    // Checks the options without opening anything: when they do not fit,
    // the reason and `usage` are on `err` and the exit code is returned.
    std::optional<int> check(const std::string& usage);
    // Checks the options, opens the files and loads the main menu. When the
    // run cannot start, the reason is on `err` (with `usage` when the input
    // does not fit) and the exit code is returned.
    std::optional<int> start(const std::string& usage);
    // Call after start, before the first step: `person` plays the controls
    // and taps the UI; the autopilot then only watches, for the tally.
    void handOver(eng::InputSource& person);

    eng::Engine& engine();
    // Runs one frame; false once the run is over (its level ended, the time
    // ran out, the menu got stuck or the run was stopped), or already was.
    bool step();
    // Prints the summary (`endedBy` names an outcome from outside the
    // game, such as the window closing) and returns the exit code.
    int finish(const std::optional<std::string>& endedBy = std::nullopt);

private:
    struct Parts;
    // Writes why the input does not fit, with the usage; the exit code.
    int refuse(const std::string& usage, const std::string& why);
    PlayOptions o_;
    std::ostream& out_;
    std::ostream& err_;
    std::string command_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace app
