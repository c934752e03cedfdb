/*
 * Sends a run's log lines to one place, keeps a progress line on a terminal and reports a failed
 * write as a reason, with nullopt when there is none. A log path is compared with the store and
 * the input before it is opened, because opening empties the file. The log's sink writes straight
 * into a stream held here, so open() belongs before attach().
 */
#include "app/run_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>

#include "engine/core/log.h"

namespace app {

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {
    }, sb{};
    // stat follows symbolic links, so a link or a second hard link to the store counts as the same
    // file although the paths differ.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // One of them is not made yet: the same place once resolved.
    auto resolved = [](const std::filesystem::path& p) -> std::optional<std::filesystem::path> {
        std::error_code error;
        const auto whole = std::filesystem::absolute(p, error);
        if (error) return std::nullopt;
        // Made absolute first, because a relative path with no existing part can stay relative
        // here: run in /work, out.log and /work/out.log must compare equal.
        auto r = std::filesystem::weakly_canonical(whole, error);
        if (error) return std::nullopt;
        return r;
    };
    const auto ra = resolved(a), rb = resolved(b);
    return ra && rb && *ra == *rb;
}

std::optional<std::string> logFileRefusal(const std::string& log, const std::filesystem::path& store,
                                          const std::string& input) {
    if (log.empty()) return std::nullopt;
    if (sameFile(log, store)) return "the log file '" + log + "' is the store";
    if (!input.empty() && sameFile(log, input)) return "the log file '" + log + "' is the input file";
    return std::nullopt;
}

bool isTerminal(const std::ostream& stream) {
    return (&stream == &std::cerr || &stream == &std::clog) && ::isatty(STDERR_FILENO) == 1;
}

ProgressLine::ProgressLine(std::ostream& to, bool terminal, Clock::time_point start)
    : to_(to), terminal_(terminal), start_(start) {}

void ProgressLine::update(const std::function<std::string()>& text, Clock::time_point now) {
    if (!terminal_ || now - start_ < std::chrono::seconds(2)) return;
    if (shown_ && now - *shown_ < std::chrono::milliseconds(100)) return;
    // The stored time paces the next draw and also tells end() that there is a line to clear.
    shown_ = now;
    // Back to the line's start, the text, then clear what a longer text left.
    to_ << '\r' << text() << "\x1b[K" << std::flush;
}

void ProgressLine::end() {
    if (!shown_) return;
    to_ << "\r\x1b[K" << std::flush;
    shown_.reset();
}

RunOutput::RunOutput(std::ostream& out, std::ostream& err, std::string logPath, bool quiet)
    : out_(out), logPath_(std::move(logPath)), quiet_(quiet), progress_(err, isTerminal(err)) {}

std::optional<std::string> RunOutput::open() {
    if (logPath_.empty()) return std::nullopt;
    logFile_.open(logPath_, std::ios::out | std::ios::trunc);
    if (!logFile_) return "cannot write '" + logPath_ + "'";
    return std::nullopt;
}

void RunOutput::attach(eng::Log& log) {
    // The sink keeps a bare pointer, so the stream must outlive the log's use of it; quiet matters
    // only without a log file.
    std::ostream* to = !logPath_.empty() ? &logFile_ : quiet_ ? nullptr : &out_;
    if (to) log.addSink([to](std::string_view line) { *to << line << '\n'; });
}

bool RunOutput::writeFailed() const { return logFile_.fail() || out_.fail(); }

std::optional<std::string> RunOutput::writeFailure() {
    // Checked first, so the log file's reason wins when both have failed.
    if (logFile_.is_open() && !logFile_.flush()) return "the log file '" + logPath_ + "' could not be written";
    if (!out_.flush()) return "the standard output could not be written";
    return std::nullopt;
}

}  // namespace app
