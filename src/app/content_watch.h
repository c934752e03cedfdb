// Watching a content directory while a designer edits it: `check --watch`
// re-checks on every save, `watch --reload` rebuilds the scene from the
// saved files.
//
// Saves are noticed by polling each file's modification time and size
// (a few hundred files, a stat each, four times a second): no library and
// nothing the file system must support.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "engine/content/content_loader.h"

namespace eng {
class Engine;
}

namespace app {

// How often a watch looks at the files: a save shows well within a second.
inline constexpr std::chrono::milliseconds kWatchInterval{250};

class ContentWatch {
public:
    // Notes the files as they are now.
    explicit ContentWatch(std::filesystem::path dir);
    // Whether a file was saved, added or removed since the last look.
    bool changed();

private:
    using Snapshot = std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;
    Snapshot snapshot() const;
    std::filesystem::path dir_;
    Snapshot last_;
};

// `shooter check --watch`: prints the check of `dir` once, then after each
// save only what changed: each new error as check prints it, "fixed: " and
// each error that went away, and the "content ok" line when it is reached
// (or its counts move). Looks every `interval` while `keepGoing` says so.
void watchCheck(const std::string& dir, std::ostream& out, const std::function<bool()>& keepGoing,
                std::chrono::milliseconds interval = kWatchInterval);

// `shooter watch --reload`: between frames, when a file of `dir` changed,
// loads the directory again. Content that loads replaces the engine's
// scenes and the active scene starts over from its start (the level flow
// reads the same level from the store, which the reload leaves as it is);
// content that does not load keeps the scene running and its errors go to
// `err`, one line each.
class SceneReload {
public:
    SceneReload(std::string dir, std::ostream& err);
    // Looks at the files (at most once per kWatchInterval); true when it reloaded.
    bool poll(eng::Engine& engine);

private:
    std::string dir_;
    std::ostream& err_;
    ContentWatch watch_;
    std::chrono::steady_clock::time_point next_;
    // Loaded content stays: the engine's scenes and templates are its own.
    std::deque<eng::Content> loaded_;
};

}  // namespace app
