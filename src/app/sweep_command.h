// `shooter sweep`: the batch of a level played for each value of one field
// (or each pair of values of two), on the same seeds, one row per value.
//
//   shooter sweep [the options of batch but --csv, --chart, --shard and --vs]
//                 --set TEMPLATE:CLASS.field=LOW..HIGH/COUNT | =V1,V2,...
//                 [--set ...] [--csv FILE] [--chart FILE.png] [--shard K/N --rows DIR]
//   shooter sweep merge FILE... [--csv FILE] [--chart FILE.png]
//
//   --set ...        a range (COUNT values from LOW to HIGH evenly) or a
//                    list is varied; one or two of them (two make a grid);
//                    a plain --set holds for every value
//   --csv FILE       also writes one summary row per value
//   --chart FILE     draws every measure against the value, or for a grid a
//                    heat map of the completion rate (app/sweep_table.h)
//   --shard K/N      plays the K-th of N slices of the seeds of every value
//                    and writes each value's rows, as `batch --shard` does, to
//                    DIR/value-I-shard-K.csv; `merge` reads the files of all
//                    shards back and prints the sweep
//
// Each value is a `shooter batch` of its own (app/batch_call.h), so it is
// checked, forked and reported as one. Exit codes are batch's.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runSweep(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
