// Watching content as a designer edits it: check --watch says only what a
// save changed; a reload rebuilds the running scene from the saved files
// and leaves the store and a broken save alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/content_option.h"
#include "app/content_watch.h"
#include "engine/content_dir.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "game_content.h"
#include "game_scene.h"

namespace app {
namespace {

// Runs the two content watchers over a small folder made from these texts, which load without an
// error. Each test overwrites files with save and looks at what the watcher says next: watchCheck
// makes its own rounds and calls back for each save, while SceneReload is polled by hand after a
// wait. The expected texts depend on these files, down to the counts of scenes, templates and
// objects.
const std::map<std::string, std::string> kGood = {
    {"templates/combat/bullet.json",
     R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damage": 20}]}})"},
    {"scenes/main_menu.json", R"({"name": "Menu", "index": 0, "objects": [{"name": "Title"}]})"},
    {"scenes/game.json", R"({"name": "Game", "index": 1})"},
    {"scenes/range.json", R"({"name": "Range", "index": 100, "objects": [{"template": "combat/bullet"}]})"},
};

// The stream closes at the end of the statement, so the file is complete before the watcher looks
// again.
void save(const ContentDir& dir, const std::string& file, const std::string& text) {
    std::ofstream(dir.path() / file) << text;
}

TEST(CheckWatch, PrintsOnlyWhatEachSaveChanged) {
    ContentDir dir(kGood);
    const std::string bad =
        R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damage": -1}]}})";
    const std::string misspelt =
        R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damag": 20}]}})";
    // Each look at the files comes after one save (or none).
    const std::function<void()> saves[] = {
        [&] { save(dir, "templates/combat/bullet.json", bad); },
        [&] {},  // nothing saved: nothing printed
        [&] { save(dir, "templates/combat/bullet.json", misspelt); },
        [&] { save(dir, "templates/combat/bullet.json", kGood.at("templates/combat/bullet.json") + "\n"); },
        [&] { save(dir, "templates/combat/shell.json", R"({"object": {"name": "Shell"}})"); },
    };
    std::size_t next = 0;
    std::ostringstream out;
    // The callback makes one save per round and returns true; after the fifth it returns false,
    // which ends the watch.
    watchCheck(
        dir.path().string(), out,
        [&] {
            if (next == std::size(saves)) return false;
            saves[next++]();
            return true;
        },
        std::chrono::milliseconds(20));
    // The third save swaps one fault for another, so the old error is told as fixed and the new
    // one follows. The good text comes back with a line break added, and the counts match the
    // first line. The shell then adds one template and one object, giving 2 and 4.
    EXPECT_EQ(
        out.str(),
        "content ok: 3 scenes, 1 template, 3 objects\n"
        "templates/combat/bullet.json: /object/components/0/damage: out of range: wants at least 0 hit points, not -1\n"
        "fixed: templates/combat/bullet.json: /object/components/0/damage: out of range: wants at least 0 hit points, "
        "not -1\n"
        "templates/combat/bullet.json: /object/components/0/damag: BulletSimpleNew has no field \"damag\"\n"
        "fixed: templates/combat/bullet.json: /object/components/0/damag: BulletSimpleNew has no field \"damag\"\n"
        "content ok: 3 scenes, 1 template, 3 objects\n"
        "content ok: 3 scenes, 2 templates, 4 objects\n");
}

TEST(SceneReload, RestartsTheSceneFromTheSavedFilesAndKeepsTheStore) {
    ContentDir dir(kGood);
    std::vector<eng::ContentError> errors;
    const eng::Content first = eng::Content::load(dir.path(), game_content::registry(), errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    GameScene s(1.f / 60);
    first.registerScenes(s.engine);
    s.engine.loadSceneNow(0);
    s.engine.store().setInt("SelectedLevel", 3);
    std::ostringstream err;
    // Made while the files are still as loaded, so the first poll finds no change.
    SceneReload reload(dir.path().string(), err);
    EXPECT_FALSE(reload.poll(s.engine));  // nothing saved yet
    ASSERT_NE(s.engine.findObject("Title"), nullptr);

    save(dir, "scenes/main_menu.json", R"({"name": "Menu", "index": 0, "objects": [{"name": "Renamed Title"}]})");
    // Every poll that has to notice a save comes after this wait.
    std::this_thread::sleep_for(kWatchInterval);
    EXPECT_TRUE(reload.poll(s.engine));
    // Lets the engine run after the reload before the objects are looked up.
    s.frames();
    EXPECT_EQ(s.engine.findObject("Title"), nullptr);
    EXPECT_NE(s.engine.findObject("Renamed Title"), nullptr);
    // Set before the reload, so it shows that restarting the scene did not reset the store.
    EXPECT_EQ(s.engine.store().getInt("SelectedLevel"), 3);
    EXPECT_EQ(err.str(), "shooter watch: reloaded the content; the scene starts again\n");

    // A save that breaks a file: the scene plays on, the errors are said.
    err.str("");
    save(dir, "scenes/main_menu.json", R"({"name": "Menu", "index": 0, "objects": [{"nam": "Title"}]})");
    std::this_thread::sleep_for(kWatchInterval);
    // False is also the answer when nothing was saved; the text in err tells the two apart.
    EXPECT_FALSE(reload.poll(s.engine));
    s.frames();
    // The object from the last good save is still there, so the failed load did not take the
    // running scene down.
    EXPECT_NE(s.engine.findObject("Renamed Title"), nullptr);
    EXPECT_EQ(err.str(),
              "scenes/main_menu.json: /objects/0: an object needs a \"name\"\n"
              "shooter watch: the content did not load; the scene plays on as it was\n");
}

}  // namespace
}  // namespace app
