// Templates nothing loads: a designer would edit a file the game never
// reads. A template is loaded when a scene reaches it, through instances,
// bases and fields that name templates, at any depth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/content_json.h"
#include "engine/content/content_loader.h"
#include "engine/content_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Templates that are not used yet, and why: a template may wait here while
// the level that places it is built, and leaves the list once it is used.
const std::set<std::string> kNotYetUsed = {};

json readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    eng::JsonProblem problem;
    if (!eng::readContentJson(text.str(), doc, problem))
        throw std::runtime_error(path.string() + ": " + problem.reason);
    return doc;
}

// Every string of a file that names a template: an instance's "template", a
// "base", or the value of a field of template kind.
void namedTemplates(const json& v, const std::set<std::string>& templates, std::vector<std::string>& out) {
    if (v.is_string() && templates.count(v.get<std::string>())) out.push_back(v.get<std::string>());
    if (v.is_structured())
        for (const json& e : v) namedTemplates(e, templates, out);
}

// The templates of `dir` that no scene reaches, in name order.
std::vector<std::string> unusedTemplates(const fs::path& dir) {
    std::set<std::string> templates;
    for (const auto& e : fs::recursive_directory_iterator(dir / "templates"))
        if (e.path().extension() == ".json")
            templates.insert(e.path().lexically_relative(dir / "templates").replace_extension().generic_string());
    std::vector<std::string> reached;
    for (const auto& e : fs::directory_iterator(dir / "scenes"))
        if (e.path().extension() == ".json") namedTemplates(readFile(e.path()), templates, reached);
    std::set<std::string> used;
    while (!reached.empty()) {
        const std::string t = reached.back();
        reached.pop_back();
        if (used.insert(t).second) namedTemplates(readFile(dir / "templates" / (t + ".json")), templates, reached);
    }
    std::vector<std::string> unused;
    for (const std::string& t : templates)
        if (!used.count(t)) unused.push_back(t);
    return unused;
}

TEST(TemplateUse, EveryTemplateOfTheGameIsLoaded) {
    std::string unexplained;
    for (const std::string& t : unusedTemplates(eng::defaultContentDirectory())) {
        if (kNotYetUsed.count(t)) std::cout << "not yet used (allowed): templates/" << t << ".json\n";
        else unexplained += " templates/" + t + ".json";
    }
    EXPECT_EQ(unexplained, "") << "templates nothing loads: no scene, base, instance or template field reaches them";
    const std::vector<std::string> unused = unusedTemplates(eng::defaultContentDirectory());
    for (const std::string& t : kNotYetUsed)
        if (std::find(unused.begin(), unused.end(), t) == unused.end())
            ADD_FAILURE() << "templates/" << t << ".json is used now: take it off the list of templates not yet used";
}

TEST(TemplateUse, FollowsInstancesBasesAndTemplateFieldsFromTheScenes) {
    ContentDir dir({{"scenes/game.json", R"({"name": "Game", "index": 1, "objects": [{"template": "a/holder"}]})"},
                    {"templates/a/holder.json",
                     R"({"object": {"name": "H", "components": [{"class": "Spawner", "prefab": "a/spawned"}],
                         "children": [{"template": "a/derived"}]}})"},
                    {"templates/a/derived.json", R"({"base": "a/base"})"},
                    {"templates/a/base.json", R"({"object": {"name": "B"}})"},
                    {"templates/a/spawned.json", R"({"object": {"name": "S"}})"},
                    // Only an unused template names this one: still unused.
                    {"templates/b/orphan.json", R"({"object": {"name": "O", "children": [{"template": "b/leaf"}]}})"},
                    {"templates/b/leaf.json", R"({"object": {"name": "L"}})"}});
    EXPECT_EQ(unusedTemplates(dir.path()), (std::vector<std::string>{"b/leaf", "b/orphan"}));
}

}  // namespace
