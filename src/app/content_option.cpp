/*
 * Loads a content directory for a command in stages: the path is resolved and looked at, the
 * component classes are registered, the files are read with the overrides applied, and the needed
 * scenes are looked up. An empty directory name stands for the default one, so callers can pass
 * the option's text unchanged.
 */
#include "app/content_option.h"

#include <system_error>

#include "engine/content/component_registry.h"

namespace app {

void addContentOption(OptionParser& options, std::string& dir) {
    options.text(
        "--content", dir, "DIR",
        "read scenes, templates and assets from DIR (default " + eng::defaultContentDirectory().string() + ")");
}

std::filesystem::path contentDirectory(const std::string& dir) {
    return dir.empty() ? eng::defaultContentDirectory() : std::filesystem::path(dir);
}

bool contentDirectoryUsable(const std::filesystem::path& dir, std::string_view command, std::ostream& err) {
    // File system errors land in `ec` and are not thrown. A directory that cannot be opened yields
    // the end iterator below and is refused with the same line as an empty one.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        err << command << ": no content directory '" << dir.string() << "'\n";
        return false;
    }
    if (std::filesystem::directory_iterator(dir, ec) == std::filesystem::directory_iterator()) {
        err << command << ": the content directory '" << dir.string() << "' is empty\n";
        return false;
    }
    return true;
}

std::optional<eng::Content> openContent(const std::string& dir, std::string_view command, std::ostream& err,
                                        std::span<const ContentOverride> overrides,
                                        std::span<const NeededScene> needs) {
    const std::filesystem::path path = contentDirectory(dir);
    if (!contentDirectoryUsable(path, command, err)) return std::nullopt;
    eng::ComponentRegistry registry;
    registerGameComponents(registry);
    std::vector<eng::ContentError> errors;
    eng::Content content = eng::Content::load(path, registry, errors, overrides);
    // Asked just of files that loaded without an error; otherwise a broken scene file could be
    // reported a second time as an absent scene.
    if (errors.empty())
        for (const NeededScene& n : needs)
            if (!content.hasScene(n.index))
                errors.push_back(
                    {n.file, "", "missing: no scene has build index " + std::to_string(n.index) + " (" + n.what + ")"});
    if (errors.empty()) return content;
    for (const eng::ContentError& e : errors) err << e.text() << '\n';
    return std::nullopt;
}

}  // namespace app
