// The developer console of the display: its input fields and its
// interpreter.
//
// A submit on either console field (ConsoleInputSubmit) copies the typed
// text of the display's `Command_Input` and `Value_Input` into `inputField`
// and `value`, then runs HUDManager::ChangeValueCommand: the command
// routine (below) starts, hosted by the display, and the lines it made are
// appended to `OutputText`, each as
//   "<color=green>{text}</color><color=yellow>{text2}</color> <color=cyan>{note}</color>\n"
// and written to the log as well (without the line break), so a headless
// run shows them.
//
// The command is the first of the display's names `variable[0..14]` equal to
// it; a name past 14, or an array shorter than the index, matches nothing.
// What each index does, with the note and yellow part of its line:
//    0  parse; current weapon's bulletSpeed = v     "- speed changed to" v (line even when the parse fails)
//    1  quit, log "exit"                            no line
//    2  -                                           " -  changed to " "Fantastic"
//    3  -                                           " -  changed to " "Fastest"
//    4  parse; current weapon's numberOfClips = v   no line
//    5  parse; target frame rate = v                " - max frame rate set to " v
//    6  parse; time scale = v, then CloseConsole    " - TimeScale set to " v
//    7..9  explosives: grenades, claymore, sticky   " - Explosives changed to " ...
//   10  parse; score keeper addScore(v)             " Cash + " v
//   11  player health ApplyDamage(500)              no line
//   12  the list of the names but the last          one line each
//   13  parse; player hitPoints = maximum = v       no line
//   14  OutputText emptied                          no line
//   none                                            " - is not recognized command", then a frame's wait
// "parse" reads the argument as a float (spaces around it allowed); a
// failed parse changes nothing and adds no line (but for 0). Whole numbers
// are the float truncated toward zero. Then, with 51 lines or more waiting,
// the first goes; the routine ends a second later.
//
// Not a number: text that does not read as a finite float. A negative time
// scale would run the game backward: command 6 takes it as not a number. A
// time scale above eng::kMaxTimeScale (1e300 too) changes nothing and prints
// its line with the note " - is above the largest TimeScale, 100".
//
// Commands 7 to 9 set the display's throwables to their kind with three
// items.
#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/ui.h"
#include "flow/hud_records.h"

class HUDManager;

// A console input field; the display is looked up on the first frame.
class ConsoleInputSubmit : public eng::UiInputField {
public:
    eng::Handle<HUDManager> HUD;

    // The field's own submit handling, then the display's command.
    bool submit() override;

    void onFirstFrame() override;
    static void fields(eng::FieldTable& t);
};

namespace console {

// The command routine, hosted by (and stopped with) the display.
eng::Routine runCommand(HUDManager& hud, std::string command, std::string argument);

// One printed line, its line break included.
std::string formatEntry(const ConsoleEntryFps& entry);

}  // namespace console
