// `shooter check`: reads every content file of a directory and says whether
// the game can use them.
//
//   shooter check [DIR] [--content DIR] [--watch]
//
//   DIR            the content directory (default: the source tree's content/);
//                  the same as --content DIR
//   --watch        check, then check again on every save and print only what
//                  changed (app/content_watch.h), until interrupted
//
// Output: with no error, one line:
//
//   content ok: 2 scenes, 57 templates, 1234 objects
//
// (objects: what building every scene and every template once makes), exit 0.
// Otherwise every error found, one line each, "<file>: <JSON pointer>:
// <reason>" with the file relative to the directory, and exit 2; so too for a
// directory that is missing or empty, and for one without a scene a command
// starts on (the menu, the levels, the firing range: scene_indices.h).
#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

int runCheck(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
