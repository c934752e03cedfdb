/*
 * Passes the rows of a batch between shards through files in a shared directory. writeShardRows
 * publishes one shard's rows under their final name only when complete, and gatherShards polls for
 * the others' files and joins all rows in shard order. The existence of a file is the only signal
 * between them, so each shard has to write its own before the others can finish.
 */
#include "app/shard_files.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <thread>

namespace app {

namespace fs = std::filesystem;

std::optional<std::string> parseShardOf(const std::string& text, int& k, int& n) {
    const auto slash = text.find('/');
    // from_chars stops at the first character that is no digit, so the end check is what refuses
    // "2x/4"; an empty side, as in "3/", is refused too.
    auto whole = [](std::string_view s, int& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
    };
    if (slash == std::string::npos || !whole(std::string_view(text).substr(0, slash), k) ||
        !whole(std::string_view(text).substr(slash + 1), n) || n < 1 || k < 1 || k > n)
        return "--shard wants K/N with N at least 1 and K from 1 to N, not '" + text + "'";
    return std::nullopt;
}

std::optional<std::string> writeShardRows(const std::string& path, const BatchRows& rows) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string partial = path + ".partial";
    {
        std::ofstream f(partial, std::ios::out | std::ios::trunc);
        writeHeader(f, rows.key, rows.milestones);
        for (const RunRecord& r : rows.rows) f << formatRow(r) << '\n';
        if (!f || !f.flush()) return "cannot write '" + partial + "'";
    }
    // The block above has closed the file by now. The partial name lies in the same directory, so
    // the rename stays on one file system.
    fs::rename(partial, path, ec);
    if (ec) return "cannot write '" + path + "': " + ec.message();
    return std::nullopt;
}

std::optional<std::string> gatherShards(const BatchRows& mine, const std::function<std::string(int)>& pathOf,
                                        std::chrono::seconds wait, std::vector<RunRecord>& out) {
    // One deadline covers all the shards together, not each in turn.
    const auto until = std::chrono::steady_clock::now() + wait;
    out.clear();
    for (int k = 1; k <= mine.key.shards; ++k) {
        if (k == mine.key.shard) {
            out.insert(out.end(), mine.rows.begin(), mine.rows.end());
            continue;
        }
        const std::string path = pathOf(k);
        std::error_code ec;
        while (!fs::exists(path, ec)) {
            if (std::chrono::steady_clock::now() >= until)
                return "shard " + std::to_string(k) + " of " + std::to_string(mine.key.shards) + " did not write '" +
                       path + "' within " + std::to_string(wait.count()) + " s";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        BatchRows theirs;
        if (auto why = readRows(path, theirs)) return why;
        // A leftover file of another batch, or one under the wrong shard's name, would otherwise
        // mix foreign rows in.
        if (!theirs.key.sameBatch(mine.key) || theirs.key.shard != k)
            return "'" + path + "' is not shard " + std::to_string(k) +
                   " of this batch (another tune shares the directory?)";
        out.insert(out.end(), theirs.rows.begin(), theirs.rows.end());
    }
    return std::nullopt;
}

}  // namespace app
