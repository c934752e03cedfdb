// The firing range, run in-process through the command line as a user runs
// it, read back from its summary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "test_folder.h"

namespace app {
namespace {

Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), "range");
    return runProgram(args);
}

// "A 1, B 2" read as {A: 1, B: 2}.
std::map<std::string, long long> counts(const std::string& out, const std::string& label) {
    std::map<std::string, long long> m;
    std::istringstream in(field(out, label));
    std::string name;
    long long n;
    while (in >> name >> n) {
        m[name] = n;
        in.ignore(1);  // the comma
    }
    return m;
}

long long number(const std::string& out, const std::string& label) { return std::stoll(field(out, label)); }

std::string withoutLastLine(const std::string& s) {
    auto end = s.rfind('\n', s.size() - 2);
    return s.substr(0, end + 1);
}

TEST(FiringRangeTest, HitsEveryTagMarksEverySurfaceWrecksAndScores) {
    Outcome r = run({"--seconds", "6", "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(r.out.starts_with("summary\n")) << r.out;

    const auto tags = counts(r.out, "hits by tag");
    for (const char* tag : {"Untagged", "Concrete", "Wood", "Metal", "Glass", "SentryGun", "Enemy", "Cardboard"})
        EXPECT_GT(tags.count(tag) ? tags.at(tag) : 0, 0) << tag;

    // Simple bullets leave no impact object on the sentry gun's tag; marks cover every surface.
    const auto impacts = counts(r.out, "impacts by surface");
    for (const char* surface : {"BODY", "CONCRETE", "WOOD", "METAL", "GLASS"})
        EXPECT_GT(impacts.at(surface), 0) << surface;
    EXPECT_EQ(impacts.at("SENTRYGUN"), 0);
    const auto marks = counts(r.out, "marks by surface");
    for (const char* surface : {"BODY", "CONCRETE", "WOOD", "METAL", "GLASS", "SENTRYGUN"})
        EXPECT_GT(marks.at(surface), 0) << surface;

    EXPECT_GE(number(r.out, "wrecks spawned"), 1);
    EXPECT_GT(number(r.out, "score"), 0);
    EXPECT_GT(number(r.out, "damage dealt"), 0);
    EXPECT_NE(field(r.out, "shots fired").find("(simple "), std::string::npos);
    EXPECT_NE(field(r.out, "receivers").find("Crate: gone"), std::string::npos);
    EXPECT_EQ(field(r.out, "simulated time"), "6 s");
    // Quiet: nothing but the summary.
    EXPECT_EQ(r.out.find("\nhit "), std::string::npos);
}

TEST(FiringRangeTest, EachExplosiveStandGoesOffAndItsBlastsReachWhatTheyAreAimedAt) {
    Outcome r = run({"--seconds", "5"});
    ASSERT_EQ(r.code, 0) << r.err;
    // grenade, sticky, claymore, two charges, three in the chain
    EXPECT_EQ(number(r.out, "blasts"), 8);
    const std::string stands = field(r.out, "explosive stands");
    const struct {
        const char* stand;
        const char* outcome;
    } cases[] = {
        {"Grenade Stand", "1 of 1 explosives gone, 4 hits"},  // every ragdoll enemy round it
        {"Sticky Stand", "1 of 1 explosives gone, 1 hit"},    // the target it rode on
        {"Claymore Stand", "1 of 1 explosives gone, 1 hit"},  // the walker that tripped it
        {"Charge Stand", "2 of 2 explosives gone, 2 hits"},   // the crate they rode away on
        {"Chain Stand", "3 of 3 explosives gone, 2 hits"},    // the two set off by the one before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stand);
        EXPECT_NE(stands.find(std::string(c.stand) + ": " + c.outcome + ", "), std::string::npos) << stands;
        EXPECT_NE(r.out.find(std::string("\n") + c.stand + ": hit for "), std::string::npos);
    }
    // The charges went off where the crate had carried them, 3 m along +X.
    EXPECT_NE(r.out.find("\nblast at 62.8"), std::string::npos);
}

TEST(FiringRangeTest, TheSameSeedGivesTheSameOutputExceptTheWallTime) {
    Outcome a = run({"--seconds", "4", "--seed", "7"});
    Outcome b = run({"--seconds", "4", "--seed", "7"});
    ASSERT_EQ(a.code, 0);
    ASSERT_EQ(b.code, 0);
    EXPECT_NE(a.out.find("\nhit Untagged panel (Untagged) for 20 at "), std::string::npos);
    EXPECT_EQ(withoutLastLine(a.out), withoutLastLine(b.out));
    EXPECT_TRUE(a.out.substr(withoutLastLine(a.out).size()).starts_with("wall time: "));
}

TEST(FiringRangeTest, TheLogGoesToItsFileAndAnUnwritableOneFails) {
    auto path = test_folder::path("range_test.log");
    Outcome r = run({"--seconds", "3", "--log", path.c_str()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("summary\n"));
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_TRUE(first.starts_with("hit ")) << first;
    std::filesystem::remove(path);

    Outcome bad = run({"--log", (path / "no" / "such.log").c_str()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("cannot write"), std::string::npos);

    // Opens, but every write fails.
    Outcome full = run({"--seconds", "3", "--log", "/dev/full"});
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "shooter range: the log file '/dev/full' could not be written\n");
}

}  // namespace
}  // namespace app
