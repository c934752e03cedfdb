// `shooter play`: plays the game headless, from the main menu to the end of
// a level, with the autopilot (app/autopilot.h) at the screen.
//
//   shooter play [--seed N] [--level N] [--gun N] [--input FILE] [--seconds S]
//                [--reward-delay S] [--no-rewards] [--store PATH] [--log FILE] [--quiet]
//                [--content DIR]
//
//   --seed N          seed of the engine's random generator (default 1)
//   --level N         the level tapped in the level select, 0 to 9 (default
//                     9, the wave level)
//   --gun N           the gun chosen in the gun shop first, 0 to 5 (default:
//                     none, the gun selected before is kept)
//   --input FILE      play the level's controls from a scripted input
//                     timeline (engine/core/input_script.h) instead of the
//                     autopilot; its times count from the game scene's
//                     load. The autopilot still taps the menu and the panels.
//   --seconds S       simulated seconds at most, above 0 (default 900)
//   --reward-delay S  seconds after which the desktop host grants a rewarded
//                     video, not negative (default 2)
//   --no-rewards      the host refuses every rewarded video
//   --store PATH      the persistent store file (default: Store::defaultPath(),
//                     under the user's data directory); created when missing
//   --log FILE        write the log lines to FILE instead of the standard
//                     output; never the store's or the input's file
//   --quiet           leave the log lines out of the standard output
//   --content DIR     read the content files from DIR (default: the source
//                     tree's content/); a missing, empty or broken one exits 2
//
// Paths are never empty: an empty one names no file and is refused.
//
// The run starts at the main menu (scene 0), goes through the menu as a
// player taps it, loads the game scene and plays the level until its
// completion or failure panel shows, or until --seconds. The host's
// interstitials and videos are the desktop host's (host/desktop_host.h).
// When the standard error is a terminal and the run lasts longer than two
// seconds of wall time, one line there shows how it goes ("simulated 61 s,
// level 9, wave 2 of 4, 9 killed"), rewritten in place and cleared at the end.
//
// Output: the engine log lines as they are written, then the summary, one
// "name: value" line each (`shooter play --seed 7` on a new store):
//
//   summary
//   outcome: completed
//   level: 9 (the wave level)
//   gun: 0 (kept from the store)
//   waves cleared: 3 of 4 (the boss fell during wave 4)
//   enemies killed: 28
//   skill cards chosen: 4
//   level time: 80.63334 s
//   damage taken: 270
//   hit points left: 390
//   shots fired: 317
//   hits: 248
//   waves got through: 1 at 7.5 s, 2 at 21.3 s, 3 at 46.4 s, 4 at 80.6 s
//   score: 0 (zombies and the boss give no points)
//   gold in the store: 0 -> 0
//   unlocked in the store: SurLock 0 -> 1
//   simulated time: 82.3 s
//   game time: 82.3 s
//   wall time: 0.142 s
//
// outcome is "completed" or "failed" (the panel that showed), "time up"
// (--seconds ran out first), "stuck in the menu: <why>" (a locked level, a
// refused unlocking video) or "stopped: <why>" (the store failed a read or
// write, or the log or the output could not be written). level says whether
// it is the wave level or a campaign level; gun is the gun shop's number of
// the gun that went into slot 0, and whether it was kept from the store,
// chosen with --gun, or not bought (too little gold). waves cleared counts
// the waves whose quota was met, of the level's waves ("none (not the wave
// level)" elsewhere); the boss's fall completes the level whatever is left
// of its wave, which the line then says. enemies killed counts the enemies
// the autopilot saw die; skill cards chosen the cards it picked between
// waves; level time, damage taken, hit points left, shots, hits and the
// waves got through (objectives met, on a campaign level) are what
// app/run_record.h measures, the times counted from the game scene's load;
// score what the score keeper reached: zombies and the boss score
// nothing, the campaign's enemies do. The store lines compare the store
// before the run and after it: the gold, and the keys of unlocked things
// that changed ("LevelUnlocked", "SurLock", "bhearth", "zhanji", "Gun1" to
// "Gun5"), or "nothing new"; after a store failure the gun and these read
// "unknown (the store failed)", since the store is not asked again. simulated
// time is the seconds of frames run; game time the game's own clock, which a
// pause or a console TimeScale slows. The same options and store contents give the
// same output byte for byte, except the wall time, which is always the last
// line.
//
// On a campaign level (0 to 8) the milestones line names the objectives,
// and two lines follow it:
//
//   objectives met: parachute at 6.1 s, car at 14.9 s, city at 52.0 s, helicopter at 63.2 s   (or "none")
//   vehicles used: buggy, helicopter                   (or "none")
//   kills against the target: 3 of 3
//
// Exit codes: 0 the level ended on its completion or failure panel or ran
// out of time; 1 the run could not go on (stuck in the menu, a store that
// failed a read or write during the run, a log file or output that could
// not be written; the reason goes to the standard error); 2 the input does
// not fit, with the reason and the usage line on the standard error: an
// unknown option, a malformed or too large number, an empty path, a level
// or gun number without content, a log path that is the store's or the
// input's file (compared as files, not as spellings), an input file that
// cannot be read, is a directory or is malformed (its line is named), a
// store file that cannot be opened, read or written (damaged, not a store,
// a read-only file or folder, a full disk, locked by another program past
// the wait), a campaign level the store has not unlocked yet (the message
// says to complete the levels before it, or to run shooter campaign). A
// refused store is left as it was.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/play_run.h"

namespace app {

class OptionParser;

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err);

// The options of play; the campaign shares all but the level and the input.
struct PlayOptions : PlaySettings {
    std::string input;
    std::string store;
    std::string log;
    bool quiet = false;
    std::string content;
};

// Adds play's options (above) to `options`, for the commands that take them all.
void addPlayOptions(OptionParser& options, PlayOptions& o);

// What plays a run's frames: play's own, as fast as they go; watch's window
// plays them at its own pace (app/watch_command.h).
class PlayFrames {
public:
    // What ended the run from outside: `by` is said as the outcome of a run
    // its level had not ended yet ("window closed"); `failure`, a failure
    // after the frames (a picture that cannot be written), makes the exit 1.
    struct Ended {
        std::optional<std::string> by;
        std::optional<std::string> failure;
    };
    virtual ~PlayFrames() = default;
    // Plays `run` from the main menu and ends it (PlayRun::play, or begin,
    // step and end), calling `eachFrame` after every frame but the last.
    virtual Ended play(PlayRun& run, const PlayRun::StopCheck& mustStop, const std::function<void()>& eachFrame);
};

// play on options already parsed (with `options` for the usage): opens the
// content, the store and the output, has `frames` play the run, and prints
// the summary; `command` names it in messages ("shooter watch"). The exit
// code is play's.
int runPlayWith(const PlayOptions& o, const OptionParser& options, std::ostream& out, std::ostream& err,
                const std::string& command, PlayFrames& frames);

// `shooter campaign`: the campaign levels in order from the main menu, then
// the wave level, on one store.
//
//   shooter campaign [--seed N] [--gun N] [--seconds S] [--reward-delay S]
//                    [--no-rewards] [--store PATH] [--log FILE] [--quiet] [--content DIR]
//
// The options are play's; --seconds bounds each level. The autopilot starts
// at the menu with level 0 (open from the start), plays it to its panel
// and, on the completion panel, taps "Next" and goes through the menu to
// the level that completion unlocked, and so on through level 8, whose
// "Next" leads to the wave level (9), open once any level is completed. The
// run ends after level 9 or at the first level that is not completed
// (failed, out of time, stuck in the menu, stopped). Output: the log lines,
// then (`shooter campaign --seed 1` on a new store)
//
//   summary
//   level 0 (第一关 空降突袭): completed in 46.1 s; objectives met: parachute, car, city, helicopter; vehicles used: buggy, helicopter; kills against the target: 3 of 3
//   …                                                    (one line per level)
//   level 9 (生存模式): completed in 81.6 s; waves cleared: 3 of 4 (the boss fell during wave 4); skill cards chosen: 4
//   levels completed: 10 of 10
//   enemies killed: 92
//   gold in the store: 0 -> 18
//   simulated time: 467.4667 s
//   wall time: 1.402 s
//
// A level's time runs from the end of the level before (from the start for
// level 0), the menu included; the wave level's line says the waves cleared, as play's does,
// and the cards chosen. enemies killed adds up the levels' tallies; each
// campaign level's first completion pays 2 gold, the wave level none.
//
// Exit codes: 0 every level completed; 1 a level was not completed or the
// run could not go on (the reason on the standard error); 2 the input does
// not fit, as for play.
int runCampaign(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
