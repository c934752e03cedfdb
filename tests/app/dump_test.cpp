// `shooter dump` as a designer reads it: every field with its value and
// where it came from, in a file check accepts; and loading the dump of any
// template of the game builds the same object again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/content_copy.h"
#include "app/dump_command.h"
#include "app/run_program.h"
#include "engine/content/content_json.h"
#include "engine/content_dir.h"
#include "game_content.h"

namespace app {
namespace {

using json = nlohmann::ordered_json;

json parsed(const std::string& text) {
    json doc;
    eng::JsonProblem problem;
    if (!eng::readContentJson(text, doc, problem))
        ADD_FAILURE() << problem.pointer << ": " << problem.reason << "\n" << text;
    return doc;
}

// Where two dumps differ ("" when they do not): numbers as floats keep
// them, rotations as the same angles.
std::string difference(const json& a, const json& b, const std::string& at, bool angles = false) {
    if (a.is_number() && b.is_number()) {
        const double d = a.get<double>() - b.get<double>();
        const double off = angles ? std::remainder(d, 360.0) : d;
        return std::fabs(off) <= 1e-4 * std::max(1.0, std::fabs(a.get<double>()))
                   ? ""
                   : at + ": " + a.dump() + " vs " + b.dump();
    }
    if (a.type() != b.type() || a.size() != b.size())
        return at + ": " + a.dump().substr(0, 80) + " vs " + b.dump().substr(0, 80);
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return at + "/" + it.key() + ": missing";
            std::string d = difference(it.value(), b[it.key()], at + "/" + it.key(), it.key() == "rotation");
            if (!d.empty()) return d;
        }
        return "";
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            std::string d = difference(a[i], b[i], at + "/" + std::to_string(i), angles);
            if (!d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : at + ": " + a.dump() + " vs " + b.dump();
}

TEST(DumpCommand, EveryTemplateLoadsBackAsTheSameObject) {
    const eng::Content& game = game_content::content();
    ContentCopy copy;
    std::vector<std::pair<std::string, std::string>> dumps;  // name of the copy, dump of the original
    for (const std::string& name : game.templateNames()) {
        std::string flat = name;
        std::replace(flat.begin(), flat.end(), '/', '-');
        dumps.emplace_back("dumped/" + flat, dumpTemplate(game, "", name));
        std::filesystem::create_directories(copy.content() / "templates" / "dumped");
        std::ofstream(copy.content() / "templates" / (dumps.back().first + ".json")) << dumps.back().second;
    }
    ASSERT_FALSE(dumps.empty());
    // Check accepts every dump beside the game's own files.
    Outcome checked = runProgram({"check", copy.content().string()});
    ASSERT_EQ(checked.code, 0) << checked.out << checked.err;
    std::vector<eng::ContentError> errors;
    const eng::Content again = eng::Content::load(copy.content(), game_content::registry(), errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    for (const auto& [copied, original] : dumps) {
        const std::string second = dumpTemplate(again, copy.content().string(), copied);
        EXPECT_EQ(difference(parsed(original), parsed(second), copied), "") << copied;
        // Loaded from one file, every value that is not a default is the file's.
        EXPECT_EQ(second.find("// base "), std::string::npos) << copied;
        EXPECT_EQ(second.find("// template "), std::string::npos) << copied;
    }
}

// A base with a field set, a derived template overriding another, an
// instance of the derived one, twins reached by an anchor.
const std::map<std::string, std::string> kSources = {
    {"templates/t/base.json",
     R"({"object": {"name": "Gun", "components": [{"class": "BulletSimpleNew", "damage": 20, "tracer": {"object": "@second"}}],
         "children": [{"name": "Twin"}, {"name": "Twin", "anchor": "second"}]}})"},
    {"templates/t/derived.json", R"({"base": "t/base", "overrides": {"": {"BulletSimpleNew": {"speed": 90}}}})"},
    {"templates/t/holder.json", R"({"object": {"name": "Holder", "children": [{"template": "t/derived"}]}})"},
    {"scenes/game.json", R"({"name": "Game", "index": 1, "objects": [
        {"name": "A", "components": [{"class": "BulletSimpleNew", "tracer": {"object": "B"}}]}, {"name": "B"}]})"},
};

// The line of a field's value, with its comment.
std::string lineOf(const std::string& dump, const std::string& key) {
    const auto at = dump.find("\"" + key + "\":");
    if (at == std::string::npos) return "";
    return dump.substr(at, dump.find('\n', at) - at);
}

TEST(DumpCommand, SaysWhereEachValueCameFrom) {
    ContentDir dir(kSources);
    struct Case {
        std::string name, key, line;
    };
    const Case cases[] = {
        {"t/derived", "damage", "\"damage\": 20.0,  // base t/base"},
        {"t/derived", "speed", "\"speed\": 90.0,  // file"},
        {"t/derived", "impactForce", "// default"},
        {"t/holder", "damage", "\"damage\": 20.0,  // template t/base"},
        {"t/holder", "speed", "\"speed\": 90.0,  // template t/derived"},
    };
    for (const Case& c : cases) {
        Outcome r = runProgram({"dump", c.name, "--content", dir.path().string()});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(lineOf(r.out, c.key).find(c.line), std::string::npos) << c.name << ": " << lineOf(r.out, c.key);
        // Runtime state is shown, never written as a value a file would set.
        EXPECT_EQ(lineOf(r.out, "newPos"), "");
        EXPECT_NE(r.out.find("// state newPos: "), std::string::npos);
    }
}

TEST(DumpCommand, ReachesTwinsByAnAnchorAndSaysWhatLiesOutside) {
    ContentDir dir(kSources);
    Outcome t = runProgram({"dump", "t/base", "--content", dir.path().string()});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_NE(t.out.find("\"tracer\": {\"object\": \"@dump-2\"}"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("\"anchor\": \"dump-2\""), std::string::npos) << t.out;

    Outcome s = runProgram({"dump", "--scene", "Game", "A", "--content", dir.path().string()});
    ASSERT_EQ(s.code, 0) << s.err;
    EXPECT_NE(s.out.find("\"tracer\": null,  // file; null: \"B\", outside this object\n"), std::string::npos) << s.out;
}

TEST(DumpCommand, RefusesWhatNamesNothing) {
    ContentDir dir(kSources);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"dump", "t/nothing"}, "shooter dump: no template 't/nothing'\n"},
        {{"dump", "--scene", "Nowhere", "A"}, "shooter dump: no scene 'Nowhere'\n"},
        {{"dump", "--scene", "Game", "A/Tip"}, "shooter dump: 'A/Tip' names nothing: 'A' has no child 'Tip'\n"},
        {{"dump", "--scene", "Game", "C"}, "shooter dump: 'C' names nothing: no root object 'C'\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--content", dir.path().string()});
        Outcome r = runProgram(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace app
