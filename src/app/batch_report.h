// The report of a batch, printed as a table (`shooter batch` and `shooter
// batch merge`), and the differences of two batches on the same seeds.
//
//   batch: level 9 (the wave level), gun kept, 200 runs, seeds 1 to 200
//   sets: none
//   completed: 200 of 200 = 100.0 % (95 % interval 98.1 % to 100.0 %)
//   outcomes: completed 200, failed 0, time up 0, stuck 0, stopped 0
//
//   measure               runs      mean    median       p10       p90
//   time to finish (s)     200      86.3      84.7      78.3      96.6
//   kills                  200      28.1      28.0      26.0      29.0
//   ...
//
//   wave       got through                                     time (s):      mean    median       p10       p90
//   1          200 of 200 = 100.0 % (98.1 % to 100.0 %)                        9.8       8.6       7.3      14.0
//   ...
//
// Time to finish counts the completed runs; accuracy the runs that fired
// (hits / shots fired). A wave is got through when its quota was met or the
// level completed during it; an objective when it was met; its time is the
// level time it happened, over the runs that got there.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/batch_rows.h"
#include "app/batch_stats.h"

namespace app {

// The numbers a report and a chart show, from the rows.
struct BatchFigures {
    Share completed;
    std::vector<Share> milestones;
    std::vector<double> timeToFinish;  // completed runs, in seed order
};
BatchFigures figuresOf(const std::vector<RunRecord>& rows);

// "wave" for the wave level, "objective" for the campaign; and what a run
// does to one: "got through", "met".
const char* milestoneWord(int level);
const char* milestoneVerb(int level);

void printReport(std::ostream& out, const BatchKey& key, const std::vector<RunRecord>& rows);
// Both reports, then "difference (second - first)" for each measure, paired
// by seed, with its 95 % interval.
void printComparison(std::ostream& out, const BatchKey& first, const std::vector<RunRecord>& a, const BatchKey& second,
                     const std::vector<RunRecord>& b);

}  // namespace app
