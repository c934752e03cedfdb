// A batch played from another command (`sweep`, `tune`): the options they
// share with `shooter batch`, handed on as given, and the rows of one batch
// of them back. The batch is `shooter batch` itself, run in this process
// with its rows written to a temporary file, so it checks, forks and cleans
// up exactly as a batch typed by hand does.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/batch_rows.h"

namespace app {

class OptionParser;

class BatchCall {
public:
    // --seed, --level, --gun, --input, --seconds, --reward-delay,
    // --no-rewards, --store, --jobs, --content; the batch checks their values.
    void addOptions(OptionParser& options);
    std::uint64_t firstSeed() const { return seed_; }
    // Why `output` must not be written: it is the --store or the --input.
    std::optional<std::string> clashes(const std::string& output) const;

    // Whether every run of `sets` could be played: the fields named and the
    // content read with them, as the batch checks them; says why not on `err`.
    bool check(const std::vector<std::string>& sets, std::string_view command, std::ostream& err) const;

    // The rows of `runs` seeds from `first` with `sets`, the K-th of N shards;
    // or the batch's exit code when it refused or failed (it said why on `err`).
    std::variant<BatchRows, int> play(const std::vector<std::string>& sets, std::uint64_t first, std::uint64_t runs,
                                      int shard, int shards, std::ostream& err) const;

private:
    std::uint64_t seed_ = 1;
    bool noRewards_ = false;
    std::map<std::string, std::string> given_;
};

}  // namespace app
