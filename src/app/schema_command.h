// `shooter schema`: writes a JSON Schema (draft-07) of the content format,
// made from the field tables, for an editor to complete and underline what
// a designer types (content/README.md says how to point one at it).
//
//   shooter schema [--content DIR] [--out FILE]
//
//   --content DIR  the content whose template and asset names the schema
//                  lists (default: the source tree's content/); its files
//                  need not load
//   --out FILE     write to FILE instead of the standard output
//
// One schema serves every file: a file with an "index" is a scene, one with
// an "object" or a "base" a template, any other the asset list. Each component class lists its fields with their kinds,
// enumerations, ranges, units and descriptions; fields a class keeps at
// run time are left out, so setting one is an error. What the schema cannot
// say (a path that names nothing, a key written twice) is check's.
//
// Exit 0; 2 for bad arguments; 1 when FILE cannot be written.
#pragma once

#include <filesystem>
#include <iosfwd>

#include <nlohmann/json.hpp>

#include "app/command_line.h"

namespace eng {
class ComponentRegistry;
}

namespace app {

int runSchema(CommandArgs args, std::ostream& out, std::ostream& err);

// The schema for the classes of `registry` and the template and asset names found under `contentDir`.
nlohmann::ordered_json contentSchema(const eng::ComponentRegistry& registry, const std::filesystem::path& contentDir);

}  // namespace app
