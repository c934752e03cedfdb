/*
 * Collects the options of a batch of runs, checks them before anything is played, and plays the
 * batch by calling runBatch with a rebuilt command line. The rows come back through a CSV file in
 * a scratch directory, not through the output stream. addOptions must come first, because clashes
 * and check look up entries that it creates in given_.
 */
#include "app/batch_call.h"

#include <sstream>
#include <stdexcept>

#include "app/batch_command.h"
#include "app/content_option.h"
#include "app/options.h"
#include "app/run_output.h"
#include "app/scratch_dir.h"
#include "engine/content/component_registry.h"

namespace app {

void BatchCall::addOptions(OptionParser& options) {
    options.number("--seed", seed_, "N", "the first seed (default 1)");
    struct Passed {
        const char* name;
        const char* value;
        const char* help;
    };
    static constexpr Passed kPassed[] = {
        {"--level", "N", "the level to play, 0 to 9 (default 9, the wave level)"},
        {"--gun", "N", "the gun to choose in the gun shop first, 0 to 5"},
        {"--input", "FILE", "play a scripted input timeline instead of the autopilot"},
        {"--seconds", "S", "simulated seconds at most per run (default 900)"},
        {"--reward-delay", "S", "seconds until the host grants a rewarded video (default 2)"},
        {"--store", "PATH", "each run starts from a copy of this store"},
        {"--jobs", "J", "runs at once (default: the cores)"},
        {"--content", "DIR", "the content directory"},
    };
    // Indexing creates an entry even for an option the user leaves out, so the later at() lookups
    // find an empty string instead of throwing.
    for (const Passed& p : kPassed) options.text(p.name, given_[p.name], p.value, p.help);
    options.flag("--no-rewards", noRewards_, "the host refuses every rewarded video");
}

std::optional<std::string> BatchCall::clashes(const std::string& output) const {
    for (const char* input : {"--store", "--input"}) {
        const std::string& given = given_.at(input);
        if (!given.empty() && sameFile(output, given)) return "'" + output + "' is the file of " + input;
    }
    return std::nullopt;
}

// Stops at the first bad override and reports it to err. The opened content is dropped; only
// whether it opened with all the overrides counts.
bool BatchCall::check(const std::vector<std::string>& sets, std::string_view command, std::ostream& err) const {
    eng::ComponentRegistry classes;
    registerGameComponents(classes);
    std::vector<ContentOverride> overrides;
    for (const std::string& s : sets) {
        ContentOverride o;
        auto why = parseOverride(s, o);
        if (!why) why = checkOverride(classes, o);
        if (why) {
            err << command << ": " << *why << '\n';
            return false;
        }
        overrides.push_back(std::move(o));
    }
    return openContent(given_.at("--content"), command, err, overrides).has_value();
}

// Returns the rows, or runBatch's nonzero code; unreadable rows throw instead. With first 1, runs
// 20, shard 0 and shards 4 it passes --seed=1 --runs=20 --shard=0/4. The seed comes from first,
// not seed_.
std::variant<BatchRows, int> BatchCall::play(const std::vector<std::string>& sets, std::uint64_t first,
                                             std::uint64_t runs, int shard, int shards, std::ostream& err) const {
    const ScratchDir dir("shooter-rows");
    const std::string rows = (dir.path() / "rows.csv").string();

    std::vector<std::string> args{"--seed=" + std::to_string(first), "--runs=" + std::to_string(runs),
                                  "--shard=" + std::to_string(shard) + "/" + std::to_string(shards), "--csv=" + rows};
    // An empty value means not given and is left out, so runBatch applies its own default.
    for (const auto& [name, value] : given_)
        if (!value.empty()) args.push_back(name + "=" + value);
    if (noRewards_) args.emplace_back("--no-rewards");
    for (const std::string& s : sets) args.push_back("--set=" + s);
    // The views point into the strings of args, so args must not change from here until runBatch
    // returns.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream unused;
    if (const int code = runBatch(views, unused, err); code != 0) return code;
    BatchRows read;
    if (auto why = readRows(rows, read)) throw std::runtime_error(*why);
    return read;
}

}  // namespace app
