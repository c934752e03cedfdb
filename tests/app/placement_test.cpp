// Every component class the game registers is met in play: it sits on an
// object of a scene (the main menu, the game, the firing range) or of a
// template those scenes reach, through instances, bases or template fields,
// transitively. The few classes only code creates stand in the table below,
// each with the reason; a class on the table that a file now places must
// leave it, so the table stays short and true.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_loader.h"
#include "game_content.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Unplaced {
    const char* name;
    const char* why;
};

// Classes no content file places, and why.
constexpr Unplaced kCodeOnly[] = {
    {"ADController", "the first use of the ad bridge creates it on \"AndroidObj\", which outlives the scenes"},
    {"BaseMonster", "the shared base of the zombie and the boss; files place those"},
    {"UiInputField", "the engine's input field; files place the console's ConsoleInputSubmit, which is one"},
    {"MeshCollider", "its triangles come from code (the buggy's wheel hull); a file cannot give them"},
    {"Explosives",
     "the grenade controller's stand-alone variant; the player carries ScriptExplosives, which the "
     "guns, the gadget, the display and the pause menu refer to, and two would throw twice"},
    {"LauncherNew",
     "the contact-damage shot of the library's launcher enemies; no enemy of these levels fires "
     "one, and the player's launcher fires the ray-cast homing rocket"},
    {"UiScrollBar",
     "the third-person character's gauges (Indicators) drive scroll bars on a display of its "
     "own, which the first-person game never shows: the ranch's rider carries them unbound"},
};

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

// The content directory read as the loader sees it: templates by name.
struct Files {
    std::map<std::string, json> templates;  // "weapons/rifle" -> file
    std::vector<json> scenes;

    explicit Files(const fs::path& dir) {
        for (const auto& e : fs::recursive_directory_iterator(dir / "templates")) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string name = fs::relative(e.path(), dir / "templates").replace_extension().generic_string();
            templates.emplace(std::move(name), readJson(e.path()));
        }
        for (const auto& e : fs::directory_iterator(dir / "scenes"))
            if (e.is_regular_file() && e.path().extension() == ".json") scenes.push_back(readJson(e.path()));
    }

    // Every class named in the scenes and in the templates they reach. Any
    // string naming a template reaches it: an instance's "template", a derived
    // template's "base", a field of template kind.
    std::set<std::string> placedClasses() const {
        std::set<std::string> classes;
        std::set<std::string> reached;
        std::vector<const json*> open;
        for (const json& s : scenes) open.push_back(&s);
        while (!open.empty()) {
            const json* file = open.back();
            open.pop_back();
            walk(*file, classes, [&](const std::string& text) {
                auto t = templates.find(text);
                if (t != templates.end() && reached.insert(text).second) open.push_back(&t->second);
            });
        }
        return classes;
    }

private:
    template <class OnString>
    static void walk(const json& j, std::set<std::string>& classes, const OnString& onString) {
        if (j.is_object()) {
            if (auto c = j.find("class"); c != j.end() && c->is_string()) classes.insert(c->get<std::string>());
            for (const auto& [key, v] : j.items()) walk(v, classes, onString);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v, classes, onString);
        } else if (j.is_string()) {
            onString(j.get<std::string>());
        }
    }
};

TEST(Placement, EveryRegisteredClassIsPlacedInAScene) {
    const std::set<std::string> placed = Files(eng::defaultContentDirectory()).placedClasses();
    std::map<std::string, std::string> listed;
    for (const Unplaced& u : kCodeOnly) listed.emplace(u.name, u.why);

    std::vector<std::string> unplaced;
    for (std::string_view n : game_content::registry().names()) {
        const std::string name(n);
        const bool isPlaced = placed.count(name) > 0;
        const bool isListed = listed.erase(name) > 0;
        if (!isPlaced && !isListed) unplaced.push_back(name);
        EXPECT_FALSE(isPlaced && isListed) << name << " is placed now: take it off the unplaced list";
    }
    std::string all;
    for (const std::string& n : unplaced) all += "\n  " + n;
    EXPECT_TRUE(unplaced.empty()) << unplaced.size() << " classes no scene reaches:" << all;
    for (const auto& [name, why] : listed) ADD_FAILURE() << name << " is on the unplaced list but not registered";
}

}  // namespace
}  // namespace app
