// A designer's edit reaches the game without a rebuild: a copy of the
// content directory with one gun's clip size and one wave's enemy count
// changed, played with `--content`, plays differently from the original.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_program.h"
#include "engine/content/content_loader.h"
#include "test_folder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json readJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

void writeJson(const fs::path& p, const json& j) { std::ofstream(p) << j.dump(2); }

// The first value under `key` anywhere in `j`, depth first.
json* find(json& j, const std::string& key) {
    if (j.is_object()) {
        if (auto it = j.find(key); it != j.end()) return &*it;
        for (auto& [k, v] : j.items())
            if (json* hit = find(v, key)) return hit;
    } else if (j.is_array()) {
        for (auto& v : j)
            if (json* hit = find(v, key)) return hit;
    }
    return nullptr;
}

struct Played {
    std::vector<std::string> log;
    std::string summary;
    // The wave bar's values as logged, in order.
    std::vector<std::string> bar() const {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.starts_with(kBar)) out.push_back(line.substr(std::string(kBar).size()));
        return out;
    }
    int kills() const {
        const std::string key = "\nenemies killed: ";
        const auto at = summary.find(key);
        return at == std::string::npos ? -1 : std::stoi(summary.substr(at + key.size()));
    }
    static constexpr const char* kBar = "进度条的值";
};

// The wave level from a first start, 40 simulated seconds.
Played play(const std::string& content, const std::string& name) {
    const fs::path dir = test_folder::path(name);
    fs::create_directories(dir);
    const std::string store = (dir / "store.db").string(), log = (dir / "play.log").string();
    const Outcome ran =
        runProgram({"play", "--seed", "7", "--seconds", "40", "--store", store, "--log", log, "--content", content});
    EXPECT_EQ(ran.code, 0) << ran.err;
    Played run{{}, ran.out};
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) run.log.push_back(line);
    return run;
}

TEST(ContentEdit, AChangedGunAndWavePlayWithoutARebuild) {
    const fs::path copy = test_folder::path("content");
    fs::copy(eng::defaultContentDirectory(), copy, fs::copy_options::recursive);

    // The rifle, the gun a first start plays, holds one round a clip: it
    // reloads after every shot.
    const fs::path rifle = copy / "templates/weapons/rifle.json";
    json gun = readJson(rifle);
    json* clip = find(gun, "bulletsPerClip");
    ASSERT_TRUE(clip);
    ASSERT_EQ(*clip, 30);
    *clip = 1;
    writeJson(rifle, gun);
    // The first wave brings five enemies, not four: its bar fills in fifths.
    const fs::path game = copy / "scenes/game.json";
    json scene = readJson(game);
    json* waves = find(scene, "levelwave");
    ASSERT_TRUE(waves && waves->is_array() && !waves->empty());
    ASSERT_EQ((*waves)[0]["CreateEnemyCount"], 4);
    (*waves)[0]["CreateEnemyCount"] = 5;
    writeJson(game, scene);

    const Played original = play(eng::defaultContentDirectory().string(), "original");
    const Played edited = play(copy.string(), "edited");

    // The first wave's bar: quarters as shipped, fifths as edited.
    std::vector<std::string> shipped = original.bar(), changed = edited.bar();
    ASSERT_GE(shipped.size(), 5u);
    shipped.resize(5);
    EXPECT_EQ(shipped, (std::vector<std::string>{"0", "0.25", "0.5", "0.75", "1"}));
    ASSERT_GE(changed.size(), 2u);
    changed.resize(2);
    EXPECT_EQ(changed, (std::vector<std::string>{"0", "0.2"}));
    // Reloading after every round, the rifle kills far fewer in the same time.
    EXPECT_GT(original.kills(), 0);
    EXPECT_GT(edited.kills(), 0);
    EXPECT_LT(edited.kills() * 2, original.kills());
    fs::remove_all(copy);
}

}  // namespace
}  // namespace app
