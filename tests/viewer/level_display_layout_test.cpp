// The level's display from the game's own templates, laid out on the
// 1280 by 720 screen: its texts keep clear of the minimap's corner and of
// the buttons they are not on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "game_content.h"
#include "viewer/display_layout.h"
#include "viewer/shown_parts.h"
#include "world/mini_map.h"

namespace {

using namespace eng;

bool overlaps(const viewer::Box& a, const viewer::Box& b) {
    return std::abs(a.centre.x - b.centre.x) * 2 < a.size.x + b.size.x &&
           std::abs(a.centre.y - b.centre.y) * 2 < a.size.y + b.size.y;
}

TEST(LevelDisplayLayout, NoTextOverlapsTheMinimapOrAnotherButton) {
    Engine engine;
    engine.screen().width = 1280;
    engine.screen().height = 720;
    MiniMap* map = nullptr;
    {
        Engine::BuildScope scope(engine);
        engine.spawn(game_content::named("flow/hud"));
        engine.spawn(game_content::named("flow/level-canvas"));
        map = engine.spawn(game_content::named("world/minimap")).getComponent<MiniMap>();
    }
    // The vehicle's display shows in place of the one on foot.
    game_content::at(engine, "HUDManager/HUD_Vehicle").setActive(true);
    map->onFrame();
    const Rect square = map->minimapCamera->viewport();
    const viewer::Box corner{{square.x + square.width / 2, square.y + square.height / 2},
                             {square.width, square.height}};

    viewer::ShownParts shown;
    viewer::findShown(engine, shown);
    std::vector<viewer::Placed> texts, buttons;
    viewer::layOut(engine, shown.canvases, [&](const viewer::Placed& p) {
        // A line of text stands as high as the window draws it (20 pixels at least), as wide as its rectangle.
        if (const auto* t = p.object->getComponent<UiText>()) {
            viewer::Placed line = p;
            line.box.size.y = std::max(static_cast<float>(t->fontSize), 20.f) * p.scale;
            texts.push_back(line);
        }
        if (p.object->getComponent<UiButton>()) buttons.push_back(p);
    });
    std::vector<std::string> overMap, overButton;
    for (const viewer::Placed& t : texts) {
        if (overlaps(t.box, corner)) overMap.push_back(t.object->name());
        for (const viewer::Placed& b : buttons)
            if (overlaps(t.box, b.box) && !t.object->transform().isChildOf(b.object->transform()))
                overButton.push_back(t.object->name() + " on " + b.object->name());
    }
    EXPECT_EQ(overMap, std::vector<std::string>{});
    EXPECT_EQ(overButton, std::vector<std::string>{});
}

}  // namespace
