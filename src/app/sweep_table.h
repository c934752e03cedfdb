// What a sweep prints and draws: one batch per value (or per pair of values
// of a grid) on the same seeds, a row each, and a chart of every measure
// against the value, or, for a grid, a heat map of the completion rate.
//
//   sweep: level 9 (the wave level), gun kept, 100 runs a value, seeds 1 to 100
//   varied: weapons/rifle:ScriptWeapon.damage
//   sets: none
//
//   damage  completed (95 % interval)        time to finish (s)  kills  damage taken  hit points left
//   10      71 of 100 = 71.0 % (61.5 % to 78.9 %)   ...
//
// Time to finish is the median of the completed runs; kills, damage taken
// and hit points left the means of all runs.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_rows.h"
#include "app/batch_stats.h"

namespace app {

struct SweepPoint {
    std::vector<double> at;  // the varied fields' values, in the order of the fields
    BatchKey key;            // the batch of this point (its sets hold the values)
    std::vector<RunRecord> rows;
};

struct SweepTable {
    std::vector<std::string> fields;  // "weapons/rifle:ScriptWeapon.damage", one or two
    std::vector<std::string> fixedSets;
    std::vector<SweepPoint> points;  // by the first field, then the second
};

// A point's figures: the completion rate and the measures' centres (empty
// when no run counts for one).
struct SweepFigures {
    Share completed;
    std::optional<double> medianTime, kills, damageTaken, hitPointsLeft;
};
SweepFigures sweepFiguresOf(const std::vector<RunRecord>& rows);

void printSweep(std::ostream& out, const SweepTable& table);
// One summary row per point under a header line.
void writeSweepCsv(std::ostream& out, const SweepTable& table);
// The reason when the file cannot be written.
std::optional<std::string> drawSweepChart(const std::string& path, const SweepTable& table);

// The points of merged batches: the sets that differ between them are the
// varied fields (at most two); the reason when they are not the batches of
// one sweep.
std::optional<std::string> tableOf(std::vector<SweepPoint> points, SweepTable& out);

}  // namespace app
