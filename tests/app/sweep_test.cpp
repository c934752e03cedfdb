// `shooter sweep` run in-process as a user runs it: each value's row is the
// batch of that value; a grid; shards merged; bad input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "app/swept_field.h"
#include "test_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Template, component and field as --set names them; the tests append "=" and the values, and the
// output repeats this text as the field's name.
const std::string kDamage = "weapons/rifle:ScriptWeapon.damage";

class SweepTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return test_folder::path(name).string(); }
};

// The sweep row of a value: the line starting with it.
std::string rowOf(const std::string& out, const std::string& value) {
    // The newline before and the space after make the value match a whole first column, so "10"
    // finds neither a row of 100 nor a 10 further along a line.
    const auto at = out.find("\n" + value + " ");
    return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// The range 10..30/3 stands for 10, 20 and 30. Each value is then played again as a batch with the
// same run count and the same default level and seeds, which is why the figures can be compared
// exactly and not just roughly.
TEST_F(SweepTest, EachValuesRowIsTheBatchOfThatValue) {
    const Outcome s = runProgram({"sweep", "--runs", "4", "--set", kDamage + "=10..30/3", "--csv", path("sweep.csv"),
                                  "--chart", path("sweep.png")});
    ASSERT_EQ(s.code, 0) << s.err;
    EXPECT_TRUE(s.out.starts_with("sweep: level 9 (the wave level), gun kept, 4 runs a value, seeds 1 to 4\nvaried: " +
                                  kDamage + "\nsets: none\n"))
        << s.out;
    for (const char* value : {"10", "20", "30"}) {
        const Outcome b = runProgram({"batch", "--runs", "4", "--set", kDamage + "=" + value});
        ASSERT_EQ(b.code, 0) << b.err;
        const std::string row = rowOf(s.out, value);
        // "4 of 4 = 100.0 % (51.0 % to 100.0 %)" as the batch's completed line says it.
        const std::string completed = field(b.out, "completed");
        // The batch's text is cut before " (95", so the count and the rate are compared but not
        // the interval, which the two commands word differently.
        EXPECT_NE(row.find(completed.substr(0, completed.find(" (95"))), std::string::npos) << row << "\n" << b.out;
        // The median time to finish, the batch's third figure of that measure.
        std::istringstream time(b.out.substr(b.out.find("\ntime to finish (s)") + 19));
        // The 19 characters skipped above are the label with its leading newline, so the stream
        // starts at the figures; runs and mean are read only to get past them.
        double runs = 0, mean = 0, median = 0;
        time >> runs >> mean >> median;
        // The first ") " in the row closes the completion interval, and the next number after it
        // is the median time.
        std::istringstream cells(row.substr(row.find(") ") + 2));
        double sweptMedian = 0;
        cells >> sweptMedian;
        EXPECT_DOUBLE_EQ(sweptMedian, median) << row << "\n" << b.out;
    }
    EXPECT_TRUE(fileText(path("sweep.csv")).starts_with(kDamage + ",runs,completed,completed low,completed high,"));
    // These eight bytes are the signature that opens a PNG file; the picture itself is not
    // checked.
    EXPECT_TRUE(fileText(path("sweep.png")).starts_with("\x89PNG\r\n\x1a\n"));
}

TEST_F(SweepTest, TwoFieldsMakeAGridAndShardsMergeToTheWholeSweep) {
    // The whole sweep and both shards share these arguments, since merged output can equal the
    // whole only if all of them describe the same grid.
    const std::vector<std::string> grid{"--runs",           "4",     "--set",
                                        kDamage + "=12,25", "--set", "weapons/rifle:ScriptWeapon.bulletsPerClip=10,30",
                                        "--seconds",        "60"};
    // The grid goes in front of the extra options and "sweep" in front of both, because the
    // command has to come first.
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), grid.begin(), grid.end());
        more.insert(more.begin(), "sweep");
        return runProgram(more);
    };
    const Outcome whole = with({"--chart", path("grid.png")});
    ASSERT_EQ(whole.code, 0) << whole.err;
    EXPECT_NE(whole.out.find("\nvaried: " + kDamage + ", weapons/rifle:ScriptWeapon.bulletsPerClip\n"),
              std::string::npos);
    // Two values of each field give four rows, each starting with its pair.
    for (const char* pair : {"12        10              ", "12        30 ", "25        10 ", "25        30 "})
        EXPECT_NE(whole.out.find(std::string("\n") + pair), std::string::npos) << pair << "\n" << whole.out;
    EXPECT_TRUE(fileText(path("grid.png")).starts_with("\x89PNG\r\n\x1a\n"));

    // A shard reports nothing on its output; what it played goes to the rows directory for the
    // merge to read.
    for (const char* shard : {"1/2", "2/2"}) {
        const Outcome s = with({"--shard", shard, "--rows", path("rows")});
        ASSERT_EQ(s.code, 0) << s.err;
        EXPECT_EQ(s.out, "");
    }
    std::vector<std::string> merge{"sweep", "merge"};
    for (const auto& f : fs::directory_iterator(path("rows"))) merge.push_back(f.path().string());
    // The two command words plus eight files: four pairs of values, each with one file from each
    // of the two shards.
    ASSERT_EQ(merge.size(), 2 + 8u);
    const Outcome merged = runProgram(merge);
    ASSERT_EQ(merged.code, 0) << merged.err;
    // Directory order is unspecified, so the merge must give the same text whatever order the
    // files are named in.
    EXPECT_EQ(merged.out, whole.out);

    merge.pop_back();  // a shard of a value missing
    // Which file was dropped depends on the directory order, so only the end of the message is
    // checked.
    const Outcome missing = runProgram(merge);
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find(" is missing"), std::string::npos) << missing.err;
}

TEST_F(SweepTest, BadInputSaysWhyAndPlaysNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Most cases break the form of an option or a pairing of options. The range 1..2/3 is well
    // formed but gives 1, 1.5 and 2, and a clip cannot hold 1.5 rounds.
    const std::vector<Case> cases = {
        {{}, "a sweep varies one field or two"},
        {{"--set", kDamage + "=40"}, "a sweep varies one field or two"},
        {{"--set", kDamage + "=10..40"}, "a sweep's range wants a COUNT"},
        {{"--set", kDamage + "=10..40/1"}, "COUNT wants a whole number from 2"},
        {{"--set", kDamage + "=10,x"}, "a list wants numbers"},
        {{"--set", kDamage + "=1,2", "--set", "weapons/rifle:ScriptWeapon.bulletsPerClip=1,2", "--set",
          "weapons/rifle:ScriptWeapon.range=1,2"},
         "not 3"},
        {{"--set", kDamage + "=1,2", "--shard", "1/2"}, "give the directory with --rows DIR"},
        {{"--set", kDamage + "=1,2", "--shard", "3/2", "--rows", "x"}, "--shard wants K/N"},
        {{"--set", kDamage + "=1,2", "--rows", "x"}, "--rows goes with --shard"},
        {{"--set", "weapons/rifle:ScriptWeapon.bulletsPerClip=1..2/3"}, "wants a whole number, not 1.5"},
        {{"--set", kDamage + "=1,2", "--level", "12"}, "shooter batch: "},
        {{"--set", kDamage + "=1,2", "--store", "/dev/null", "--csv", "/dev/null"}, "is the file of --store"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"sweep", "--runs", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = runProgram(args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.says << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.says;
    }
    // Cases above name `x` as their rows directory, so its absence shows they were refused before
    // anything was created.
    EXPECT_FALSE(fs::exists("x"));
}

TEST(SweptFieldTest, ReadsRangesAndLists) {
    // Both ends count among the seven values, so the step is (40 - 10) / 6 = 5.
    const SweptParse range = parseSwept(kDamage + "=10..40/7");
    ASSERT_TRUE(range.field);
    EXPECT_EQ(range.field->field, kDamage);
    EXPECT_EQ(range.field->values, (std::vector<double>{10, 15, 20, 25, 30, 35, 40}));
    // setText takes any value, not just a listed one, and gives back the text a plain --set would
    // use.
    EXPECT_EQ(range.field->setText(12.5), kDamage + "=12.5");
    const SweptParse list = parseSwept(kDamage + "=10,15,25");
    ASSERT_TRUE(list.field);
    EXPECT_EQ(list.field->values, (std::vector<double>{10, 15, 25}));
    // A range without a count still parses, with its ends set and no values; it is the sweep
    // command that insists on a count.
    const SweptParse open = parseSwept(kDamage + "=0.5..2");
    ASSERT_TRUE(open.field);
    EXPECT_TRUE(open.field->values.empty());
    EXPECT_DOUBLE_EQ(open.field->high, 2);
    // Neither a field nor a reason means an ordinary --set: not swept, and not an error. The comma
    // inside brackets belongs to one array value and does not make a list.
    for (const std::string& plain :
         std::vector<std::string>{kDamage + "=40", "weapons/rifle:ScriptWeapon.spread=[1, 2]"}) {
        const SweptParse p = parseSwept(plain);
        EXPECT_FALSE(p.field) << plain;
        EXPECT_FALSE(p.why) << plain;
    }
}

}  // namespace
}  // namespace app
