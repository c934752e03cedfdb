// `shooter batch` run in-process as a user runs it: small batches of the
// wave level, their shards, a comparison of two --set values, bad input;
// and the statistics and rows the report is made of.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/batch_rows.h"
#include "app/batch_stats.h"
#include "app/content_override.h"
#include "app/run_program.h"
#include "test_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The arguments come by value because the subcommand's name is put in front of them; the caller's
// list stays as it was.
Outcome batch(std::vector<std::string> args) {
    args.insert(args.begin(), "batch");
    return runProgram(args);
}

fs::path temp(const std::string& name) { return test_folder::path(name); }

// The difference line of a measure in a comparison: "+12.5 (3.1 to 20.2, 4 pairs)".
double differenceOf(const std::string& out, const std::string& measure) {
    // The search starts at the difference heading because measure names also begin lines earlier
    // in the report. The newline and the space keep a name from matching inside a longer one.
    const auto at = out.find("\n" + measure + " ", out.find("difference (second - first)"));
    // A missing line reads as 0, which fails the callers' checks for a value above 0.
    if (at == std::string::npos) return 0;
    // `at` is the newline, so at + size + 1 is the space after the name. From the sign on, stod
    // reads "+12.5" and stops at the space before the bracket.
    return std::stod(out.substr(out.find_first_of("+-", at + measure.size() + 1)));
}

TEST(BatchTest, TheReportDependsOnNeitherTheJobsNorTheShards) {
    const fs::path rows = temp("all.csv"), first = temp("first.csv"), second = temp("second.csv");
    const fs::path chart = temp("chart.png");
    const Outcome one = batch({"--runs", "8", "--jobs", "1", "--csv", rows.string(), "--chart", chart.string()});
    ASSERT_EQ(one.code, 0) << one.err;
    // With eight jobs the runs may finish in any order, so equal text shows that the report does
    // not follow the order of completion.
    const Outcome eight = batch({"--runs", "8", "--jobs", "8"});
    ASSERT_EQ(eight.code, 0) << eight.err;
    EXPECT_EQ(one.out, eight.out);
    // Only the signature that opens a PNG is checked, not the picture.
    EXPECT_TRUE(fileText(chart).starts_with("\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(one.out.starts_with("batch: level 9 (the wave level), gun kept, 8 runs, seeds 1 to 8\nsets: none\n"))
        << one.out;
    // The interval is Wilson's: for 8 of 8 its lower end is n / (n + z²) = 8 / (8 + 3.84) = 67.6
    // %, where a plain normal interval would shrink to the single point 100 %.
    EXPECT_NE(one.out.find("\ncompleted: 8 of 8 = 100.0 % (95 % interval 67.6 % to 100.0 %)\n"), std::string::npos)
        << one.out;
    for (const char* measure :
         {"time to finish (s)", "kills", "damage taken", "hit points left", "shots fired", "accuracy (%)"})
        EXPECT_NE(one.out.find(std::string("\n") + measure + " "), std::string::npos) << measure;

    // Both shards are asked for all 8 runs, and --shard picks the part each one plays; their
    // headers therefore name the same seeds, 1 to 8.
    const Outcome a = batch({"--runs", "8", "--shard", "1/2", "--csv", first.string()});
    const Outcome b = batch({"--runs", "8", "--shard", "2/2"});
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    std::ofstream(second) << b.out;  // a shard without --csv writes its rows out
    // The second shard is given first, so the merged report can match only if it does not depend
    // on the order of the arguments.
    const Outcome merged = runProgram({"batch", "merge", second.string(), first.string()});
    ASSERT_EQ(merged.code, 0) << merged.err;
    EXPECT_EQ(merged.out, one.out);

    // The whole batch's rows are its two shards' rows.
    const std::string all = fileText(rows), top = fileText(first), bottom = fileText(second);
    EXPECT_NE(all.find("\n# shard: 1 of 1\n"), std::string::npos);
    EXPECT_NE(top.find("\n# seeds: 1 to 8\n# shard: 1 of 2\n"), std::string::npos);
    // Cuts off the header, whose shard line differs between the files, and keeps the text from the
    // column line on. The + 1 skips the matched newline; with no match, npos + 1 is 0 and the
    // whole text stays.
    auto body = [](const std::string& s) { return s.substr(s.find("\nseed,") + 1); };
    // Each file has its own column line, so the second shard's is dropped before joining. Equality
    // also requires the first shard to hold the earlier rows.
    EXPECT_EQ(body(all), body(top) + body(bottom).substr(body(bottom).find('\n') + 1));
}

TEST(BatchTest, LessDamagePerRoundTakesLongerOnTheSameSeeds) {
    // A first-start store keeps the rifle in the first slot; it deals 25 a round.
    const Outcome r = batch({"--runs", "3", "--vs", "--set", "weapons/rifle:ScriptWeapon.damage=12"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\nsets: weapons/rifle:ScriptWeapon.damage=12\n"), std::string::npos) << r.out;
    // The difference is second minus first, and the values after --vs are the second side. A
    // target of 100 hit points falls to 4 rounds of 25 but needs 9 of 12, so both differences must
    // be positive.
    EXPECT_GT(differenceOf(r.out, "time to finish (s)"), 0) << r.out;
    EXPECT_GT(differenceOf(r.out, "shots fired"), 0) << r.out;
}

TEST(BatchTest, BadInputSaysWhyExitsWithTwoAndWritesNothing) {
    const fs::path csv = temp("refused.csv"), damaged = temp("damaged.db");
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // case opens it.
    std::ofstream(damaged) << "not a store, though named one";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each text is only a part of the expected message, which is searched for anywhere in the
    // error output.
    const std::vector<Case> cases = {
        {{"--set", "weapons/rifel:ScriptWeapon.damage=4"}, "--set: : unknown template \"weapons/rifel\""},
        {{"--set", "weapons/rifle:Gun.damage=4"}, "--set weapons/rifle:Gun.damage=4: unknown class \"Gun\""},
        {{"--set", "weapons/rifle:ScriptWeapon.dammage=4"}, "ScriptWeapon has no field \"dammage\"; its fields: "},
        {{"--set", "weapons/rifle:EnemyDamageNew.hitPoints=4"},
         "templates/weapons/rifle.json: /--set//EnemyDamageNew/component: \"步枪 Pivot\" has no EnemyDamageNew"},
        {{"--set", "weapons/rifle:ScriptWeapon.damage=lots"},
         "templates/weapons/rifle.json: /--set/步枪/ScriptWeapon/damage: wants a number, not \"lots\""},
        {{"--set", "weapons/rifle:ScriptWeapon.bulletsPerClip=2.5"}, "wants a whole number, not 2.5"},
        {{"--set", "weapons/rifle.damage"}, "--set wants TEMPLATE:CLASS.field=VALUE"},
        {{"--vs", "--set", "weapons/rifle:ScriptWeapon.canAim=maybe"}, "wants true or false, not \"maybe\""},
        {{"--vs", "--runs", "4"}, "only --set follows --vs"},
        {{"--runs", "0"}, "--runs wants a whole number above 0: '0' is not above 0"},
        {{"--runs", "1e9"}, "--runs wants a whole number above 0: '1e9' is not written in digits"},
        {{"--runs", "-5"}, "--runs wants a whole number above 0: '-5' is negative"},
        {{"--seed", "-5"}, "--seed wants a whole number: '-5' is negative"},
        {{"--runs", "1000000000"}, "--runs 1000000000 is more than the 1000000 runs a batch holds"},
        {{"--store", damaged.string()}, "shooter batch: store \"" + damaged.string() + "\" cannot be read"},
        {{"--shard", "3/2"}, "--shard wants K/N with N at least 1 and K from 1 to N, not '3/2'"},
        {{"--level", "12"}, "no level 12"},
        {{"--store", temp("missing.db").string()}, "no store file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // These go in front because only --set may follow --vs. A case that gives --runs again
        // must win over the 2 here, or its message would not appear.
        args.insert(args.begin(), {"--runs", "2", "--csv", csv.string()});
        const Outcome r = batch(args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("shooter-batch-"), std::string::npos) << "the user's file, not the batch's copy";
        // The cases share this path and nothing removes the file, so one written by an early case
        // would fail the later ones as well.
        EXPECT_FALSE(fs::exists(csv)) << c.says;
    }
}

TEST(BatchTest, EveryRunStartsFromACopyOfTheStoreAndTheStoreIsNotWritten) {
    const fs::path store = temp("given.db");
    ASSERT_EQ(runProgram({"play", "--store", store.string(), "--seconds", "20", "--quiet"}).code, 0);
    const std::string before = fileText(store);
    const fs::path rows = temp("from-store.csv");
    const Outcome r = batch({"--runs", "3", "--seconds", "20", "--store", store.string(), "--csv", rows.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The whole file is compared, not chosen keys, so a write to a key this test does not know
    // would show too.
    EXPECT_EQ(fileText(store), before);
    // The first play unlocked the wave level, so no run waits for its unlocking
    // video: each is longer in the level than on a first-start store.
    const fs::path fresh = temp("fresh.csv");
    // Runs, seconds and seeds are the same as above, so row i of both files is the same seed and
    // only the store differs.
    ASSERT_EQ(batch({"--runs", "3", "--seconds", "20", "--csv", fresh.string()}).code, 0);
    BatchRows withStore, firstStart;
    // readRows gives back an error, so a false result means that the file was read.
    ASSERT_FALSE(readRows(rows.string(), withStore));
    ASSERT_FALSE(readRows(fresh.string(), firstStart));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(withStore.rows[i].levelSeconds, firstStart.rows[i].levelSeconds + 1) << i;
}

TEST(BatchTest, MergeRefusesRowsOfDifferentBatchesAndMissingShards) {
    const fs::path a = temp("a.csv"), other = temp("other.csv"), out = temp("merged.csv");
    ASSERT_EQ(batch({"--runs", "2", "--shard", "1/2", "--csv", a.string(), "--seconds", "5"}).code, 0);
    // As shard 2/2 this would complete the first file; the other level is what makes it part of
    // another batch.
    ASSERT_EQ(batch({"--runs", "2", "--shard", "2/2", "--csv", other.string(), "--seconds", "5", "--level", "0"}).code,
              0);
    const Outcome mixed = runProgram({"batch", "merge", a.string(), other.string(), "--csv", out.string()});
    EXPECT_EQ(mixed.code, 2);
    EXPECT_NE(mixed.err.find("is of another batch than"), std::string::npos) << mixed.err;
    const Outcome missing = runProgram({"batch", "merge", a.string(), "--csv", out.string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("shard 2 of 2 is missing"), std::string::npos) << missing.err;
    // Shard 2 is absent here too, but the duplicate is what the message must name.
    const Outcome twice = runProgram({"batch", "merge", a.string(), a.string()});
    EXPECT_NE(twice.err.find("shard 1 of 2 is given twice"), std::string::npos) << twice.err;
    // Covers the two refused merges that were given an output path; the third names none.
    EXPECT_FALSE(fs::exists(out));
}

// A script that quits the game ends its runs as quit, which the report and
// the rows keep apart from the other outcomes.
TEST(BatchTest, RunsAScriptQuitCountAsQuit) {
    const fs::path script = temp("exit.txt"), rows = temp("quit.csv");
    std::ofstream(script) << "2.0 type Command_Input Exit\n2.5 submit Command_Input\n";
    // The script submits at 2.5, long before the limit of 30 s, so both runs end by quitting and
    // "time up" stays at 0.
    const Outcome r = batch({"--runs", "2", "--seconds", "30", "--input", script.string(), "--csv", rows.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\noutcomes: completed 0, failed 0, time up 0, stuck 0, stopped 0, quit 2\n"),
              std::string::npos)
        << r.out;
    // The report and the rows state the outcome separately, so the rows are read back as well.
    BatchRows back;
    ASSERT_FALSE(readRows(rows.string(), back));
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].outcome, RunOutcome::Quit);
}

// Rows edited by hand must still be measurements: a "nan" or a negative
// count would be averaged into the report. The file and line say where.
TEST(BatchTest, MergeRefusesARowThatIsNoMeasurementWithItsFileAndLine) {
    const fs::path good = temp("good.csv"), edited = temp("edited.csv");
    // A batch of one shard can be merged alone, so the refusals below come from the edited cell
    // and not from a missing shard.
    ASSERT_EQ(batch({"--runs", "2", "--shard", "1/1", "--csv", good.string(), "--seconds", "5"}).code, 0);
    std::vector<std::string> lines;
    {
        std::ifstream in(good);
        // getline yields no empty element for the newline that ends the file, so the last element
        // is a row.
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    const std::size_t row = lines.size() - 1;  // the last row, 1-based: lines.size()
    // Splits at every comma and keeps empty cells, which stand for absent milestones:
    // "7.45,,46.4," gives four cells, the last one empty.
    auto cellsOf = [](const std::string& l) {
        std::vector<std::string> c;
        std::size_t at = 0;
        for (std::size_t comma; (comma = l.find(',', at)) != std::string::npos; at = comma + 1)
            c.push_back(l.substr(at, comma - at));
        c.push_back(l.substr(at));
        return c;
    };
    struct Case {
        // Index from 0 in the order formatRow writes: seed, outcome, level seconds, kills, damage
        // taken, hit points left, shots fired, hits, then the milestones. Cell 8 is therefore
        // milestone 1.
        std::size_t cell;
        std::string value, says;
    } cases[] = {
        {2, "nan", "the level seconds 'nan' is not a finite number"},
        {2, "-3.5", "the level seconds '-3.5' is negative"},
        {2, "inf", "the level seconds 'inf' is not a finite number"},
        {3, "-1", "the kills '-1' is negative"},
        {4, "1e999", "the damage taken '1e999' is not a number"},
        {7, "two", "the hits 'two' is not a whole number"},
        {8, "-0.5", "milestone 1 '-0.5' is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<std::string> cells = cellsOf(lines[row]);
        ASSERT_GT(cells.size(), c.cell);
        cells[c.cell] = c.value;
        // Truncated for each case, so the file holds one bad cell at a time and the message can
        // only be about that one.
        std::ofstream out(edited, std::ios::trunc);
        for (std::size_t i = 0; i < row; ++i) out << lines[i] << '\n';
        for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << cells[i];
        out << '\n';
        // Closed before the merge opens the file; otherwise text still in the stream's buffer
        // would be missing from it.
        out.close();
        const Outcome r = runProgram({"batch", "merge", edited.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(edited.string() + ": line " + std::to_string(row + 1) + ": " + c.says), std::string::npos)
            << r.err;
        // A refused file must not yield even a partial report.
        EXPECT_EQ(r.out, "");
    }
    // A header whose seeds no batch could hold is refused before a row is read.
    std::ofstream(edited, std::ios::trunc) << "# shooter batch\n# seeds: 1 to 1000000000000\n";
    const Outcome huge = runProgram({"batch", "merge", edited.string()});
    EXPECT_EQ(huge.code, 2);
    EXPECT_NE(huge.err.find(edited.string() + ": line 2: seeds '1 to 1000000000000' are more than the 1000000 runs"),
              std::string::npos)
        << huge.err;
}

// The names in a folder.
std::set<std::string> namesIn(const fs::path& dir) {
    // A set, because directory_iterator gives the entries in no fixed order.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// TMPDIR set for the scope, as the shell would.
class TempDirVariable {
public:
    explicit TempDirVariable(const fs::path& to) {
        // Copied into a string at once, since the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* was = std::getenv("TMPDIR")) before_ = was;
        ::setenv("TMPDIR", to.c_str(), 1);
    }
    ~TempDirVariable() {
        // A variable that was not set is removed again rather than left empty, which programs may
        // treat differently.
        if (before_) ::setenv("TMPDIR", before_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> before_;
};

// A batch stopped by SIGINT or SIGTERM ends its runs, removes its temporary
// folder and then ends by the signal, as it would have at once; Ctrl-C sends
// SIGINT to the runs as well.
TEST(BatchTest, ASignalEndsTheRunsAndRemovesTheTemporaryFolder) {
    // The signal has to end a whole process, so the real program is started here instead of
    // calling runProgram. It is looked for beside the test's own executable.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "shooter";
    ASSERT_TRUE(fs::exists(program)) << program;
    struct Case {
        int signal;
        bool toTheGroup;
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGINT, true}};
    for (const auto [signal, toTheGroup] : cases) {
        // SIGINT occurs twice, so the suffix keeps the folders and error files of its two cases
        // apart.
        const std::string name = std::to_string(signal) + (toTheGroup ? "-group" : "");
        SCOPED_TRACE(name);
        const fs::path tmp = temp("tmp-" + name), said = temp("err-" + name);
        fs::create_directories(tmp);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // Child and parent both call setpgid, since either may run first and the group must exist
        // before it is signalled. The 400 runs keep the batch busy until the signal comes. If
        // execl fails the child exits with 127, which the check for death by signal then reports.
        if (pid == 0) {
            // A group of its own, to see afterwards that no run is left.
            ::setpgid(0, 0);
            ::setenv("TMPDIR", tmp.c_str(), 1);
            // The report is thrown away; the error output goes to a file because it is checked
            // after the process has ended.
            const int devnull = ::open("/dev/null", O_WRONLY), err = ::open(said.c_str(), O_WRONLY | O_CREAT, 0600);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            ::execl(program.c_str(), "shooter", "batch", "--runs", "400", "--jobs", "2", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(pid, pid);
        // Until its runs have started in the batch's folder.
        auto running = [&] {
            // Every entry of `tmp` is opened as a folder, so the error file lies beside it and not
            // inside. While `tmp` is still empty the result is false.
            for (const auto& dir : fs::directory_iterator(tmp))
                for (const auto& file : fs::directory_iterator(dir.path()))
                    if (file.path().filename().string().starts_with("run-")) return true;
            return false;
        };
        // At most 3000 waits of 10 ms, about 30 s. A signal sent before a run had started would
        // show nothing about ending the runs.
        for (int i = 0; i < 3000 && !running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // An ASSERT would return here, skip the kill and the wait below, and leave the batch
        // running.
        EXPECT_TRUE(running()) << "no run started";
        ::kill(toTheGroup ? -pid : pid, signal);
        int status = 0;
        // The batch must be reaped before the group is probed: a dead process that nobody has
        // waited for still counts as a member.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WTERMSIG has a meaning only when WIFSIGNALED holds, hence the order.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        // Signal 0 delivers nothing and only asks whether the group has a member left.
        EXPECT_EQ(::kill(-pid, 0), -1) << "a run of the batch is still there";
        EXPECT_TRUE(namesIn(tmp).empty()) << "the temporary folder was left";
        // Cut off inside the signal's name so that SIGINT and SIGTERM both match.
        EXPECT_NE(fileText(said).find("shooter batch: stopped by SIG"), std::string::npos) << fileText(said);
    }
}

// One killed outright (SIGKILL) cannot clean up: the next batch removes the
// folders whose process is gone, and leaves those it cannot prove dead.
TEST(BatchTest, ALaterBatchRemovesTheFoldersOfBatchesWhoseProcessIsGone) {
    const fs::path tmp = temp("tmp");
    fs::create_directories(tmp);
    // A child that exits and is waited for supplies an id that belonged to a real process and is
    // free again. Without the wait it would stay in the process table.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    // _exit skips the exit handlers and buffered output copied from the test program, which are
    // the parent's to run and write.
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // The middle part is a process id. The second name carries the test's own, which is certainly
    // alive; the third has none, so nothing can be proved about it and it must stay.
    const std::string dead = "shooter-batch-" + std::to_string(gone) + "-Ab3dEf",
                      alive = "shooter-batch-" + std::to_string(::getpid()) + "-Gh5jKl",
                      unnamed = "shooter-batch-Mn7pQr";
    for (const std::string& name : {dead, alive, unnamed}) {
        fs::create_directories(tmp / name);
        // A file inside makes the removal deal with a folder that is not empty.
        std::ofstream(tmp / name / "run-1.db") << "left";
    }
    {
        TempDirVariable variable(tmp);
        const Outcome r = batch({"--runs", "1", "--seconds", "2"});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // The batch's own folder must be gone as well, or it would be a third name here.
    EXPECT_EQ(namesIn(tmp), (std::set<std::string>{alive, unnamed}));
}

TEST(BatchStatsTest, WilsonIntervalsAndPercentiles) {
    struct Case {
        std::size_t count, of;
        double low, high;
    };
    // For 0 of 10 the upper end is z² / (n + z²) = 3.84 / 13.84 = 0.2775, and 10 of 10 mirrors it
    // at 0.7225. 5 of 10 lies evenly around 0.5.
    for (const Case& c : std::vector<Case>{
             {0, 10, 0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1}, {187, 200, 0.8920, 0.9616}}) {
        const Share s{c.count, c.of};
        EXPECT_NEAR(s.low(), c.low, 1e-4) << c.count << " of " << c.of;
        EXPECT_NEAR(s.high(), c.high, 1e-4) << c.count << " of " << c.of;
    }
    // The 11 comes first so that unsorted input would show. Sorted and counted from 0, index 1
    // holds 2, index 5 holds 6 and index 9 holds 10; the mean is 66 / 11 = 6.
    const auto s = spreadOf({11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->mean, 6);
    EXPECT_DOUBLE_EQ(s->median, 6);
    EXPECT_DOUBLE_EQ(s->p10, 2);
    EXPECT_DOUBLE_EQ(s->p90, 10);
    // No values give no spread, not one of zeros.
    EXPECT_FALSE(spreadOf({}));
    // Each pair differs by exactly 1, second minus first. With no scatter the interval closes on
    // the estimate, so its low end is 1 too.
    const auto d = pairedDifference({1, 2, 3, 4}, {2, 3, 4, 5});
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->estimate, 1);
    EXPECT_DOUBLE_EQ(d->low, 1);
}

TEST(BatchRowsTest, ARowReadsBackAsItWasMeasured) {
    RunRecord r;
    r.seed = 42;
    r.outcome = RunOutcome::TimeUp;
    // Takes all seven digits to read back as the same float; 80.6333 would be another one.
    r.levelSeconds = 80.63334f;
    r.kills = 27;
    r.damageTaken = 0.1f;
    r.hitPointsLeft = 390;
    r.shotsFired = 317;
    r.hits = 248;
    // The absent last milestone makes the row end in a comma, so the parser must not drop a final
    // empty cell.
    r.milestones = {7.45f, std::nullopt, 46.4f, std::nullopt};
    RunRecord back;
    ASSERT_FALSE(parseRow(formatRow(r), kMilestones, back));
    EXPECT_EQ(formatRow(back), formatRow(r));
    EXPECT_EQ(back.levelSeconds, r.levelSeconds);
    EXPECT_EQ(back.milestones, r.milestones);
    EXPECT_EQ(formatRow(r), "42,time up,80.63334,27,0.1,390,317,248,7.45,,46.4,");
    // Twelve cells, as in the row above, but "won" is not among the outcomes the report lists; a
    // true result is the error.
    EXPECT_TRUE(parseRow("42,won,1,2,3,4,5,6,,,,", kMilestones, back));
}

TEST(ContentOverrideTest, ParsesTemplateClassFieldAndValue) {
    ContentOverride o;
    ASSERT_FALSE(parseOverride("weapons/rifle:ScriptWeapon.damage=4.5", o));
    // The value stays text at this stage; whether it suits the field is judged against the
    // template, as the "wants a number" case shows.
    EXPECT_EQ(o, (ContentOverride{"weapons/rifle", "ScriptWeapon", "damage", "4.5"}));
    EXPECT_EQ(overrideText(o), "weapons/rifle:ScriptWeapon.damage=4.5");
    // Only the first equals sign ends the field's name; the second stays in the value.
    ASSERT_FALSE(parseOverride("a/b:C.d=[1, 2=3]", o));
    EXPECT_EQ(o.valueText, "[1, 2=3]");
    // Each string lacks at least one of the four parts. The last four lack exactly one: template,
    // class, field and value in turn.
    for (const char* bad : {"", "weapons/rifle", ":ScriptWeapon.damage=4", "weapons/rifle:.damage=4",
                            "weapons/rifle:ScriptWeapon.=4", "weapons/rifle:ScriptWeapon.damage="})
        EXPECT_TRUE(parseOverride(bad, o)) << bad;
}

}  // namespace
}  // namespace app
