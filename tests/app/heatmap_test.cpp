// `batch --heatmap`: the runs' spots come back from their processes and are
// drawn; the spot files read back as written; bad words are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/heatmap.h"
#include "app/play_run.h"
#include "app/run_program.h"
#include "engine/core/store.h"
#include "game_content.h"
#include "test_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Checks the heat map from three sides: the spots one run records against that run's own totals,
// the picture a batch writes from the command line, and the file form of boxes and spots. The
// fixture turns a name into a path in the test folder for the command-line and file tests; the
// spot test needs none, since its store is in memory.
class HeatmapTest : public testing::Test {
protected:
    std::string path(const std::string& name) const { return test_folder::path(name).string(); }
};

TEST(RunSpotsTest, TheSpotsOfARunAddUpToItsDamageAndKills) {
    PlayRun run(game_content::content(), {}, eng::Store::inMemory(), std::nullopt);
    const RunRecord& r = run.play({});
    ASSERT_EQ(r.outcome, RunOutcome::Completed);
    float damage = 0;
    int deaths = 0, kills = 0;
    for (const Spot& s : r.spots) {
        // Only damage spots add their amount; a death or a kill counts as one spot, whatever its
        // amount.
        damage += s.kind == Spot::Kind::Damage ? s.amount : 0;
        deaths += s.kind == Spot::Kind::Death;
        kills += s.kind == Spot::Kind::Kill;
    }
    // The float comparison leaves room for rounding, as a float sum depends on the order of
    // adding.
    EXPECT_FLOAT_EQ(damage, r.damageTaken);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(kills, r.kills);
}

TEST_F(HeatmapTest, ABatchDrawsWhereEachKindHappenedAndTheSameSeedsTheSamePicture) {
    for (const char* kind : {"damage", "deaths", "kills"}) {
        const std::string png = path(std::string(kind) + ".png"), again = path(std::string(kind) + "-again.png");
        const Outcome a = runProgram({"batch", "--runs", "3", "--heatmap", png, "--heatmap-of", kind});
        ASSERT_EQ(a.code, 0) << a.err;
        ASSERT_TRUE(fileText(png).starts_with("\x89PNG\r\n\x1a\n")) << kind;
        // The first call leaves the number of jobs at its default and this one sets it to 1, so
        // equal bytes show that the picture does not depend on how the runs are shared out.
        const Outcome b = runProgram({"batch", "--runs", "3", "--jobs", "1", "--heatmap", again, "--heatmap-of", kind});
        ASSERT_EQ(b.code, 0) << b.err;
        EXPECT_EQ(fileText(png), fileText(again)) << kind;
    }
    // Guards against `--heatmap-of` being accepted and then ignored.
    EXPECT_NE(fileText(path("damage.png")), fileText(path("kills.png")));
}

TEST_F(HeatmapTest, RefusesWhatItCannotDraw) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--heatmap", path("h.png"), "--heatmap-of", "hits"},
         "--heatmap-of wants damage, deaths or kills, not 'hits'"},
        {{"--heatmap", path("h.png"), "--shard", "1/2"}, "--heatmap draws one whole batch"},
        {{"--heatmap", path("h.png"), "--vs", "--set", "weapons/rifle:ScriptWeapon.damage=9"},
         "--heatmap draws one whole batch"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"batch", "--runs", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = runProgram(args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Each case above names h.png, so a refusal must come before the picture file is made.
    EXPECT_FALSE(fs::exists(path("h.png")));
}

TEST_F(HeatmapTest, SpotFilesReadBackAsWritten) {
    // Halves and quarters are exact in binary, so the values read back can be compared for plain
    // equality.
    const HeatSpots written{{{-1.5f, 2, 3, 4.25f, 6}},
                            {{Spot::Kind::Damage, 1, 2, 30}, {Spot::Kind::Kill, -3, 0.5f, 1}}};
    // An empty optional means success here; a value is the error, as the malformed file below must
    // give.
    ASSERT_EQ(writeHeatSpots(path("spots"), written), std::nullopt);
    HeatSpots back;
    ASSERT_EQ(readHeatSpots(path("spots"), back), std::nullopt);
    ASSERT_EQ(back.boxes.size(), 1u);
    EXPECT_EQ(back.boxes[0].maxZ, 4.25f);
    ASSERT_EQ(back.spots.size(), 2u);
    EXPECT_EQ(back.spots[1].kind, Spot::Kind::Kill);
    EXPECT_EQ(back.spots[0].amount, 30);
    EXPECT_EQ(readHeatSpots(path("none"), back), std::nullopt);  // a run with nothing to say
    std::ofstream(path("bad")) << "spot hits 1 2 3\n";
    EXPECT_NE(readHeatSpots(path("bad"), back), std::nullopt);
}

}  // namespace
}  // namespace app
