// What play and range share about their output: where the engine's log
// lines go, the progress line on a terminal, and the write errors that end
// a run.
//
//   RunOutput output(out, err, logPath, quiet);
//   if (auto why = output.open()) ...;          // the log file cannot be made
//   output.attach(engine.log());
//   while (...) { engine.frame(dt); output.progress([&] { return "..."; }); }
//   output.endProgress();
//   if (auto why = output.writeFailure()) ...;  // exit 1
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace eng {
class Log;
}

namespace app {

// True when both paths name one file (device and inode), or, when one does
// not exist yet, the same place once resolved.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Why `--log FILE` may not be opened, the same for every command that takes
// it: opening it truncates it, so it must not be the store (`store`, the
// command's --store or the default one) or the input file (`input`, may be
// empty). Empty when it may, or when no log file is named.
std::optional<std::string> logFileRefusal(const std::string& log, const std::filesystem::path& store,
                                          const std::string& input = {});

// True when `stream` is the process's standard error and that is a terminal.
bool isTerminal(const std::ostream& stream);

// A line on a terminal that shows how a long run goes, rewritten in place.
// It first shows after two seconds of wall time, at most ten times a second.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;
    // Shows nothing when `to` is not a terminal.
    ProgressLine(std::ostream& to, bool terminal, Clock::time_point start = Clock::now());
    // `text` is asked for only when the line is drawn.
    void update(const std::function<std::string()>& text, Clock::time_point now = Clock::now());
    // Clears the line, when one was shown.
    void end();

private:
    std::ostream& to_;
    bool terminal_;
    Clock::time_point start_;
    std::optional<Clock::time_point> shown_;
};

class RunOutput {
public:
    // `logPath` empty: the log lines go to `out`, or nowhere when `quiet`.
    RunOutput(std::ostream& out, std::ostream& err, std::string logPath, bool quiet);

    // Creates (truncates) the log file; the reason when it cannot.
    std::optional<std::string> open();
    // Copies the log's lines to the file or the output as they are written.
    void attach(eng::Log& log);
    // True once a write to the log file or the output failed; cheap enough
    // for every frame.
    bool writeFailed() const;
    // Why the run cannot go on: the log file or the output failed a write.
    // Flushes both first, so a write held back is checked too.
    std::optional<std::string> writeFailure();

    ProgressLine& progress() { return progress_; }

private:
    std::ostream& out_;
    std::string logPath_;
    bool quiet_;
    std::ofstream logFile_;
    ProgressLine progress_;
};

}  // namespace app
