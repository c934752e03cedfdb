#include "app/play_command.h"

#include "app/options.h"
#include "app/play_run.h"

namespace app {

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    OptionParser options("shooter play");
    addPlayOptions(options, o);
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    PlayRun run(o, out, err, "shooter play");
    if (auto exit = run.start(options.usage())) return *exit;
    while (run.step()) {
    }
    return run.finish();
}

}  // namespace app
