// The schema an editor reads: made from the field tables, so it says what
// check says of a field (kind, names, range, state) and offers the names a
// file may use. The content_schema test validates every file against it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/run_program.h"
#include "app/schema_command.h"
#include "engine/content_dir.h"
#include "game_content.h"

namespace app {
namespace {

using json = nlohmann::ordered_json;

TEST(SchemaCommand, TellsEachFieldAsCheckReadsIt) {
    ContentDir dir({{"templates/combat/bullet.json", R"({"object": {"name": "Bullet"}})"},
                    {"assets.json", R"({"sounds": {"WeaponFire": {"length": 0.4}}})"}});
    const json schema = contentSchema(game_content::registry(), dir.path());
    const json& defs = schema["definitions"];
    const json& gun = defs["class ScriptWeapon"]["properties"];
    struct Case {
        std::string field;
        json expected;
    };
    const Case cases[] = {
        {"bulletsPerClip", {{"type", "integer"}, {"minimum", 0}, {"maximum", 10000}}},
        {"typeOfFireMode", {{"enum", {"NoWeapon", "Semi", "Auto", "BurstSemi", "BurstAuto", "Shotgun", "Launcher"}}}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(gun.contains(c.field)) << c.field;
        json f = gun[c.field].contains("allOf") ? gun[c.field]["allOf"][0] : gun[c.field];
        f.erase("description");
        EXPECT_EQ(f, c.expected) << c.field << ": " << gun[c.field].dump();
    }
    EXPECT_EQ(gun["bulletsPerClip"]["description"], "clip size (0 to 10000 rounds)");
    // State is left out: a file that sets it breaks the schema as it fails check.
    EXPECT_FALSE(gun.contains("bulletsLeft"));
    EXPECT_FALSE(gun.contains("canFire"));
    EXPECT_EQ(defs["class ScriptWeapon"]["additionalProperties"], false);
    // A component reference offers only the classes the field can hold.
    const json& ref = defs["class ControllerWeapon"]["properties"]["weaponScript"]["anyOf"][1];
    EXPECT_EQ(ref["properties"]["component"]["pattern"], "^(ScriptWeapon)(#[0-9]+)?$");
    // The names of the directory: its templates and assets.
    EXPECT_EQ(defs["object"]["properties"]["template"]["enum"], json::array({"combat/bullet"}));
    const json& sound = defs["class c4RaycastNew"]["properties"]["soundHit"];
    EXPECT_NE(sound.dump().find("\"WeaponFire\""), std::string::npos) << sound.dump();
}

TEST(SchemaCommand, WritesTheFileItIsGiven) {
    ContentDir dir(
        std::map<std::string, std::string>{{"templates/combat/bullet.json", R"({"object": {"name": "Bullet"}})"}});
    const std::string file = (dir.path() / "schema.json").string();
    Outcome r = runProgram({"schema", "--content", dir.path().string(), "--out", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::ifstream in(file);
    const json written = json::parse(in);
    EXPECT_EQ(written["$schema"], "http://json-schema.org/draft-07/schema#");
}

}  // namespace
}  // namespace app
