// `shooter check` as a designer runs it: a good directory is counted, a
// broken one lists every error and exits 2, an empty or missing one is
// refused; play and range refuse the same directories, and broken ones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "engine/content_dir.h"

namespace app {
namespace {

Outcome run(const std::vector<std::string>& args) { return runProgram(args); }

// Checks the summary's counts and that the directory can be given either as a plain argument or
// through --content.
TEST(CheckCommand, CountsAGoodDirectory) {
    ContentDir dir({{"templates/combat/bullet.json",
                     R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damage": 20}],
                         "children": [{"name": "Trail"}]}})"},
                    {"scenes/range.json", R"({"name": "Range", "index": 2, "objects": [
                        {"name": "Muzzle", "components": [{"class": "RangeMuzzle"}]},
                        {"template": "combat/bullet"}]})"}});
    for (auto args : {std::vector<std::string>{"check", dir.path().string()},
                      std::vector<std::string>{"check", "--content", dir.path().string()}}) {
        Outcome r = run(args);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        // The placed template counts with its children: Bullet and Trail in the template file,
        // Muzzle in the scene, and Bullet and Trail again where the scene uses them, which makes
        // five.
        EXPECT_EQ(r.out, "content ok: 1 scene, 1 template, 5 objects\n");
    }
}

// With no directory named, check falls back to the default content. Only the start of the line is
// compared, so adding scenes or objects doesn't break the test.
TEST(CheckCommand, TheGamesOwnContentIsClean) {
    Outcome r = run({"check"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_TRUE(r.out.starts_with("content ok: ")) << r.out;
}

// The two errors sit in different files, so a check that stopped at the first one would fail here.
// The exact comparison also fixes the order, templates before scenes, and the path to the value
// inside each file.
TEST(CheckCommand, ListsEveryErrorOfABrokenDirectory) {
    ContentDir dir({{"templates/combat/bullet.json",
                     R"({"object": {"name": "Bullet", "components": [{"class": "BulletSimpleNew", "damage": "lots"}]}})"},
                    {"scenes/range.json", R"({"name": "Range", "index": 2, "objects": [{"template": "combat/bulet"}]})"}});
    Outcome r = run({"check", dir.path().string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out,
              "templates/combat/bullet.json: /object/components/0/damage: wants a number, not \"lots\"\n"
              "scenes/range.json: /objects/0/template: unknown template \"combat/bulet\"\n");
}

TEST(CheckCommand, EveryCommandRefusesAMissingOrEmptyDirectory) {
    // kAbsent keeps assets.json out of the directory, which leaves nothing in it.
    ContentDir empty(std::map<std::string, std::string>{{"assets.json", ContentDir::kAbsent}});
    const std::string missing = (empty.path() / "nowhere").string();
    for (const std::string command : {"check", "play", "range"}) {
        Outcome gone = run({command, "--content", missing});
        EXPECT_EQ(gone.code, 2) << command;
        // Both streams are joined because the commands need not report on the same one: check
        // lists content errors on out, while play and range put them on err.
        EXPECT_EQ(gone.err + gone.out, "shooter " + command + ": no content directory '" + missing + "'\n");
        Outcome none = run({command, "--content", empty.path().string()});
        EXPECT_EQ(none.code, 2) << command;
        EXPECT_EQ(none.err + none.out,
                  "shooter " + command + ": the content directory '" + empty.path().string() + "' is empty\n");
    }
    // The misspelled key leaves the object without a name, and that is the error expected. check
    // is not in this loop, since its report goes to out and is compared in the test above.
    ContentDir broken(std::map<std::string, std::string>{
        {"scenes/menu.json", R"({"name": "MainMenu", "index": 0, "objects": [{"nme": "x"}]})"}});
    for (const std::string command : {"play", "range"}) {
        Outcome r = run({command, "--content", broken.path().string()});
        EXPECT_EQ(r.code, 2) << command;
        EXPECT_EQ(r.err, "scenes/menu.json: /objects/0: an object needs a \"name\"\n") << command;
    }
    EXPECT_EQ(run({"check", "a", "b"}).code, 2) << "one directory at most";
}

}  // namespace
}  // namespace app
