// `shooter dump`: prints one template, or one object of a scene, as the
// loader built it.
//
//   shooter dump TEMPLATE [--content DIR]
//   shooter dump --scene NAME PATH [--content DIR]
//
//   TEMPLATE       a template's name ("weapons/rifle")
//   --scene NAME   the scene (by its name, "Game") that holds PATH, the path
//                  of an object from its roots ("Level 9 Objects/Player")
//
// The output is a template file, `{"object": ...}`, that check accepts:
// bases and instances flattened into plain objects, every field of every
// component written out, each followed by a comment saying where its value
// came from: "file" (the template's or scene's own file), "base B" (a base
// it derives from), "template T" (an instance inside it), "--set" or
// "default" (the class's own). Fields a class keeps at run time, and
// properties that cannot be read back, show as comments only. References
// are paths from the printed root; an object whose path is ambiguous (two
// siblings of one name) gets an anchor "dump-N"; a reference that leaves
// the printed object writes null, its field's comment naming the target. Loaded
// again, the output builds the same object.
//
// Exit 0; 2 for bad arguments, content that does not load, or a name or a
// path that names nothing.
#pragma once

#include <iosfwd>
#include <string>

#include "app/command_line.h"

namespace eng {
class Content;
}

namespace app {

int runDump(CommandArgs args, std::ostream& out, std::ostream& err);

// The text of the dump of template `name` (which `content` holds).
std::string dumpTemplate(const eng::Content& content, const std::string& contentDir, const std::string& name);

}  // namespace app
