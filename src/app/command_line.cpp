/*
 * Turns argv into a call of one command's function, and its result into an exit code.
 * runCommandLine looks the name up in kCommands, passes on the arguments after it, catches what
 * the command throws and flushes the output before it answers. The same table feeds the command
 * list, which is printed for help without arguments and for an absent or unknown name, so a new
 * command shows up in both places from a single row.
 */
#include "app/command_line.h"

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/check_command.h"
#include "app/dump_command.h"
#include "app/options.h"
#include "app/play_command.h"
#include "app/range_command.h"
#include "app/schema_command.h"
#include "app/sweep_command.h"
#include "app/tune_command.h"
#include "app/watch_command.h"

namespace app {

namespace {

struct Command {
    std::string_view name;
    std::string_view summary;
    int (*run)(CommandArgs args, std::ostream& out, std::ostream& err);
};

// Declared ahead because the table below points to it, while its body searches that table.
int runHelp(CommandArgs args, std::ostream& out, std::ostream& err);

// The order here is the order of the printed list. A name must stay within 10 characters:
// printCommands pads with 10 minus its length, so campaign gets 2 spaces, while a longer name
// would wrap the unsigned difference and make the string constructor throw.
constexpr Command kCommands[] = {
    {"play", "play from the main menu to the end of a level with the autopilot, headless", runPlay},
    {"batch", "play a level for many seeds at once and report completion, times, kills and damage", runBatch},
    {"sweep", "play a batch for each value of one field or two, on the same seeds, and chart them", runSweep},
    {"tune", "find the value of a field at which the completion rate or the time to finish reaches a target", runTune},
    {"watch", "play as play does, in a window that shows the game; --manual to play it yourself", runWatch},
    {"campaign", "play the campaign levels in order from the main menu with the autopilot, headless", runCampaign},
    {"range", "fire both kinds of bullet at every kind of target, headless, and print what happened", runRange},
    {"check", "read every content file and list what a designer must fix, or count what is there", runCheck},
    {"dump", "print a template, or an object of a scene, as the loader built it, each value with its source", runDump},
    {"schema", "write a JSON Schema of the content files, for an editor to complete and underline them", runSchema},
    {"help", "list the commands, or show the options of one: shooter help range", runHelp},
};

const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

void printCommands(std::ostream& to) {
    to << "usage: shooter <command> [options]\ncommands:\n";
    for (const Command& c : kCommands)
        to << "  " << c.name << std::string(10 - c.name.size(), ' ') << c.summary << "\n";
}

constexpr std::string_view kHelpUsage = "usage: shooter help [command]";

int runHelp(CommandArgs args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        printCommands(out);
        return 0;
    }
    if (args.size() > 1) {
        err << "shooter help: unexpected argument '" << args[1] << "'\n" << kHelpUsage << '\n';
        return kUsageExit;
    }
    // help itself is answered before the lookup, so the call at the end never comes back into this
    // function.
    if (args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        out << kHelpUsage << "\n  command  the command whose options to show; without it, the list of commands\n";
        return 0;
    }
    const Command* c = findCommand(args[0]);
    if (!c) {
        err << "shooter help: no command '" << args[0] << "'\n";
        printCommands(err);
        return kUsageExit;
    }
    static constexpr std::string_view kHelp[] = {"--help"};
    // Run with --help as its one argument, the command describes its options itself, and its exit
    // code is passed on.
    return c->run(CommandArgs(kHelp), out, err);
}

}  // namespace

int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc < 2) {
        printCommands(err);
        return kUsageExit;
    }
    const Command* c = findCommand(argv[1]);
    if (!c) {
        err << "shooter: unknown command '" << argv[1] << "'\n";
        printCommands(err);
        return kUsageExit;
    }
    // These are views into argv, not copies, so argv must outlive the command.
    std::vector<std::string_view> args(argv + 2, argv + argc);
    int code = 1;
    try {
        code = c->run(args, out, err);
    } catch (const std::exception& e) {
        // The command's name goes in front of the reason. An exception not derived from
        // std::exception passes through to the caller.
        err << "shooter " << c->name << ": " << e.what() << "\n";
        return 1;
    }
    // Checked after the last flush: a command that failed has said why, one
    // that did not must not hide output that never arrived.
    if (out.flush() || code != 0) return code;
    err << "shooter " << c->name << ": the standard output could not be written\n";
    return 1;
}

}  // namespace app
