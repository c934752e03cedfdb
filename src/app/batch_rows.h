// A batch's rows: one per run, written as CSV under a header that records
// the batch, so that shards run anywhere can be merged and checked.
//
//   # shooter batch
//   # level: 9
//   # gun: kept
//   # seconds: 900
//   # reward delay: 2
//   # rewards: yes
//   # input:
//   # content:                                      (--content DIR; empty: the default directory)
//   # set: weapons/rifle:ScriptWeapon.damage=40      (one line per --set, in order)
//   # seeds: 1 to 200
//   # shard: 1 of 2
//   seed,outcome,level seconds,kills,damage taken,hit points left,shots fired,hits,milestone 1,...
//   1,completed,80.63334,27,270,390,317,248,7.5,21.33333,46.4,80.63334
//
// A milestone not reached is an empty cell. Numbers read back exactly as
// they were measured, so a report from merged rows is the report the
// batch itself prints.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/run_record.h"

namespace app {

// The most runs one batch holds (its rows stay in memory for the report); a
// larger one is run as shards and merged.
inline constexpr std::uint64_t kMaxBatchRuns = 1'000'000;

struct BatchKey {
    int level = 9;
    std::string gun = "kept";
    std::string seconds, rewardDelay;
    bool rewards = true;
    std::string input;
    std::string content;
    std::vector<std::string> sets;
    std::uint64_t firstSeed = 1;
    std::uint64_t runs = 0;
    int shard = 1, shards = 1;
    // Everything but the shard: what rows of one batch share.
    bool sameBatch(const BatchKey& other) const;
    // The seeds of this shard: contiguous slices, the first ones no larger.
    std::vector<std::uint64_t> shardSeeds() const;
};

// The header and a row.
void writeHeader(std::ostream& to, const BatchKey& key, std::size_t milestones);
std::string formatRow(const RunRecord& r);
// A row back; the reason when it is not one.
std::optional<std::string> parseRow(const std::string& line, std::size_t milestones, RunRecord& out);

struct BatchRows {
    BatchKey key;
    std::size_t milestones = 0;
    std::vector<RunRecord> rows;
};
// Reads a file written by writeHeader and formatRow; the reason ("<file>:
// line 3: ...") when it cannot.
std::optional<std::string> readRows(const std::string& path, BatchRows& out);

}  // namespace app
