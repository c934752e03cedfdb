/*
 * Compares snapshots of a content directory to learn whether it changed, and acts on that in two
 * ways: watchCheck prints the difference between two checks, and SceneReload puts newly loaded
 * content into a running engine. Both rest on ContentWatch::changed, which takes in the change it
 * reports, so the same change is not reported twice.
 */
#include "app/content_watch.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "app/content_option.h"
#include "app/scene_indices.h"
#include "engine/scene/engine.h"

namespace app {

namespace fs = std::filesystem;

// dir_ is declared before last_ and is therefore set when snapshot() reads it; swapping the two
// members would break this.
ContentWatch::ContentWatch(fs::path dir) : dir_(std::move(dir)), last_(snapshot()) {}

ContentWatch::Snapshot ContentWatch::snapshot() const {
    Snapshot files;
    std::error_code ec;
    // An error ends the walk with what was found so far.
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // A file that disappears during the walk is noted with size 0 and does not throw.
        // Directories are entered as well, with size 0.
        std::error_code statError;
        const auto time = fs::last_write_time(it->path(), statError);
        const auto size = it->is_regular_file(statError) ? fs::file_size(it->path(), statError) : 0;
        files[it->path().generic_string()] = {time, statError ? 0 : size};
    }
    return files;
}

bool ContentWatch::changed() {
    Snapshot now = snapshot();
    if (now == last_) return false;
    last_ = std::move(now);
    return true;
}

namespace {

// What check prints for `dir`: its error lines, or the one "content ok" line.
std::vector<std::string> checkLines(const std::string& dir) {
    std::ostringstream text;
    if (std::optional<eng::Content> content = openContent(dir, "shooter check", text, {}, kAllScenes)) {
        const eng::Content::Counts c = content->counts();
        return {"content ok: " + std::to_string(c.scenes) + (c.scenes == 1 ? " scene, " : " scenes, ") +
                std::to_string(c.templates) + (c.templates == 1 ? " template, " : " templates, ") +
                std::to_string(c.objects) + (c.objects == 1 ? " object" : " objects")};
    }
    std::vector<std::string> lines;
    std::istringstream in(text.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Tells the success line from errors, so that watchCheck does not print it as fixed when an error
// takes its place.
bool isOk(const std::vector<std::string>& lines) { return lines.size() == 1 && lines[0].starts_with("content ok: "); }

}  // namespace

void watchCheck(const std::string& dir, std::ostream& out, const std::function<bool()>& keepGoing,
                std::chrono::milliseconds interval) {
    // The snapshot comes before the first check, so a save made during that check is still
    // noticed.
    ContentWatch watch(contentDirectory(dir));
    std::vector<std::string> last = checkLines(dir);
    for (const std::string& line : last) out << line << '\n';
    out.flush();
    while (keepGoing()) {
        std::this_thread::sleep_for(interval);
        if (!watch.changed()) continue;
        std::vector<std::string> now = checkLines(dir);
        // Lines are compared as whole texts. Going from errors A and B to B and C prints "fixed:
        // A", then C, and stays silent on B; an error whose wording changes counts as one fixed
        // and one new.
        if (!isOk(last))
            for (const std::string& line : last)
                if (std::find(now.begin(), now.end(), line) == now.end()) out << "fixed: " << line << '\n';
        for (const std::string& line : now)
            if (std::find(last.begin(), last.end(), line) == last.end()) out << line << '\n';
        out.flush();
        last = std::move(now);
    }
}

// watch_ is built from the member dir_, since the parameter has been moved from by then. next_
// starts at the present, so the first poll already looks.
SceneReload::SceneReload(std::string dir, std::ostream& err)
    : dir_(std::move(dir)), err_(err), watch_(contentDirectory(dir_)), next_(std::chrono::steady_clock::now()) {}

bool SceneReload::poll(eng::Engine& engine) {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return false;
    next_ = now + kWatchInterval;
    if (!watch_.changed()) return false;
    std::optional<eng::Content> content = openContent(dir_, "shooter watch", err_);
    // changed() has already taken in the save, so these errors are printed once and the next
    // attempt waits for the next change.
    if (!content) {
        err_ << "shooter watch: the content did not load; the scene plays on as it was\n";
        return false;
    }
    // Adding to the end of a deque does not move its other elements, so content loaded earlier
    // keeps its address.
    loaded_.push_back(std::move(*content));
    loaded_.back().registerScenes(engine);
    if (engine.activeScene() >= 0) engine.loadScene(engine.activeScene());
    err_ << "shooter watch: reloaded the content; the scene starts again\n";
    return true;
}

}  // namespace app
