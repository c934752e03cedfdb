#include "app/batch_runner.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/batch_rows.h"
#include "app/run_output.h"

namespace app {

namespace {

volatile sig_atomic_t caughtSignal = 0;

void noteSignal(int signal) { caughtSignal = signal; }

// A running process as the parent sees it: fd is the read end of its pipe, index its place in the
// seeds, row the text received so far.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t index = 0;
    std::string row;
};

// In the child: plays, writes the row (or "error: why") and never returns.
[[noreturn]] void playInChild(int fd, std::uint64_t seed, const SeedPlay& play) {
    std::string line;
    int code = 0;
    try {
        line = formatRow(play(seed)) + "\n";
    } catch (const std::exception& e) {
        line = std::string("error: ") + e.what() + "\n";
        code = 1;
    }
    // A write may take just part of the line, so the rest is sent from `at` on.
    for (std::size_t at = 0; at < line.size();) {
        const ssize_t n = ::write(fd, line.data() + at, line.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(1);
        at += static_cast<std::size_t>(n);
    }
    // No atexit handlers, no flushing of the parent's buffers a second time.
    ::_exit(code);
}

std::string endedHow(int status) {
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "ended with code " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

struct StopOnSignals::Saved {
    struct sigaction interrupt {
    }, terminate{};
};

StopOnSignals::StopOnSignals() : saved_(std::make_unique<Saved>()) {
    caughtSignal = 0;
    struct sigaction note {};
    note.sa_handler = noteSignal;
    sigemptyset(&note.sa_mask);
    ::sigaction(SIGINT, &note, &saved_->interrupt);
    ::sigaction(SIGTERM, &note, &saved_->terminate);
    // A signal the batch was started to ignore (SIGINT of a job started with &) stays ignored.
    if (saved_->interrupt.sa_handler == SIG_IGN) ::sigaction(SIGINT, &saved_->interrupt, nullptr);
    if (saved_->terminate.sa_handler == SIG_IGN) ::sigaction(SIGTERM, &saved_->terminate, nullptr);
}

StopOnSignals::~StopOnSignals() {
    ::sigaction(SIGINT, &saved_->interrupt, nullptr);
    ::sigaction(SIGTERM, &saved_->terminate, nullptr);
}

void StopOnSignals::raiseCaught() {
    const int signal = caughtSignal;
    if (!signal) return;
    ::sigaction(SIGINT, &saved_->interrupt, nullptr);
    ::sigaction(SIGTERM, &saved_->terminate, nullptr);
    ::raise(signal);
}

BatchStopped::BatchStopped(int signal)
    : std::runtime_error(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                         ": its runs were ended and its temporary files removed"),
      signal_(signal) {}

int availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores this process is allowed to run on; should that fail, those online are
    // taken, and sysconf's -1 becomes 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

std::vector<RunRecord> runSeeds(const std::vector<std::uint64_t>& seeds, int jobs, std::size_t milestones,
                                const SeedPlay& play, ProgressLine& progress) {
    std::vector<RunRecord> records(seeds.size());
    std::vector<Child> running;
    std::size_t next = 0, done = 0;
    std::string failure;
    while (done < seeds.size()) {
        while (failure.empty() && !caughtSignal && next < seeds.size() && static_cast<int>(running.size()) < jobs) {
            // Without a pipe or a process no new run starts; those running are waited for.
            int fds[2];
            if (::pipe(fds) != 0) {
                failure = std::string("cannot make a pipe: ") + std::strerror(errno);
                break;
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                failure = std::string("cannot start a run: ") + std::strerror(errno);
                ::close(fds[0]);
                ::close(fds[1]);
                break;
            }
            if (pid == 0) {
                // A run is ended by its batch, or by the signal itself.
                ::signal(SIGINT, SIG_DFL);
                ::signal(SIGTERM, SIG_DFL);
                ::close(fds[0]);
                for (const Child& c : running) ::close(c.fd);
                playInChild(fds[1], seeds[next], play);
            }
            ::close(fds[1]);
            running.push_back({pid, fds[0], next++, {}});
        }
        if (const int signal = caughtSignal) {
            // The runs have nothing to keep: their stores are the batch's temporary files.
            for (const Child& c : running) ::kill(c.pid, SIGKILL);
            for (const Child& c : running) {
                ::close(c.fd);
                while (::waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {}
            }
            progress.end();
            throw BatchStopped(signal);
        }
        if (running.empty()) break;  // a failure stopped new runs
        std::vector<pollfd> polls;
        for (const Child& c : running) polls.push_back({c.fd, POLLIN, 0});
        // A signal caught just before the wait is seen within a tenth of a second.
        if (::poll(polls.data(), polls.size(), 100) < 0) {
            if (errno == EINTR) continue;
            // Cannot happen with valid descriptors; wait for each in turn instead.
            for (pollfd& p : polls) p.revents = POLLIN;
        }
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            char buffer[4096];
            const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                c.row.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            ::close(c.fd);
            int status = 0;
            while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {}
            const std::string seed = std::to_string(seeds[c.index]);
            std::string row = c.row.ends_with('\n') ? c.row.substr(0, c.row.size() - 1) : c.row;
            if (failure.empty()) {
                if (row.starts_with("error: ")) failure = "the run of seed " + seed + " failed: " + row.substr(7);
                else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    failure = "the run of seed " + seed + " " + endedHow(status);
                else if (auto why = parseRow(row, milestones, records[c.index]))
                    failure = "the run of seed " + seed + " sent no row: " + *why;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ++done;
            progress.update([&] { return "runs " + std::to_string(done) + " of " + std::to_string(seeds.size()); });
        }
        if (!failure.empty() && running.empty()) break;
    }
    progress.end();
    // Ctrl-C reaches the runs too: their deaths are the signal's, not failures.
    if (caughtSignal) throw BatchStopped(caughtSignal);
    if (!failure.empty()) throw std::runtime_error(failure);
    return records;
}

}  // namespace app
