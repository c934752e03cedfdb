// The content directory a command reads: `--content DIR`, by default the
// source tree's content/ (eng::defaultContentDirectory()).
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/content_override.h"
#include "app/options.h"
#include "app/scene_indices.h"
#include "engine/content/content_loader.h"

namespace eng {
class ComponentRegistry;
}

namespace app {

// Every component class a content file may name: the engine's and those of each game folder.
void registerGameComponents(eng::ComponentRegistry& registry);

// Adds `--content DIR` to a command's options.
void addContentOption(OptionParser& options, std::string& dir);

// A directory that is missing or empty is refused with a line on `err`
// ("shooter check: no content directory 'x'"); returns whether it can be read.
bool contentDirectoryUsable(const std::filesystem::path& dir, std::string_view command, std::ostream& err);

// Reads and checks `dir` (empty: the default one) with every game class,
// `overrides` applied, and that it holds the scenes the command `needs`.
// Refuses an unusable directory, and prints each error of the files (and
// of the overrides) as one line on `err`; empty in both cases (the command
// then exits with 2).
std::optional<eng::Content> openContent(const std::string& dir, std::string_view command, std::ostream& err,
                                        std::span<const ContentOverride> overrides = {},
                                        std::span<const NeededScene> needs = kRunScenes);

// The directory `dir` names, the default one when empty.
std::filesystem::path contentDirectory(const std::string& dir);

}  // namespace app
