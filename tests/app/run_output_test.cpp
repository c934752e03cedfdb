// The output a run shares between play and range: the progress line on a
// terminal and the test for two paths naming one file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run_output.h"
#include "test_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The times are handed in rather than waited for: 1900 ms is too early and draws nothing, 2000 ms
// draws, 2050 ms comes only 50 ms after that and is dropped, and 2100 ms draws again.
TEST(ProgressLineTest, ShowsOnATerminalAfterTwoSecondsRewrittenInPlaceAtMostTenTimesASecond) {
    const auto start = ProgressLine::Clock::time_point{};
    std::ostringstream shown;
    ProgressLine line(shown, true, start);
    int asked = 0;
    auto text = [&] { return "simulated " + std::to_string(++asked) + " s"; };
    line.update(text, start + 1900ms);
    EXPECT_EQ(shown.str(), "") << "a short run shows nothing";
    line.update(text, start + 2000ms);
    line.update(text, start + 2050ms);
    line.update(text, start + 2100ms);
    line.end();
    // Each draw returns to the first column, writes its text and clears the rest of the line with
    // ESC [K, so a shorter text leaves no tail. The last return and clear come from end(), which
    // wipes the line.
    EXPECT_EQ(shown.str(), "\rsimulated 1 s\x1b[K\rsimulated 2 s\x1b[K\r\x1b[K");
    EXPECT_EQ(asked, 2) << "the text is made only when drawn";

    // Ten seconds is well past the delay, so only the false flag can keep this line silent.
    std::ostringstream pipe;
    ProgressLine notTerminal(pipe, false, start);
    notTerminal.update(text, start + 10s);
    notTerminal.end();
    EXPECT_EQ(pipe.str(), "");
    EXPECT_FALSE(isTerminal(pipe));
}

TEST(SameFileTest, ComparesTheFilesNotTheirSpelling) {
    // `sub` has to exist for the `sub/..` spellings to resolve. `new` and `other` are not created,
    // because paths to a file yet to be written must compare too.
    const fs::path dir = test_folder::folder();
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "a") << "a";
    std::ofstream(dir / "b") << "b";
    fs::create_hard_link(dir / "a", dir / "hard");
    fs::create_symlink(dir / "a", dir / "soft");
    struct Case {
        fs::path first, second;
        bool same;
    } cases[] = {
        {dir / "a", dir / "a", true},        {dir / "a", dir / "sub" / ".." / "a", true},
        {dir / "a", dir / "hard", true},     {dir / "a", dir / "soft", true},
        {dir / "a", dir / "b", false},       {dir / "new", dir / "sub" / ".." / "new", true},
        {dir / "new", dir / "other", false}, {dir / "a", dir / "new", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.string() + " " + c.second.string());
        EXPECT_EQ(sameFile(c.first, c.second), c.same);
    }
}

}  // namespace
}  // namespace app
