/*
 * Settles which way of naming the directory applies, then either loads the content once and prints
 * the counts, or hands over to watchCheck. openContent prints the errors itself while it loads, so
 * an empty result needs nothing more than the exit code.
 */
#include "app/check_command.h"

#include <ostream>
#include <string>

#include "app/content_option.h"
#include "app/content_watch.h"
#include "app/options.h"
#include "app/scene_indices.h"

namespace app {

namespace {

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int runCheck(CommandArgs args, std::ostream& out, std::ostream& err) {
    std::string dir, option;
    bool watch = false;
    OptionParser options("shooter check");
    options.argument(dir, "DIR", "the content directory to check (default: the source tree's content/)");
    addContentOption(options, option);
    options.flag("--watch", watch, "check again on every save and print only what changed, until interrupted");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    // DIR and --content may both be given as long as they agree. They are compared as text, so
    // content and content/ count as two directories.
    if (!dir.empty() && !option.empty() && dir != option) {
        err << "shooter check: two content directories, '" << dir << "' and '" << option << "'\n"
            << options.usage() << '\n';
        return kUsageExit;
    }
    if (watch) {
        // Tested up front, so that a bad directory ends the command with exit 2 and a line on
        // `err` instead of being polled until someone interrupts it.
        if (!contentDirectoryUsable(contentDirectory(dir.empty() ? option : dir), "shooter check", err))
            return kUsageExit;
        watchCheck(dir.empty() ? option : dir, out, [] { return true; });
        return 0;
    }
    // The errors are what the command reports, so they go to the standard output.
    std::optional<eng::Content> content = openContent(dir.empty() ? option : dir, "shooter check", out, {}, kAllScenes);
    if (!content) return kUsageExit;
    const eng::Content::Counts c = content->counts();
    out << "content ok: " << counted(c.scenes, "scene", "scenes") << ", "
        << counted(c.templates, "template", "templates") << ", " << counted(c.objects, "object", "objects") << '\n';
    return 0;
}

}  // namespace app
