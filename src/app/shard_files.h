// The shards of a sweep or a tune, run anywhere (GNU parallel, a job array)
// with a directory they share: each writes its rows of every batch to a
// file of its own there, in batch's format (app/batch_rows.h). A tune's
// next value depends on all the shards' rows, so each shard waits for the
// others' files of a batch before going on; each one then makes the same
// choices and prints the same report.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_rows.h"

namespace app {

// "K/N" with 1 <= K <= N; the reason when not.
std::optional<std::string> parseShardOf(const std::string& text, int& k, int& n);

// Writes the rows whole under `path` (through a temporary name, so a shard
// waiting for it never reads half of it); the reason when it cannot.
std::optional<std::string> writeShardRows(const std::string& path, const BatchRows& rows);

// The rows of every shard of one batch, in shard order, read from
// `pathOf(k)` for k = 1..N once each file is there; the reason when one does
// not come within `wait`, cannot be read, or is of another batch than `mine`.
std::optional<std::string> gatherShards(const BatchRows& mine, const std::function<std::string(int)>& pathOf,
                                        std::chrono::seconds wait, std::vector<RunRecord>& out);

}  // namespace app
