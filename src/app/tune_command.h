// `shooter tune`: the value of one field at which the completion rate, or
// the median time to finish, reaches a target (app/tune_search.h).
//
//   shooter tune [the options of batch but --csv, --chart, --shard and --vs]
//                --set TEMPLATE:CLASS.field=LOW..HIGH --target completed=R|time=S
//                [--set ...] [--runs N] [--tolerance T] [--max-runs M] [--step S]
//                [--shard K/N --rows DIR [--wait S]]
//
//   --runs N       runs a batch (default 50); each batch has fresh seeds,
//                  counting up from --seed
//   --tolerance T  stop once the answer's 95 % interval is narrower than T
//                  (default a twentieth of the range)
//   --max-runs M   stop with the interval so far before passing M runs
//                  (default 40 batches)
//   --step S       plays only the values LOW + k * S (1 for a field that
//                  takes whole numbers)
//   --shard K/N    plays the K-th of N slices of every batch, as batch
//                  --shard does, and shares its rows with the other shards
//                  through DIR (app/shard_files.h), waiting at most --wait
//                  seconds for theirs; every shard prints the whole tune
//
// Prints each value played (runs, the measure and its interval), then the
// answer, its interval and the runs spent. Exit codes are batch's, and 2
// for a target the range cannot reach (the measure at both ends is
// printed) or for running out of runs first.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runTune(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
