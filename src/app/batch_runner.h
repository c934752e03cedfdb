// Runs a batch's seeds in separate processes: the game keeps its static
// instances process-wide, so runs can share no process. Each seed gets a
// forked child that plays it and sends its row back through a pipe; at
// most `jobs` children run at once. A child starts from the parent as it
// was before any run, so the rows do not depend on `jobs`.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/run_record.h"

namespace app {

class ProgressLine;

// Plays one seed, in the child.
using SeedPlay = std::function<RunRecord(std::uint64_t seed)>;

// The records in the order of `seeds`. A child that dies or sends no row
// throws std::runtime_error naming its seed, after the others have ended.
std::vector<RunRecord> runSeeds(const std::vector<std::uint64_t>& seeds, int jobs, std::size_t milestones,
                                const SeedPlay& play, ProgressLine& progress);

// The cores this process may run on.
int availableCores();

}  // namespace app
