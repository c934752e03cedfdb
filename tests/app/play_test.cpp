// `shooter play` run in-process as a user runs it: from the first-start
// menu through the wave level with the autopilot, read back from the log
// file, the summary and the store file the runs share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "app/run_program.h"
#include "engine/core/store.h"
#include "engine/file_limit.h"
#include "test_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Runs the play command and checks what a user can see of it: exit code, output, error text, log
// file and store. Most tests go through play(), pick summary values with field(), and split logs
// into lines to count exact or prefixed matches. A store carries gold, unlocks and the chosen
// level from one run to the next, so each test names its own files, and some run twice on one
// store to see what is kept. The later tests make the input, the store or the streams fail and
// check the exit code and the reason given.
Outcome play(std::vector<std::string> args) {
    args.insert(args.begin(), "play");
    return runProgram(args);
}

// A path in the test's own fresh folder.
fs::path temp(const std::string& name) { return test_folder::path(name); }

// A newline at the end of the text adds no empty last entry, so a distance from the end of the
// result counts real lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::size_t count(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
}

// For log lines that open with a fixed text and go on with something that varies, such as a
// number.
std::size_t countStartingWith(const std::vector<std::string>& log, const std::string& prefix) {
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// The search starts one character before the final newline, so it finds the newline that ends the
// line before. For "a\nb\n" it starts at index 2, finds index 1 and keeps "a\n". With a single
// line nothing is found, and npos + 1 wraps to 0, which gives an empty string. The text has to end
// in a newline.
std::string withoutLastLine(const std::string& s) { return s.substr(0, s.rfind('\n', s.size() - 2) + 1); }

// What every card choice logs.
const std::vector<std::string> kCardLines = {"获得防御力强化效果", "获得吸血效果", "获得免疫爆炸效果",
                                             "获得伤害强化效果",   "获得急速效果", "获得重生效果"};

TEST(PlayTest, TheAutopilotPlaysTheFirstStartThroughTheWavesAndTheBossTheSameWayEachTime) {
    const fs::path store = temp("first.db"), otherStore = temp("other.db");
    const fs::path log = temp("first.log"), otherLog = temp("other.log");
    Outcome r = play({"--seed", "7", "--store", store.string(), "--log", log.string()});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    ASSERT_TRUE(r.out.starts_with("summary\n")) << r.out;
    EXPECT_EQ(field(r.out, "outcome"), "completed");
    EXPECT_EQ(field(r.out, "level"), "9 (the wave level)");
    EXPECT_EQ(field(r.out, "gun"), "0 (kept from the store)");
    // The boss may fall before the last wave's quota is filled.
    const std::string waves = field(r.out, "waves cleared");
    EXPECT_TRUE(waves == "3 of 4 (the boss fell during wave 4)" || waves == "4 of 4") << waves;
    EXPECT_EQ(field(r.out, "score"), "0 (zombies and the boss give no points)");
    EXPECT_EQ(field(r.out, "skill cards chosen"), "4");
    // Three full waves and the boss at least: the boss may fall before the last wave's zombies.
    EXPECT_GE(std::stoi(field(r.out, "enemies killed")), 4 + 6 + 8 + 1);
    EXPECT_EQ(field(r.out, "gold in the store"), "0 -> 0");
    EXPECT_NE(field(r.out, "unlocked in the store").find("SurLock 0 -> 1"), std::string::npos);
    // The wall time differs from run to run, so it must be the last line: the comparison of two
    // summaries below cuts off just that line.
    EXPECT_TRUE(withoutLastLine(r.out).size() < r.out.size() &&
                r.out.substr(withoutLastLine(r.out).size()).starts_with("wall time: "));

    const std::vector<std::string> lg = lines(fileText(log));
    // The first-start menu: the locked mode is unlocked by its video, then played.
    EXPECT_EQ(count(lg, "Host request: BlackGameVideo"), 1u);
    EXPECT_EQ(count(lg, "Host request: SurUnLockGameVideo"), 1u);
    EXPECT_EQ(count(lg, "Host callback: SurCallBack to MainmenuManager"), 1u);
    EXPECT_EQ(count(lg, "关卡选择"), 1u);
    // The fight.
    EXPECT_EQ(countStartingWith(lg, "BOSS当前生命"), 1u);
    EXPECT_GT(countStartingWith(lg, "伤害"), 0u);
    EXPECT_GT(countStartingWith(lg, "进度条的值"), 0u);
    // The first character of the summary value is the number of waves cleared, so '3' - '0' gives
    // 3. This relies on the check above, which allows only texts that open with 3 or 4.
    EXPECT_EQ(count(lg, "进度条的值1"), static_cast<std::size_t>(waves[0] - '0')) << "a full bar for each wave cleared";
    std::size_t cards = 0;
    // Which cards come up is not fixed here, so the counts of all the card lines are added and
    // only the total is checked.
    for (const std::string& card : kCardLines) cards += count(lg, card);
    EXPECT_EQ(cards, 4u);
    EXPECT_EQ(count(lg, "特殊插屏"), 4u);
    // Completion: one panel interstitial, and the last one.
    EXPECT_EQ(count(lg, "面板插屏"), 1u);
    // A distance of 2 means the panel line is the last but one, with a single line after it. Were
    // it missing, find would return the end and the distance would be 0.
    EXPECT_EQ(lg.end() - std::find(lg.begin(), lg.end(), "面板插屏"), 2) << "the host request follows it";
    EXPECT_EQ(countStartingWith(lg, "Fault in"), 0u);
    // Logged to the file, so the output is the summary alone.
    EXPECT_EQ(r.out.find("特殊插屏"), std::string::npos);

    // The repeat needs a fresh store: on the first one the mode is already unlocked, so the menu
    // would go another way and the logs would differ.
    Outcome again = play({"--seed", "7", "--store", otherStore.string(), "--log", otherLog.string()});
    ASSERT_EQ(again.code, 0) << again.err;
    // Compared inside EXPECT_TRUE, so a failure does not print two whole logs.
    EXPECT_TRUE(fileText(log) == fileText(otherLog)) << "the same seed gives the same log";
    EXPECT_EQ(withoutLastLine(r.out), withoutLastLine(again.out));

    // A second run on the first one's store finds the mode unlocked.
    Outcome second = play({"--seed", "7", "--store", store.string(), "--seconds", "20", "--quiet"});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(field(second.out, "outcome"), "time up");
    EXPECT_EQ(field(second.out, "unlocked in the store"), "nothing new");
    EXPECT_EQ(second.out.find("SurUnLockGameVideo"), std::string::npos);
}

TEST(PlayTest, GoldWrittenByOneRunBuysTheGunInTheNext) {
    const fs::path store = temp("gold.db");
    // Gun 4 costs 10 gold; the first visit to the shop watches one video for 5.
    const std::vector<std::string> shop = {"--gun", "4", "--store", store.string(), "--seconds", "20"};
    Outcome first = play(shop);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(field(first.out, "gold in the store"), "0 -> 5");
    EXPECT_EQ(field(first.out, "unlocked in the store"), "SurLock 0 -> 1");
    // The newlines at both ends make this match whole lines, and the callback has to follow its
    // request directly.
    EXPECT_NE(first.out.find("\nHost request: TotalGoldReward\nHost callback: RewarGold to MainmenuManager\n"),
              std::string::npos);

    // The same arguments again, with the 5 gold of the first run in the store. One more video
    // makes 10, the gun costs 10, and so the summary reads 5 -> 0.
    Outcome second = play(shop);
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(field(second.out, "gold in the store"), "5 -> 0");
    // The mode was unlocked by the first run, so only the gun is new, and its video is not asked
    // for below.
    EXPECT_EQ(field(second.out, "unlocked in the store"), "Gun4 0 -> 1");
    EXPECT_EQ(field(first.out, "gun"), "0 (gun 4 was not bought)");
    EXPECT_EQ(field(second.out, "gun"), "4 (chosen in the gun shop)");
    EXPECT_NE(second.out.find("\n当前4\nHost request: TotalGoldReward\n"), std::string::npos);
    EXPECT_EQ(second.out.find("SurUnLockGameVideo"), std::string::npos);
}

TEST(PlayTest, WithoutRewardsTheLockedModeStaysLockedAndTheRunStops) {
    const fs::path store = temp("refused.db");
    Outcome r = play({"--no-rewards", "--store", store.string()});
    // A run that started and got stuck ends with 1; arguments or files that are refused before
    // play end with 2, as tests further down check.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(field(r.out, "outcome"), "stuck in the menu: level 9 stays locked: its unlocking video was refused");
    // The summary of a level never reached does not deny what level it was.
    EXPECT_EQ(field(r.out, "level"), "9 (the wave level)");
    EXPECT_EQ(field(r.out, "waves cleared"), "none (the level was not reached)");
    EXPECT_NE(r.out.find("\nHost refuses the reward of SurUnLockGameVideo\n"), std::string::npos);
    EXPECT_NE(r.err.find("level 9 stays locked"), std::string::npos);
}

TEST(PlayTest, AScriptPlaysTheControlsWhileTheAutopilotTapsThePanels) {
    const fs::path store = temp("script.db"), script = temp("script.txt");
    // Times count from the game scene's load: turn a little and fire a burst.
    std::ofstream(script) << "# turn, then fire\n"
                             "1.0  axis  \"Mouse X\" 0.5\n"
                             "1.5  axis  \"Mouse X\" 0\n"
                             "2.0  hold  Fire1\n"
                             "3.0  release Fire1\n";
    Outcome r = play({"--input", script.string(), "--store", store.string(), "--seconds", "30"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(field(r.out, "outcome"), "time up");
    // The script names no card, so this one was tapped by the autopilot.
    EXPECT_EQ(field(r.out, "skill cards chosen"), "1");
    EXPECT_NE(r.out.find("\n进度条的值0\n"), std::string::npos) << "the first wave was started";
}

TEST(PlayTest, AScriptTypesTimeScaleIntoTheConsoleAndTheGameRunsAtHalfSpeed) {
    const fs::path store = temp("console.db"), script = temp("console.txt");
    std::ofstream(script) << "10.0 type Command_Input TimeScale\n"
                             "10.0 type Value_Input 0.5\n"
                             "10.5 submit Command_Input\n";
    Outcome r = play({"--input", script.string(), "--store", store.string(), "--seconds", "30"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\n<color=green>TimeScale</color><color=yellow>0.5</color> <color=cyan> - TimeScale set to "
                         "</color>\n"),
              std::string::npos);
    // The length of the run is measured in simulated time, which the time scale leaves alone; only
    // the game time below slows down.
    EXPECT_EQ(field(r.out, "simulated time"), "30 s");
    const float game = std::stof(field(r.out, "game time"));
    // Each second at half speed takes half a second off the 30, so a game time below 25 needs more
    // than 10 s of slowed play.
    EXPECT_LT(game, 25.f) << "the last 19.5 s ran at half speed";
}

// Timeline times count from the game scene's load, not from the start of the
// run: events the run ends before are named in one warning.
TEST(PlayTest, TimelineEventsPastTheRunsEndGetOneWarning) {
    const fs::path store = temp("late.db"), script = temp("late.txt");
    std::ofstream(script) << "1.0 axis Vertical 1\n"
                             "12.0 type Command_Input TimeScale\n"
                             "12.0 type Value_Input 0.5\n"
                             "12.1 submit Command_Input\n";
    Outcome r = play({"--input", script.string(), "--store", store.string(), "--seconds", "14"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string level = field(r.out, "level time");
    // The exact warning below holds only if the level was played for less than 12 s. Had it lasted
    // longer, some of the late events would have been applied and the count would differ.
    ASSERT_LT(std::stof(level), 12.f) << "the menu took part of the 14 s";
    // The events at 12.0, 12.0 and 12.1 make three, and the earliest gives the "12 s"; the one at
    // 1.0 was applied and is not counted.
    EXPECT_EQ(r.err, "shooter play: warning: 3 timeline events from 12 s on never applied: the run ended " + level +
                         " after the game scene's load, which timeline times count from\n");
    EXPECT_EQ(r.out.find("TimeScale"), std::string::npos);

    // Opening the file again empties it, so only the early event is left.
    std::ofstream(script) << "1.0 axis Vertical 1\n";
    r = play({"--input", script.string(), "--store", store.string(), "--seconds", "14"});
    EXPECT_EQ(r.err, "") << "every event applied";
}

// The console's Exit quits the game: the run ends there, cleanly.
TEST(PlayTest, ExitTypedIntoTheConsoleQuitsTheGameAndTheRunEndsWithExit0) {
    const fs::path store = temp("exit.db"), script = temp("exit.txt");
    std::ofstream(script) << "10.0 type Command_Input Exit\n"
                             "10.5 submit Command_Input\n";
    Outcome r = play({"--input", script.string(), "--store", store.string(), "--seconds", "60"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(field(r.out, "outcome"), "quit (the game was quit)");
    EXPECT_NE(r.out.find("\nexit\nsummary\n"), std::string::npos) << "no frame after the one that quit";
    // The submit comes at 10.5 s of level time, so ending before 11 shows that the command stopped
    // the run and not the 60 s limit.
    EXPECT_LT(std::stof(field(r.out, "level time")), 11.f);
}

// A time scale the frame could never keep up with is refused on the console,
// and however large the engine's scale, a frame's physics steps are capped:
// the run ends.
TEST(PlayTest, HugeTimeScalesTypedIntoTheConsoleLeaveARunThatEnds) {
    const fs::path store = temp("huge.db"), script = temp("huge.txt");
    // Only the value is typed anew at 11.0. The message expected for 1e300 still names TimeScale,
    // so the command typed at 10.0 has to stay in its field.
    std::ofstream(script) << "10.0 type Command_Input TimeScale\n"
                             "10.0 type Value_Input 1e6\n"
                             "10.5 submit Command_Input\n"
                             "11.0 type Value_Input 1e300\n"
                             "11.5 submit Value_Input\n";
    Outcome r = play({"--input", script.string(), "--store", store.string(), "--seconds", "20"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(field(r.out, "outcome"), "time up");
    for (const char* scale : {"1e6", "1e300"})
        EXPECT_NE(r.out.find(std::string("\n<color=green>TimeScale</color><color=yellow>") + scale +
                             "</color> <color=cyan> - is above the largest TimeScale, 100</color>\n"),
                  std::string::npos)
            << scale;
    // Both scales were refused, so the scale stayed at 1 and the two clocks agree; the half-speed
    // test above shows them drifting apart.
    EXPECT_EQ(field(r.out, "game time"), field(r.out, "simulated time"));
}

TEST(PlayTest, APlayerWhoNeverFightsDiesAndTheRunEndsAtTheFailurePanel) {
    const fs::path store = temp("idle.db"), script = temp("idle.txt");
    // One event that moves nothing is enough to take the controls from the autopilot, so nobody
    // fights.
    std::ofstream(script) << "# stand still\n0 axis Vertical 0\n";
    // The 200 s are only an upper bound: if the player lived that long, the outcome would be "time
    // up".
    Outcome r = play({"--input", script.string(), "--store", store.string(), "--seconds", "200"});
    // Losing the level is a normal end of a run, so the exit code is still 0.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(field(r.out, "outcome"), "failed");
    EXPECT_EQ(count(lines(r.out), "失败"), 1u);
}

// Writes straight to a file descriptor, so a reader sees each line as soon as it is written.
class DescriptorBuffer : public std::streambuf {
public:
    // The descriptor is borrowed: this class does not close it.
    explicit DescriptorBuffer(int fd) : fd_(fd) {}

protected:
    // No buffer is set up, so each single character put into the stream comes here and is written
    // at once. A call with EOF carries no character, and returning 0, which is not EOF, reports
    // success.
    int overflow(int c) override {
        if (c == EOF) return 0;
        const char ch = static_cast<char>(c);
        return ::write(fd_, &ch, 1) == 1 ? c : EOF;
    }
    // A short write, or -1 on an error, differs from n, and the stream takes that as a failure.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return ::write(fd_, s, static_cast<std::size_t>(n));
    }

private:
    int fd_;
};

// A separate process is needed because SIGKILL ends it without destructors or exit handlers. What
// the store holds afterwards was therefore written while the run was going on.
TEST(PlayTest, AStoreOfARunKilledHalfWayKeepsWhatTheRunHadWritten) {
    const fs::path store = temp("killed.db");
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child has to leave through _exit: returning would carry on with the remaining tests in a
    // second process, and a normal exit would flush the stdio buffers copied by the fork.
    if (child == 0) {
        ::close(pipeEnds[0]);
        DescriptorBuffer buffer(pipeEnds[1]);
        std::ostream out(&buffer), err(&buffer);
        // Kept in a named string because argv holds only a pointer into it.
        const std::string path = store.string();
        const char* argv[] = {"shooter", "play", "--store", path.c_str()};
        ::_exit(runCommandLine(static_cast<int>(std::size(argv)), argv, out, err));
    }
    ::close(pipeEnds[1]);
    // Killed once the level has been chosen in the menu: the first-start
    // defaults, the unlocked mode and the chosen level are written by then.
    std::string seen, line;
    char c;
    // Reading ends with 0 once the child is gone, but only because the parent closed its own copy
    // of the write end above; with that copy open, the loop would wait forever.
    while (::read(pipeEnds[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        seen += line + "\n";
        // Bytes are gathered up to a newline before comparing, so characters of several bytes are
        // whole by now. The line is already in `seen`, which the failure message prints.
        if (line == "关卡选择") break;
        line.clear();
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    // If the child had ended by itself, for instance by refusing its arguments, the status would
    // not say it was killed by a signal, and the store checks below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << seen;

    auto kept = eng::Store::openFile(store);
    EXPECT_EQ(kept->getInt("first"), 1);
    EXPECT_EQ(kept->getInt("FirstStart"), 1);
    EXPECT_EQ(kept->getInt("SelectedWeapon"), 2);
    EXPECT_EQ(kept->getInt("SurLock"), 1);
    EXPECT_EQ(kept->getInt("SelectedLevel"), 9);
    // Let go of the store before the next run opens the same file.
    kept.reset();
    Outcome next = play({"--store", store.string(), "--seconds", "10", "--quiet"});
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(field(next.out, "unlocked in the store"), "nothing new");
}

TEST(PlayTest, InputThatDoesNotFitExitsWith2AndLeavesTheStoreAsItWas) {
    const fs::path notAStore = temp("not_a_store.db"), malformed = temp("malformed.txt");
    std::ofstream(notAStore) << "these bytes are no database";
    const std::string storeBytes = fileText(notAStore);
    std::ofstream(malformed) << "0.5 hold Fire1\n1.0 jump\n";
    const fs::path unknownButton = temp("unknown_button.txt");
    // The quoted name holds a real tab, which the expected message shows as a backslash and a t.
    std::ofstream(unknownButton) << "0.5 hold Fire1\n1.0 hold \"Fire\t3\"\n";
    const fs::path scriptDir = temp("script_dir");
    fs::create_directories(scriptDir);
    // A usable store path for the cases whose fault lies elsewhere; no case may create the file,
    // as the last check shows.
    const std::string good = temp("unused.db").string();
    // The message is a part of the error text, not the whole. The /dev/zero case has no end of
    // file, so it can finish only if reading stops at the size limit.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--no-such-option"}, "shooter play: unknown option '--no-such-option'"},
        {{"--level", "10"}, "shooter play: no level 10: the game has levels 0 to 9"},
        {{"--level", "-1"}, "shooter play: no level -1"},
        {{"--level", "99999999999"}, "shooter play: --level 99999999999 is too large"},
        {{"--gun", "6"}, "shooter play: no gun 6: the gun shop has guns 0 to 5"},
        {{"--gun", "-1"}, "shooter play: no gun -1: the gun shop has guns 0 to 5"},
        {{"--store", ""}, "shooter play: --store wants a file path, not ''"},
        {{"--input", "", "--store", good}, "shooter play: --input wants a file path, not ''"},
        {{"--log", "", "--store", good}, "shooter play: --log wants a file path, not ''"},
        {{"--input", scriptDir.string(), "--store", good}, "shooter play: " + scriptDir.string() + ": is a directory"},
        {{"--input", unknownButton.string(), "--store", good},
         "shooter play: " + unknownButton.string() + ": line 2: unknown button 'Fire\\t3'"},
        {{"--reward-delay", "-2"}, "shooter play: --reward-delay wants"},
        {{"--store", notAStore.string()}, "shooter play: "},
        {{"--input", malformed.string(), "--store", good}, "shooter play: " + malformed.string() + ": line 2: "},
        {{"--input", temp("missing.txt").string(), "--store", good}, "cannot be read"},
        {{"--input", "/dev/zero", "--store", good}, "shooter play: /dev/zero: is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        Outcome r = play(c.args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos);
        EXPECT_NE(r.err.find("\nusage: shooter play [--seed N]"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
    // The case in the table checks only the prefix for this file, so the name of the store is
    // looked for here.
    EXPECT_NE(play({"--store", notAStore.string()}).err.find(notAStore.string()), std::string::npos);
    EXPECT_EQ(fileText(notAStore), storeBytes);
    EXPECT_FALSE(fs::exists(good)) << "nothing is played when the input is refused";
}

TEST(PlayTest, ALogPathThatIsTheStoreIsRefusedAndTheStoreKept) {
    const fs::path dir = temp("same_file");
    // The sub folder has to exist for "sub/.." to lead back to the same folder.
    fs::create_directories(dir / "sub");
    const fs::path store = dir / "s.db";
    eng::Store::openFile(store)->setInt("TotalGold", 7);
    fs::create_hard_link(store, dir / "linked.db");
    const std::string bytes = fileText(store);
    // Three names for one file: the same path, a detour through "..", and a hard link. The link
    // has a path of its own, so comparing paths alone would not catch it.
    for (const fs::path& log : {store, dir / "sub" / ".." / "s.db", dir / "linked.db"}) {
        SCOPED_TRACE(log.string());
        Outcome r = play({"--store", store.string(), "--log", log.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("shooter play: the log file '" + log.string() + "' is the store\n"), std::string::npos);
        // Opening the store as a log would have emptied or overwritten it, so the bytes must be
        // unchanged.
        EXPECT_EQ(fileText(store), bytes);
    }
    // Not yet made: the store the run would create.
    Outcome fresh = play({"--store", (dir / "new.db").string(), "--log", (dir / "sub" / ".." / "new.db").string()});
    EXPECT_EQ(fresh.code, 2);
    EXPECT_FALSE(fs::exists(dir / "new.db"));
}

TEST(PlayTest, AStoreThatCannotBeWrittenIsRefusedAtOpenWithTheReason) {
    const fs::path store = temp("full.db");
    eng::Store::openFile(store)->setInt("TotalGold", 7);
    const std::string bytes = fileText(store);
    EXPECT_SAYS_WITH_FILES_LIMITED_TO(
        0,
        [&] {
            Outcome r = play({"--store", store.string(), "--quiet"});
            // Exit code, error text and output are joined so that one pattern can check them
            // together; the leading ^2 is the exit code.
            return std::to_string(r.code) + " " + r.err + r.out;
        },
        "^2 shooter play: store \"" + store.string() + "\" cannot be written: .*\\(File too large\\)\nusage: ");
    EXPECT_EQ(fileText(store), bytes);
}

TEST(PlayTest, AStoreWriteThatFailsDuringTheRunStopsItWithTheReason) {
    const fs::path store = temp("fills_up.db");
    // Creates the store first, so that its size can serve as the limit: existing bytes can be
    // rewritten, but the file cannot grow.
    eng::Store::openFile(store);
    // The opening check rewrites only the header; the menu's first writes need more room.
    EXPECT_SAYS_WITH_FILES_LIMITED_TO(
        fs::file_size(store),
        [&] {
            Outcome r = play({"--store", store.string(), "--quiet"});
            // The pattern is anchored at both ends, so the error text must hold that one line and
            // nothing more. The code is 1 because play had begun; a store refused at opening gives
            // 2.
            return std::to_string(r.code) + " " + field(r.out, "outcome") + "\n" + field(r.out, "gold in the store") +
                   "\n" + r.err;
        },
        "^1 stopped: store \"" + store.string() +
            "\" cannot be written: [^\n]+\n"
            "0 -> unknown \\(the store failed\\)\n"
            "shooter play: store \"" +
            store.string() + "\" cannot be written: [^\n]+\n$");
}

TEST(PlayTest, AStoreLockedByAnotherProgramEndsTheRunWithTheReason) {
    const fs::path store = temp("locked.db");
    eng::Store::openFile(store);
    sqlite3* other = nullptr;
    sqlite3_open(store.c_str(), &other);
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first
    // statement that needs it. SQLite keeps two connections in one process apart as it would two
    // programs.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Outcome r = play({"--store", store.string(), "--quiet"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("database is locked"), std::string::npos) << r.err;
}

// A stream whose writes fail, as on a full disk.
class FullBuffer : public std::streambuf {
protected:
    int overflow(int) override { return EOF; }
    // Reporting 0 characters written makes the stream go bad on the first text put into it.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(PlayTest, WritesThatFailOnTheLogOrTheOutputEndTheRunWithExit1) {
    // Writes to /dev/full fail as on a full disk, though opening it succeeds, so the failure shows
    // only once the log is written.
    Outcome toFull = play({"--store", temp("devfull.db").string(), "--log", "/dev/full", "--seconds", "5"});
    EXPECT_EQ(toFull.code, 1);
    EXPECT_EQ(toFull.err, "shooter play: the log file '/dev/full' could not be written\n");

    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    const std::string store = temp("full_out.db").string();
    const char* argv[] = {"shooter", "play", "--store", store.c_str(), "--seconds", "5"};
    // Called directly, since the test has to supply the failing output stream itself; the error
    // stream still works and carries the reason.
    EXPECT_EQ(runCommandLine(static_cast<int>(std::size(argv)), argv, out, err), 1);
    EXPECT_EQ(err.str(), "shooter play: the standard output could not be written\n");
}

}  // namespace
}  // namespace app
