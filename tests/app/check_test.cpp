// `shooter check` as a designer runs it: a good directory is counted, a
// broken one lists every error and exits 2, an empty or missing one is
// refused; play and range refuse the same directories, and broken ones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/content_copy.h"
#include "app/run_program.h"
#include "engine/content_dir.h"

namespace app {
namespace {

// The arguments start at the command word, with no program name in front. The exit code and the
// text of both output streams come back in the Outcome, so a test can compare them exactly.
Outcome run(const std::vector<std::string>& args) { return runProgram(args); }

// The five objects add up as Bullet and its child Trail in the template, Muzzle in the range
// scene, and the placed combat/bullet, which counts as two again because it brings its Trail
// along.
TEST(CheckCommand, CountsAGoodDirectory) {
    ContentDir dir({{"templates/combat/bullet.json",
                     R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damage": 20}],
                         "children": [{"name": "Trail"}]}})"},
                    {"scenes/main_menu.json", R"({"name": "Menu", "index": 0})"},
                    {"scenes/game.json", R"({"name": "Game", "index": 1})"},
                    {"scenes/range.json", R"({"name": "Range", "index": 100, "objects": [
                        {"name": "Muzzle", "components": [{"class": "RangeMuzzle"}]},
                        {"template": "combat/bullet"}]})"}});
    // The directory may be given bare or after --content, and both spellings must give the same
    // count.
    for (auto args : {std::vector<std::string>{"check", dir.path().string()},
                      std::vector<std::string>{"check", "--content", dir.path().string()}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "content ok: 3 scenes, 1 template, 5 objects\n");
    }
}

TEST(CheckCommand, TheGamesOwnContentIsClean) {
    // With no directory named, check falls back to the game's own content. Only the start of the
    // line is compared, so adding scenes or templates does not break this test.
    Outcome r = run({"check"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(r.out.starts_with("content ok: ")) << r.out;
}

TEST(CheckCommand, ListsEveryErrorOfABrokenDirectory) {
    ContentDir dir(
        {{"templates/combat/bullet.json",
          R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damage": "lots"}]}})"},
         {"scenes/range.json", R"({"name": "Range", "index": 2, "objects": [{"template": "combat/bulet"}]})"}});
    // The two mistakes are unrelated, so seeing both proves that check goes on after the first.
    // The comparison is exact: although no scene here has build index 0, 1 or 100, no "missing"
    // line may join the two errors.
    Outcome r = run({"check", dir.path().string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out,
              "templates/combat/bullet.json: /object/components/0/damage: wants a number, not \"lots\"\n"
              "scenes/range.json: /objects/0/template: unknown template \"combat/bulet\"\n");
}

// The game's own fields keep their ranges: no negative clip, damage or
// time, and a bullet's flight state is the bullet's own.
TEST(CheckCommand, RefusesValuesOutOfRangeAndRuntimeState) {
    ContentDir dir({{"templates/weapons/gun.json", R"({"object": {"name": "Gun", "components": [
                        {"class": "ScriptWeapon", "bulletsPerClip": -5, "reloadTime": -1, "bulletsLeft": 3}]}})"},
                    {"templates/combat/bullet.json", R"({"object": {"name": "Bullet", "components": [
                        {"class": "BulletNew", "damage": -1000, "newPos": [0, 0, 0], "hasHit": true}]}})"}});
    Outcome r = run({"check", dir.path().string()});
    EXPECT_EQ(r.code, 2);
    // The order is part of the expectation. The combat file comes before the weapons file although
    // it is written second above, and within a component the runtime state fields come before the
    // range errors: bulletsLeft is last in the gun's JSON but is reported first.
    EXPECT_EQ(
        r.out,
        "templates/combat/bullet.json: /object/components/0/newPos: BulletNew.newPos is state the class keeps "
        "while it runs: a file may not set it\n"
        "templates/combat/bullet.json: /object/components/0/hasHit: BulletNew.hasHit is state the class keeps "
        "while it runs: a file may not set it\n"
        "templates/combat/bullet.json: /object/components/0/damage: out of range: wants at least 0 hit points, "
        "not -1000\n"
        "templates/weapons/gun.json: /object/components/0/bulletsLeft: ScriptWeapon.bulletsLeft is state the "
        "class keeps while it runs: a file may not set it\n"
        "templates/weapons/gun.json: /object/components/0/bulletsPerClip: out of range: wants 0 to 10000 "
        "rounds, not -5\n"
        "templates/weapons/gun.json: /object/components/0/reloadTime: out of range: wants at least 0 s, not -1\n");
}

// A misspelt field fails the rifle, and with it every path into the rifle
// from the player and the levels: one line says so.
TEST(CheckCommand, OneMistakeInTheGamesContentIsOneLine) {
    // The mistake is made in a copy, so the game's real rifle file stays as it is for the other
    // tests.
    ContentCopy copy;
    const std::filesystem::path rifle = copy.content() / "templates/weapons/rifle.json";
    std::string text = fileText(rifle);
    // The search includes the quotes, so it matches the whole key and not part of a longer name.
    // If the rifle stops setting this field, the assertion below fails before replace is given a
    // bad position.
    const std::size_t at = text.find("\"bulletsPerClip\"");
    ASSERT_NE(at, std::string::npos);
    // 16 is the 14 letters of bulletsPerClip plus its two quotes. Only the first occurrence
    // changes.
    text.replace(at, 16, "\"bulletsPerClp\"");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before check reads it.
    std::ofstream(rifle) << text;
    const Outcome r = run({"check", copy.content().string()});
    EXPECT_EQ(r.code, 2);
    // The number of dependent references is left out: this comparison stops just before it and the
    // next resumes just after, so the game's content can grow without touching the test.
    EXPECT_TRUE(
        r.out.starts_with("templates/weapons/rifle.json: /overrides/@gun/ScriptWeapon/bulletsPerClp: "
                          "ScriptWeapon has no field \"bulletsPerClp\" (and "))
        << r.out;
    EXPECT_TRUE(r.out.ends_with(" references that depend on it)\n")) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(CheckCommand, EveryCommandRefusesAMissingOrEmptyDirectory) {
    // The kAbsent entry leaves the folder with no files at all, which the "is empty" message below
    // depends on.
    ContentDir empty(std::map<std::string, std::string>{{"assets.json", ContentDir::kAbsent}});
    const std::string missing = (empty.path() / "nowhere").string();
    for (const std::string command : {"check", "play", "range"}) {
        Outcome gone = run({command, "--content", missing});
        EXPECT_EQ(gone.code, 2) << command;
        // Joining the two streams lets the message arrive on either one, while still failing if
        // anything else is printed.
        EXPECT_EQ(gone.err + gone.out, "shooter " + command + ": no content directory '" + missing + "'\n");
        Outcome none = run({command, "--content", empty.path().string()});
        EXPECT_EQ(none.code, 2) << command;
        EXPECT_EQ(none.err + none.out,
                  "shooter " + command + ": the content directory '" + empty.path().string() + "' is empty\n");
    }
    // The key "nme" is misspelt, so the object has no name. The fault is in the menu scene, yet
    // range must refuse the directory too: the whole folder is checked, not just the scene a
    // command opens.
    ContentDir broken(std::map<std::string, std::string>{
        {"scenes/menu.json", R"({"name": "MainMenu", "index": 0, "objects": [{"nme": "x"}]})"}});
    for (const std::string command : {"play", "range"}) {
        Outcome r = run({command, "--content", broken.path().string()});
        EXPECT_EQ(r.code, 2) << command;
        // Here the stream matters: play and range report content errors on err, while check prints
        // its list on out.
        EXPECT_EQ(r.err, "scenes/menu.json: /objects/0: an object needs a \"name\"\n") << command;
    }
    EXPECT_EQ(run({"check", "a", "b"}).code, 2) << "one directory at most";
}

namespace fs = std::filesystem;

// One way to spoil a needed scene, and what must be said about it. The text in what also becomes
// the test's name, so it must differ between rows even after punctuation and spaces turn into
// underscores.
struct SpoiltScene {
    const char* what;
    const char* file;
    // Called with the scene's path after the file there has been removed. Doing nothing leaves the
    // scene missing; otherwise it puts something unreadable in its place.
    std::function<void(const fs::path&)> spoil;
    std::vector<std::string> refusing;  // the commands that start on the scene
    const char* reason;
};

class NeededScenes : public testing::TestWithParam<SpoiltScene> {};

// A command never starts on a folder without the scenes it needs: the file
// is named with the reason, exit 2, and check refuses the same folder.
TEST_P(NeededScenes, AreCheckedBeforeAnyCommandStarts) {
    const SpoiltScene& c = GetParam();
    ContentCopy copy;
    const fs::path file = copy.content() / c.file;
    // The path must be free first, since creating a link or pipe fails where a file already
    // exists.
    fs::remove(file);
    // Opening a pipe that has no writer would block, and /dev/zero never ends, so a command that
    // read the scene before looking at what kind of file it is would hang here instead of failing.
    c.spoil(file);
    // The place inside the file is empty because the file as a whole is at fault, hence the two
    // colons, as in "scenes/game.json: : missing: ...".
    const std::string expected = std::string(c.file) + ": : " + c.reason + "\n";
    const Outcome check = run({"check", copy.content().string()});
    EXPECT_EQ(check.code, 2);
    EXPECT_EQ(check.out, expected);
    for (const std::string& command : c.refusing) {
        std::vector<std::string> args{command, "--content", copy.content().string()};
        // Every command here except range is given a store, kept beside the copied content and not
        // inside it, so it cannot count as content.
        if (command != "range") args.insert(args.end(), {"--store", copy.beside("store.db").string()});
        if (command == "batch") args.insert(args.end(), {"--runs", "1"});
        const Outcome r = run(args);
        EXPECT_EQ(r.code, 2) << command;
        EXPECT_EQ(r.err, expected) << command;
        // Nothing on out shows that the command stopped before producing any output of its own.
        EXPECT_EQ(r.out, "") << command;
    }
}

// Shared by the menu and game scene rows. The firing range row lists range alone.
const std::vector<std::string> kRunCommands{"play", "campaign", "batch"};
const char* kNoMenu = "missing: no scene has build index 0 (the menu, which play, campaign, batch and watch start on)";

INSTANTIATE_TEST_SUITE_P(
    EachWay, NeededScenes,
    testing::Values(
        SpoiltScene{"menu removed", "scenes/main_menu.json", [](const fs::path&) {}, kRunCommands, kNoMenu},
        SpoiltScene{"menu a directory", "scenes/main_menu.json", [](const fs::path& f) { fs::create_directory(f); },
                    kRunCommands, "is a directory, not a file"},
        SpoiltScene{"menu a dangling link", "scenes/main_menu.json",
                    [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone.json", f); }, kRunCommands,
                    "is a link to nothing"},
        SpoiltScene{"menu a link loop", "scenes/main_menu.json", [](const fs::path& f) { fs::create_symlink(f, f); },
                    kRunCommands, "cannot be read: Too many levels of symbolic links"},
        SpoiltScene{"menu a pipe", "scenes/main_menu.json", [](const fs::path& f) { mkfifo(f.c_str(), 0600); },
                    kRunCommands, "is not a regular file"},
        SpoiltScene{"menu a device", "scenes/main_menu.json",
                    [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, kRunCommands,
                    "is not a regular file"},
        SpoiltScene{"game scene removed", "scenes/game.json", [](const fs::path&) {}, kRunCommands,
                    "missing: no scene has build index 1 (the levels, which the menu opens)"},
        SpoiltScene{"firing range removed",
                    "scenes/firing_range.json",
                    [](const fs::path&) {},
                    {"range"},
                    "missing: no scene has build index 100 (the firing range, which range starts on)"}),
    [](const testing::TestParamInfo<SpoiltScene>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "menu a link
        // loop" becomes menu_a_link_loop. The cast is needed because isalnum is undefined for
        // negative char values.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
}  // namespace app
