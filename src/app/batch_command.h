// `shooter batch`: many seeded plays of one level, headless, and what they
// add up to: for tuning ("is the boss too hard with the carbine?").
//
//   shooter batch [the options of play but --log and --quiet] [--runs N] [--jobs J]
//                 [--set TEMPLATE:CLASS.field=VALUE]... [--csv FILE] [--chart FILE.png]
//                 [--shard K/N] [--content DIR] [--heatmap FILE.png [--heatmap-of damage|deaths|kills]]
//                 [--vs --set ...]
//   shooter batch merge FILE... [--csv FILE] [--chart FILE.png]
//   shooter batch campaign ...   (app/campaign_batch.h)
//
//   --runs N     plays N runs, seeds --seed, --seed + 1, ... (default 100)
//   --jobs J     at most J runs at once, each in a process of its own
//                (default: the cores this process may use); the report does
//                not depend on J
//   --set ...    changes a template's field for every run, as its file
//                would (app/content_override.h); repeatable
//   --csv FILE   also writes one row per run (app/batch_rows.h)
//   --chart FILE draws the time to finish and the share per wave or
//                objective as a PNG (app/batch_chart.h)
//   --shard K/N  plays only the K-th of N slices of the seeds and writes
//                their rows (to --csv FILE, else the standard output)
//                instead of the report; `merge` reports the shards' rows
//   --vs         what follows (only --set options) is a second batch on the
//                same seeds; both reports and their differences are printed
//   --heatmap F  draws where the player took damage, died, or enemies died
//                (--heatmap-of), summed over the runs, on the level from
//                above (app/heatmap.h); not with --shard or --vs
//
// Every run has a store of its own in a temporary directory, set up the same
// way for each seed: a fresh first-start store, or a copy of --store (which
// is never written). The report is app/batch_report.h's.
//
// Exit codes: 0 done; 1 a run failed or a file could not be written; 2 the
// input does not fit (what play refuses, --runs 0, a --set that names no
// template, class or field or whose value does not fit, content with errors, a shard outside
// 1..N, a --store that is missing, files of different batches to merge or
// a shard missing or given twice), with nothing written.
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runBatch(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
