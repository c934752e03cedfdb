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
//                     timeline (engine/input_script.h) instead of the
//                     autopilot; its times count from the game scene's
//                     load. The autopilot still taps the menu and the panels.
//   --seconds S       simulated seconds at most, above 0 (default 900)
//   --reward-delay S  seconds after which the desktop host grants a rewarded
//                     video, not negative (default 2)
//   --no-rewards      the host refuses every rewarded video
//   --store PATH      the persistent store file (default: Store::defaultPath(),
//                     under the user's data directory); created when missing
//   --log FILE        write the log lines to FILE instead of the standard output
//   --quiet           leave the log lines out of the standard output
//   --content DIR     read the content files from DIR (default: the source
//                     tree's content/); a missing, empty or broken one exits 2
//
// The run starts at the main menu (scene 0), goes through the menu as a
// player taps it, loads the game scene and plays the level until its
// completion or failure panel shows, or until --seconds. The host's
// interstitials and videos are the desktop host's (host/desktop_host.h).
//
// Output: the engine log lines as they are written, then the summary, one
// "name: value" line each:
//
//   summary
//   outcome: completed
//   level: 9
//   waves: 4 of 4
//   kills: 29
//   cards chosen: 4
//   score: 0
//   gold: 0 -> 0
//   unlocks: SurLock 0 -> 1, zhanji 0 -> 1
//   simulated time: 153 s
//   wall time: 1.094 s
//
// outcome is "completed" or "failed" (the panel that showed), "time up"
// (--seconds ran out first) or "stuck in the menu: <why>" (a locked level,
// a refused unlocking video). waves counts the waves whose quota was met,
// of the level's waves ("none" outside the wave level); kills the enemies
// the autopilot saw die; score what the score keeper reached (zombies and
// the boss score nothing, the campaign's enemies do). gold and
// unlocks compare the store before the run and after it: the gold, and the
// keys of unlocked things that changed ("LevelUnlocked", "SurLock",
// "bhearth", "zhanji", "Gun1" to "Gun5"), or "none". The same options and
// store contents give the same output byte for byte, except the wall time,
// which is always the last line.
//
// Exit codes: 0 the level ended on its completion or failure panel or ran
// out of time; 1 the run could not go on (stuck in the menu, an unwritable
// log file); 2 the input does not fit: an unknown option, a level or gun
// number without content, an input file that cannot be read or is
// malformed (its line is named), a store file that cannot be opened (it is
// left as it was).
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runPlay(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
