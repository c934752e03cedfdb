/*
 * Turns a batch into CSV text and back. The writer puts the batch's settings, its seed range and
 * its shard above the column names, then one line per run. readRows walks the same layout in
 * order: first line, settings, column line, rows. It checks each cell through parseRow, then holds
 * the seeds of the rows against those the header's shard must contain. Errors come back as text,
 * and the caller's object is assigned only after everything has passed.
 */
#include "app/batch_rows.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "engine/core/math.h"

namespace app {

namespace {

// The eight fixed columns. writeHeader prints them and readRows recognises the column line by
// them, while formatRow and parseRow rely on the same order and on the count of 8, so a change
// here must be made in all four.
constexpr const char* kColumns = "seed,outcome,level seconds,kills,damage taken,hit points left,shots fired,hits";

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ',')) out.push_back(cell);
    // getline gives no last cell after a closing comma: "a,b," yields two. The third is added
    // here, because a run that missed its last milestone ends in just such a comma and would
    // otherwise come out one cell short.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// True only when the whole text is one number that fits T: "12x", " 12", "+12" and an empty text
// all fail. On false, out may still have been changed, as "12x" stores 12 before the rest is
// noticed.
template <class T>
bool number(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// A measured count or time: a finite number, not negative; the reason when
// the cell is not one (a hand-edited "nan" would poison every mean).
template <class T>
std::optional<std::string> measured(const std::string& text, const std::string& what, T& out) {
    const std::string cell = what + " '" + text + "'";
    if (!number(text, out)) return cell + " is not " + (std::is_floating_point_v<T> ? "a number" : "a whole number");
    // from_chars reads "inf" and "nan" as valid floating-point numbers, so they get past the check
    // above and have to be stopped here. NaN would also pass the test for negatives, since it
    // compares false with everything.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return cell + " is not a finite number";
    if (out < 0) return cell + " is negative";
    return std::nullopt;
}

}  // namespace

// The number of shards does count, as slices of a batch cut in 2 do not fit together with slices
// of one cut in 3. The order of sets counts too, because the vectors are compared element by
// element.
bool BatchKey::sameBatch(const BatchKey& o) const {
    return level == o.level && gun == o.gun && seconds == o.seconds && rewardDelay == o.rewardDelay &&
           rewards == o.rewards && input == o.input && content == o.content && sets == o.sets &&
           firstSeed == o.firstSeed && runs == o.runs && shards == o.shards;
}

std::vector<std::uint64_t> BatchKey::shardSeeds() const {
    // Each shard ends where the next begins, so rounding down leaves no gap or overlap. With 5
    // runs from seed 1 in 2 shards, shard 1 takes indices 0 to 1 (seeds 1, 2) and shard 2 takes 2
    // to 4 (seeds 3, 4, 5). The multiplication must come before the division.
    const std::uint64_t from = runs * static_cast<std::uint64_t>(shard - 1) / static_cast<std::uint64_t>(shards);
    const std::uint64_t to = runs * static_cast<std::uint64_t>(shard) / static_cast<std::uint64_t>(shards);
    std::vector<std::uint64_t> seeds;
    for (std::uint64_t i = from; i < to; ++i) seeds.push_back(firstSeed + i);
    return seeds;
}

void writeHeader(std::ostream& to, const BatchKey& k, std::size_t milestones) {
    to << "# shooter batch\n# level: " << k.level << "\n# gun: " << k.gun << "\n# seconds: " << k.seconds
       << "\n# reward delay: " << k.rewardDelay << "\n# rewards: " << (k.rewards ? "yes" : "no")
       << "\n# input: " << k.input << "\n# content: " << k.content << '\n';
    for (const std::string& s : k.sets) to << "# set: " << s << '\n';
    // The last seed is inclusive: first seed 1 and 200 runs give "1 to 200". There must be at
    // least one run, since readRows refuses a last seed below the first.
    to << "# seeds: " << k.firstSeed << " to " << k.firstSeed + k.runs - 1 << "\n# shard: " << k.shard << " of "
       << k.shards << '\n'
       << kColumns;
    for (std::size_t i = 0; i < milestones; ++i) to << ",milestone " << i + 1;
    to << '\n';
}

std::string formatRow(const RunRecord& r) {
    std::string s = std::to_string(r.seed) + "," + outcomeName(r.outcome) + "," + eng::formatFloat(r.levelSeconds) +
                    "," + std::to_string(r.kills) + "," + eng::formatFloat(r.damageTaken) + "," +
                    eng::formatFloat(r.hitPointsLeft) + "," + std::to_string(r.shotsFired) + "," +
                    std::to_string(r.hits);
    // The comma is written even for a missing milestone, so every row keeps its full number of
    // cells and later times stay in their columns.
    for (const auto& m : r.milestones) s += "," + (m ? eng::formatFloat(*m) : std::string());
    return s;
}

// Fills a local record and moves it to out at the end, so a refused row leaves out as it was.
std::optional<std::string> parseRow(const std::string& line, std::size_t milestones, RunRecord& out) {
    const std::vector<std::string> c = cells(line);
    if (c.size() != 8 + milestones)
        return "wants " + std::to_string(8 + milestones) + " cells, not " + std::to_string(c.size());
    RunRecord r;
    const auto outcome = outcomeNamed(c[1]);
    if (!number(c[0], r.seed)) return "the seed '" + c[0] + "' is not a whole number";
    if (!outcome) return "unknown outcome '" + c[1] + "'";
    r.outcome = *outcome;
    if (auto why = measured(c[2], "the level seconds", r.levelSeconds)) return why;
    if (auto why = measured(c[3], "the kills", r.kills)) return why;
    if (auto why = measured(c[4], "the damage taken", r.damageTaken)) return why;
    if (auto why = measured(c[5], "the hit points left", r.hitPointsLeft)) return why;
    if (auto why = measured(c[6], "the shots fired", r.shotsFired)) return why;
    if (auto why = measured(c[7], "the hits", r.hits)) return why;
    for (std::size_t i = 0; i < milestones; ++i) {
        float t = 0;
        // An empty cell means not reached, which differs from "0", a milestone reached at time
        // zero.
        if (c[8 + i].empty()) r.milestones.emplace_back();
        else if (auto why = measured(c[8 + i], "milestone " + std::to_string(i + 1), t)) return why;
        else r.milestones.emplace_back(t);
    }
    out = std::move(r);
    return std::nullopt;
}

std::optional<std::string> readRows(const std::string& path, BatchRows& out) {
    std::ifstream in(path);
    if (!in) return "cannot read '" + path + "'";
    BatchRows b;
    std::string line;
    int n = 0;
    // Reads n when called, so the message names the line the loop is on at that moment.
    auto fail = [&](const std::string& why) { return path + ": line " + std::to_string(n) + ": " + why; };
    // The text after "# name:", less one leading space, or nothing when the line has another name.
    // A setting with no value gives an empty string, which still counts as found.
    auto value = [&](const std::string& l, const std::string& name) -> std::optional<std::string> {
        const std::string key = "# " + name + ":";
        if (!l.starts_with(key)) return std::nullopt;
        std::string v = l.substr(key.size());
        return v.starts_with(' ') ? v.substr(1) : v;
    };
    bool columns = false, seeds = false;
    while (std::getline(in, line)) {
        ++n;
        if (n == 1) {
            if (line != "# shooter batch") return fail("not the rows of a batch (no '# shooter batch' header)");
            continue;
        }
        if (!columns) {
            if (auto v = value(line, "level")) {
                if (!number(*v, b.key.level)) return fail("the level '" + *v + "' is not a number");
            } else if (auto v = value(line, "gun")) b.key.gun = *v;
            else if (auto v = value(line, "seconds")) b.key.seconds = *v;
            else if (auto v = value(line, "reward delay")) b.key.rewardDelay = *v;
            else if (auto v = value(line, "rewards")) b.key.rewards = *v == "yes";
            else if (auto v = value(line, "input")) b.key.input = *v;
            else if (auto v = value(line, "content")) b.key.content = *v;
            else if (auto v = value(line, "set")) b.key.sets.push_back(*v);
            else if (auto v = value(line, "seeds")) {
                const auto to = v->find(" to ");
                std::uint64_t last = 0;
                if (to == std::string::npos || !number(v->substr(0, to), b.key.firstSeed) ||
                    !number(v->substr(to + 4), last) || last < b.key.firstSeed)
                    return fail("seeds wants 'FIRST to LAST', not '" + *v + "'");
                // The difference is compared before 1 is added, because a range over all 64-bit
                // seeds would wrap to 0 runs. "1 to 1000000" differs by 999999 and passes; "1 to
                // 1000001" is refused. This comes before shardSeeds builds a list of that length.
                if (last - b.key.firstSeed >= kMaxBatchRuns)
                    return fail("seeds '" + *v + "' are more than the " + std::to_string(kMaxBatchRuns) +
                                " runs a batch holds");
                b.key.runs = last - b.key.firstSeed + 1;
                seeds = true;
            } else if (auto v = value(line, "shard")) {
                const auto of = v->find(" of ");
                if (of == std::string::npos || !number(v->substr(0, of), b.key.shard) ||
                    !number(v->substr(of + 4), b.key.shards) || b.key.shard < 1 || b.key.shard > b.key.shards)
                    return fail("shard wants 'K of N', not '" + *v + "'");
            } else if (line.starts_with(kColumns)) {
                // Without the seeds line runs would stay 0 and no row could be matched. A missing
                // shard line is accepted and leaves the default, 1 of 1.
                if (!seeds) return fail("the header names no seeds");
                columns = true;
                // The line begins with the eight fixed names, so the subtraction cannot go below
                // zero; 12 columns mean 4 milestones, and every row must then have 12 cells.
                b.milestones = cells(line).size() - 8;
            } else {
                return fail("unexpected header line '" + line + "'");
            }
            continue;
        }
        if (line.empty()) continue;
        RunRecord r;
        if (auto why = parseRow(line, b.milestones, r)) return fail(*why);
        b.rows.push_back(std::move(r));
    }
    if (!columns) return path + ": no header of a batch's rows";
    // The rows must be exactly the shard's seeds in ascending order. A file cut short fails on the
    // count, and a repeated, foreign or misplaced seed fails in the loop, which can index both
    // lists because their sizes are already known to match.
    const auto expected = b.key.shardSeeds();
    if (b.rows.size() != expected.size())
        return path + ": " + std::to_string(b.rows.size()) + " rows, not the " + std::to_string(expected.size()) +
               " of its shard";
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (b.rows[i].seed != expected[i])
            return path + ": the row of seed " + std::to_string(b.rows[i].seed) + " is not its shard's";
    out = std::move(b);
    return std::nullopt;
}

}  // namespace app
