// Runs a batch's seeds in separate processes: the game keeps its static
// instances process-wide, so runs can share no process. Each seed gets a
// forked child that plays it and sends its row back through a pipe; at
// most `jobs` children run at once. A child starts from the parent as it
// was before any run, so the rows do not depend on `jobs`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/run_record.h"

namespace app {

class ProgressLine;

// Plays one seed, in the child.
using SeedPlay = std::function<RunRecord(std::uint64_t seed)>;

// The records in the order of `seeds`. A child that dies or sends no row
// throws std::runtime_error naming its seed, after the others have ended.
// A SIGINT or SIGTERM caught by a StopOnSignals ends the children at once
// and throws BatchStopped once they are gone.
std::vector<RunRecord> runSeeds(const std::vector<std::uint64_t>& seeds, int jobs, std::size_t milestones,
                                const SeedPlay& play, ProgressLine& progress);

// The cores this process may run on.
int availableCores();

// While it lives, SIGINT and SIGTERM do not end the process at once: they
// are noted, so that the batch can end its runs and remove its temporary
// files first. raiseCaught() then ends the process by the signal it caught,
// as the signal would have.
class StopOnSignals {
public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
    // Restores the handlers and raises the caught signal; returns when none was.
    void raiseCaught();

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

class BatchStopped : public std::runtime_error {
public:
    explicit BatchStopped(int signal);
    int signal() const { return signal_; }

private:
    int signal_;
};

}  // namespace app
