// `shooter batch campaign`: whole campaigns per seed, each level's share and
// time as `shooter campaign` plays it, and where the runs that stopped ended.
#include <gtest/gtest.h>

#include <string>

#include "app/run_program.h"
#include "test_folder.h"

namespace app {
namespace {

// The row of a level in the table.
std::string levelRow(const std::string& out, int level) {
    const auto table = out.find("\nlevel  reached");
    const auto at = out.find("\n" + std::to_string(level) + " ", table + 1);
    return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(CampaignBatchTest, EachLevelTakesTheTimeTheCampaignSays) {
    const Outcome b = runProgram({"batch", "campaign", "--runs", "1"});
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_TRUE(
        b.out.starts_with("batch campaign: levels 0 to 9 in order, gun kept, 1 runs, seeds 1 to 1\n"
                          "all completed: 1 of 1 = 100.0 % (20.7 % to 100.0 %)\n"))
        << b.out;
    const Outcome c =
        runProgram({"campaign", "--seed", "1", "--store", test_folder::path("store.db").string(), "--quiet"});
    ASSERT_EQ(c.code, 0) << c.err;
    for (int level = 0; level < 10; ++level) {
        // "level 3 (...): completed in 43.8 s; ..." and the batch's median of its one run.
        const auto at = c.out.find("\nlevel " + std::to_string(level) + " (");
        ASSERT_NE(at, std::string::npos) << c.out;
        const auto in = c.out.find(" in ", c.out.find("): ", at)) + 4;
        const std::string seconds = c.out.substr(in, c.out.find(" s;", in) - in);
        const std::string row = levelRow(b.out, level);
        EXPECT_NE(row.find("1 of 1 = 100.0 %"), std::string::npos) << row;
        // The campaign takes its level's time as a difference of doubles, the
        // batch of its float milestones, so a tie at the last decimal may round apart.
        const double median = std::stod(row.substr(row.find(") ") + 2));
        EXPECT_NEAR(median, std::stod(seconds), 0.1 + 1e-6) << level << ": " << seconds << " in " << row;
    }
}

TEST(CampaignBatchTest, RunsThatStopEndWhereTheyStopped) {
    const Outcome b = runProgram({"batch", "campaign", "--runs", "2", "--seconds", "20"});
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_NE(b.out.find("\nall completed: 0 of 2 = 0.0 % "), std::string::npos) << b.out;
    EXPECT_TRUE(levelRow(b.out, 0).starts_with("0      2        0 of 2 = 0.0 % ")) << b.out;
    EXPECT_TRUE(levelRow(b.out, 0).ends_with("  time up 2")) << b.out;
    EXPECT_TRUE(levelRow(b.out, 1).starts_with("1      0        0 of 2 = 0.0 % ")) << b.out;
    EXPECT_TRUE(levelRow(b.out, 1).ends_with("-       -       -  -")) << b.out;

    const Outcome bad = runProgram({"batch", "campaign", "--runs", "0"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--runs"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace app
