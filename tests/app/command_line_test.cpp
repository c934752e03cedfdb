// The option parser the subcommands share and the program's dispatch, run
// in-process the way main() runs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_program.h"
#include "engine/core/store.h"
#include "test_folder.h"

namespace app {
namespace {

// Tests the option parser on its own and the commands through runProgram, both inside the test's
// own process. The parser tests bind a Values to a parser, then look at what parse returned, wrote
// or threw. The command tests read the exit code and the two output texts of an Outcome and
// compare them with exact pieces of text. One test also sets XDG_DATA_HOME, which the whole
// process shares, and puts it back at its end.
Outcome run(const std::vector<const char*>& args) { return runProgram({args.begin(), args.end()}); }

// The numbers start away from zero, so a refused option that wrote a 0 would show. The refusal
// cases compare against these same 1 and 20, so change them together.
struct Values {
    std::uint64_t seed = 1;
    float seconds = 20;
    std::string log;
    bool quiet = false;
};

// Binds each option to a member of v by reference: parse writes straight into v, so v has to
// outlive the returned parser. The order of these calls is also the order of the options in the
// usage line.
OptionParser parserFor(Values& v) {
    OptionParser p("shooter test");
    p.number("--seed", v.seed, "N", "seed")
        .positive("--seconds", v.seconds, "S", "run time")
        .path("--log", v.log, "FILE", "log file")
        .flag("--quiet", v.quiet, "no log");
    return p;
}

TEST(OptionParserTest, ReadsSeparateAndJoinedValuesAndFlags) {
    Values v;
    // Mixes both spellings and gives --seed twice: 42 as a separate argument, then 7 joined by an
    // equals sign.
    std::vector<std::string_view> args = {"--seed", "42", "--seconds=2.5", "--log", "run.log", "--quiet", "--seed=7"};
    EXPECT_TRUE(parserFor(v).parse(args));
    EXPECT_EQ(v.seed, 7u);  // the later one wins
    EXPECT_EQ(v.seconds, 2.5f);
    EXPECT_EQ(v.log, "run.log");
    EXPECT_TRUE(v.quiet);

    // A value is whatever follows its option, even one that looks like an option.
    Values dashed;
    std::vector<std::string_view> dashLog = {"--log", "--quiet"};
    EXPECT_TRUE(parserFor(dashed).parse(dashLog));
    EXPECT_EQ(dashed.log, "--quiet");
    // The flag stays off because --log has already taken the text as its value.
    EXPECT_FALSE(dashed.quiet);

    Values untouched;
    std::vector<std::string_view> help = {"--seed", "3", "--help"};
    // False means that help was asked for, not that the line was bad: a bad line throws UsageError
    // instead. The --seed 3 before it is valid, so nothing stops the parser from reaching --help.
    EXPECT_FALSE(parserFor(untouched).parse(help));
    // The usage needs no parse first; a parser built just now can give it.
    EXPECT_EQ(parserFor(untouched).usage(), "usage: shooter test [--seed N] [--seconds S] [--log FILE] [--quiet]");
}

TEST(OptionParserTest, RefusesWhatDoesNotFitAndLeavesTheValue) {
    struct Case {
        // Views into string literals, which last for the whole run, so the table owns no text.
        std::vector<std::string_view> args;
        const char* message;
    } cases[] = {
        {{"--no-such-option"}, "shooter test: unknown option '--no-such-option'"},
        {{"--seed", "abc"}, "shooter test: --seed wants a whole number: 'abc' is not a number"},
        {{"--seed", "-1"}, "shooter test: --seed wants a whole number: '-1' is negative"},
        {{"--seed", "12x"}, "shooter test: --seed wants a whole number: '12x' is not a number"},
        {{"--seed", "2.5"}, "shooter test: --seed wants a whole number: '2.5' is not a whole number"},
        {{"--seed", "1e9"}, "shooter test: --seed wants a whole number: '1e9' is not written in digits"},
        {{"--seed", "99999999999999999999"}, "shooter test: --seed 99999999999999999999 is too large"},
        {{"--seconds", "1e999"}, "shooter test: --seconds 1e999 is too large"},
        {{"--log", ""}, "shooter test: --log wants a file path, not ''"},
        {{"--log="}, "shooter test: --log wants a file path, not ''"},
        {{"--seed"}, "shooter test: --seed needs a value N"},
        {{"--seconds", "0"}, "shooter test: --seconds wants a number above 0: '0' is not above 0"},
        {{"--seconds", "-3"}, "shooter test: --seconds wants a number above 0: '-3' is negative"},
        {{"--seconds", "inf"}, "shooter test: --seconds wants a number above 0: 'inf' is not a finite number"},
        {{"--seconds="}, "shooter test: --seconds wants a number above 0: the value is empty"},
        {{"--quiet=yes"}, "shooter test: --quiet takes no value"},
        {{"fast"}, "shooter test: unexpected argument 'fast'"},
        // What an option library may read its own way: the refusals stay the program's.
        {{"--"}, "shooter test: unknown option '--'"},
        {{"-"}, "shooter test: unknown option '-'"},
        {{"-5"}, "shooter test: unknown option '-5'"},
        {{"--quiet={}"}, "shooter test: --quiet takes no value"},
        // The first fault on the line is the one told, a help after it too.
        {{"--nope", "--seed", "abc"}, "shooter test: unknown option '--nope'"},
        {{"--seed", "abc", "--nope"}, "shooter test: --seed wants a whole number: 'abc' is not a number"},
        {{"--seed", "abc", "--help"}, "shooter test: --seed wants a whole number: 'abc' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new set of values for each case, so nothing one case wrote can hide in the next.
        Values v;
        try {
            parserFor(v).parse(c.args);
            // Reached when parse returns at all, whether with true or false: only the exception
            // counts as a refusal.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Stands after the try block, so the values are compared whether or not parse threw.
        EXPECT_EQ(v.seed, 1u);
        EXPECT_EQ(v.seconds, 20.f);
    }
}

// Opening a log truncates it: no command that takes --log may open the
// store's file, named by --store or the default one (range has only the
// default), and the save is left as it was. (watch opens its run as play
// does, after it has found a display.)
TEST(CommandLineTest, EveryCommandThatTakesALogRefusesTheStoresFile) {
    namespace fs = std::filesystem;
    const fs::path data = test_folder::path("data");
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied as text, because the setenv below may make the pointer from getenv stale. Afterwards
    // the pointer serves only to tell whether the variable was set.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Asked for after the variable is set, so a path built from it lies in the test's folder and
    // not in the user's own data.
    const fs::path defaultStore = eng::Store::defaultPath();
    const fs::path named = test_folder::path("named.db");
    for (const fs::path& store : {defaultStore, named}) {
        fs::create_directories(store.parent_path());
        // Gives each store real content, so a truncated file would differ from the bytes taken
        // below. The test keeps no name for the opened store while the commands run.
        eng::Store::openFile(store)->setInt("TotalGold", 7);
    }
    // Reads in binary to compare the file exactly; a file that cannot be opened reads as an empty
    // string.
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string defaultBytes = bytes(defaultStore), namedBytes = bytes(named);
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{"range", "--log", defaultStore.string()}},
        {{"play", "--log", defaultStore.string()}},
        {{"play", "--store", named.string(), "--log", named.string()}},
        {{"campaign", "--log", defaultStore.string()}},
        {{"campaign", "--store", named.string(), "--log", named.string()}},
    };
    for (const Case& c : cases) {
        const Outcome r = runProgram(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
        EXPECT_EQ(r.code, 2);
        // The log path is the last argument in each case, and the first is the command, so this
        // also checks that the usage shown belongs to the command that refused.
        EXPECT_NE(r.err.find("the log file '" + c.args.back() + "' is the store\nusage: shooter " + c.args[0]),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Whole files are compared, not just TotalGold, so any write to the store fails the test.
    EXPECT_EQ(bytes(defaultStore), defaultBytes);
    EXPECT_EQ(bytes(named), namedBytes);
    // Unset and empty are different states: a variable that was not there before has to be
    // removed, not set to an empty text.
    if (saved) ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST(CommandLineTest, BadCommandLinesExitWith2AndShowTheUsage) {
    const std::vector<std::vector<const char*>> cases = {
        {},
        {"shoot"},
        {"range", "--no-such-option"},
        {"range", "--seed", "abc"},
        {"range", "--seconds"},
        {"range", "--seconds", "-3"},
        {"help", "shoot"},
        {"help", "range", "extra"},
    };
    // The empty first case is the program started with no command at all; the last two show that
    // help checks its own arguments too.
    for (const auto& args : cases) {
        Outcome r = run(args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage: shooter"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

TEST(CommandLineTest, HelpListsTheCommandsAndTheirOptions) {
    Outcome list = run({"help"});
    EXPECT_EQ(list.code, 0);
    EXPECT_NE(list.out.find("  range "), std::string::npos);
    EXPECT_NE(list.out.find("  check "), std::string::npos);
    EXPECT_NE(list.out.find("  campaign  play the campaign levels in order"), std::string::npos);
    // Two ways to ask the same thing have to give the same answer, on the normal output and with
    // exit code 0. The line break at the end of the expected usage means an option added to range
    // fails here until the text is brought up to date.
    for (auto args : {std::vector<const char*>{"help", "range"}, std::vector<const char*>{"range", "--help"}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(
            r.out.starts_with("usage: shooter range [--seed N] [--seconds S] [--log FILE] [--quiet] [--content DIR]\n"))
            << r.out;
        EXPECT_EQ(r.err, "");
    }
    Outcome campaign = run({"help", "campaign"});
    EXPECT_EQ(campaign.code, 0);
    EXPECT_TRUE(
        campaign.out.starts_with("usage: shooter campaign [--seed N] [--gun N] [--seconds S] [--reward-delay S] "
                                 "[--no-rewards] [--store PATH] [--log FILE] [--quiet] [--content DIR]\n"))
        << campaign.out;
    // Both say what each outcome's exit code is; play says where timeline times count from.
    EXPECT_NE(campaign.out.find("\nExit codes: 0 all ten levels completed, or the game was quit; 1 a level ended "
                                "otherwise (failed,\ntime up, stuck in the menu"),
              std::string::npos);
    Outcome play = run({"help", "play"});
    EXPECT_NE(play.out.find("\nTimeline times count from the game scene's load, not from the start of the run"),
              std::string::npos);
    EXPECT_NE(play.out.find("\nExit codes: 0 the level played to an outcome: completed, failed, time up (--seconds "
                            "ran out) or quit"),
              std::string::npos);
    Outcome aboutHelp = run({"help", "help"});
    EXPECT_EQ(aboutHelp.code, 0);
    EXPECT_TRUE(aboutHelp.out.starts_with("usage: shooter help [command]\n")) << aboutHelp.out;
    Outcome extra = run({"help", "play", "extra"});
    // Compared whole, so nothing may come before the message or after the usage.
    EXPECT_EQ(extra.err, "shooter help: unexpected argument 'extra'\nusage: shooter help [command]\n");
}

}  // namespace
}  // namespace app
