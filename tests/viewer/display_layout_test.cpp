// Where the window lays the display out and which button a click taps.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "viewer/display_layout.h"
#include "viewer/shown_parts.h"

namespace {

using namespace eng;

class DisplayLayout : public ::testing::Test {
protected:
    DisplayLayout() {
        // Twice the design frame: every design pixel is two screen pixels.
        engine.screen().width = 2560;
        engine.screen().height = 1440;
        SceneObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        panel = &widget("Panel", canvas, {100, 50}, {400, 300});
        panel->transform().setLocalScale({0.5f, 0.5f, 1});
        play = &button("Play", *panel, {0, -100}, {200, 80});
        locked = &button("Locked", *panel, {300, 0}, {200, 80});
        locked->getComponent<UiButton>()->interactable = false;
        // Drawn after (over) the panel's buttons, and moved by its transform, not a rect.
        SceneObject& over = engine.createObject("Over", &canvas.transform());
        over.transform().setLocalPosition({100, 0, 0});
        over.addComponent<UiButton>();
        overlay = &engine.createObject("Overlay");
        overlay->addComponent<Canvas>();
        widget("Fade", *overlay, {300, 300}, {10, 10}).addComponent<UiImage>();
    }

    SceneObject& widget(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size) {
        SceneObject& o = engine.createObject(name, &parent.transform());
        auto& rect = o.addComponent<UiRect>();
        rect.anchoredPosition = at;
        rect.size = size;
        return o;
    }
    SceneObject& button(const std::string& name, SceneObject& parent, Vec2 at, Vec2 size) {
        SceneObject& o = widget(name, parent, at, size);
        o.addComponent<UiButton>().onClick.add([this, name] { tapped += name; });
        return o;
    }
    std::map<std::string, viewer::Placed> placed() {
        viewer::ShownParts shown;
        viewer::findShown(engine, shown);
        std::map<std::string, viewer::Placed> out;
        viewer::layOut(engine, shown.canvases, [&](const viewer::Placed& p) { out.emplace(p.object->name(), p); });
        return out;
    }

    Engine engine;
    SceneObject *panel, *play, *locked, *overlay;
    std::string tapped;
};

TEST_F(DisplayLayout, PlacesWidgetsFromTheScreenCentreThroughTheirParentsScales) {
    const auto p = placed();
    // The panel: the centre (1280, 720) moved 2 x (100, 50); its own scale halves its size.
    EXPECT_EQ(p.at("Panel").box.centre, Vec2(1480, 820));
    EXPECT_EQ(p.at("Panel").box.size, Vec2(400, 300));
    // Play: the panel's centre moved by its scale, 2 x 0.5 x (0, -100).
    EXPECT_EQ(p.at("Play").box.centre, Vec2(1480, 720));
    EXPECT_EQ(p.at("Play").box.size, Vec2(200, 80));
    // No rect: placed by its transform, 100 by 100 design pixels.
    EXPECT_EQ(p.at("Over").box.centre, Vec2(1480, 720));
    EXPECT_EQ(p.at("Over").box.size, Vec2(200, 200));
    // An overlay's image covers the screen, wherever its rect says.
    EXPECT_TRUE(p.at("Fade").overlay);
    EXPECT_EQ(p.at("Fade").box.centre, Vec2(1280, 720));
    EXPECT_EQ(p.at("Fade").box.size, Vec2(2560, 1440));
    EXPECT_FALSE(p.at("Play").overlay);
}

TEST_F(DisplayLayout, HidesWhatIsInactiveAndCanvasesSwitchedOff) {
    locked->setActive(false);
    overlay->getComponent<Canvas>()->setEnabled(false);
    const auto p = placed();
    EXPECT_FALSE(p.count("Locked"));
    EXPECT_FALSE(p.count("Fade"));
    EXPECT_TRUE(p.count("Play"));
}

TEST_F(DisplayLayout, ARowSetsItsActiveChildrenSideBySideAboutItsCentre) {
    SceneObject& row = widget("Row", *engine.findObject("Canvas"), {0, -200}, {10, 10});
    row.addComponent<UiRow>().spacing = 20;
    // Their own positions give way to the row's; the hidden one takes no room.
    widget("Narrow", row, {500, 500}, {100, 40});
    widget("Hidden", row, {0, 0}, {300, 40}).setActive(false);
    SceneObject& wide = widget("Wide", row, {0, 0}, {100, 40});
    wide.transform().setLocalScale({2, 2, 1});
    widget("Last", row, {0, 0}, {60, 40});
    const auto p = placed();
    // 100 + 20 + 200 + 20 + 60 = 400 design pixels, from -200 to 200 about the row's centre (1280, 320).
    EXPECT_EQ(p.at("Narrow").box.centre, Vec2(1280 + 2 * -150, 320));
    EXPECT_EQ(p.at("Wide").box.centre, Vec2(1280 + 2 * 20, 320));
    EXPECT_EQ(p.at("Wide").box.size, Vec2(400, 160));
    EXPECT_EQ(p.at("Last").box.centre, Vec2(1280 + 2 * 170, 320));
    EXPECT_FALSE(p.count("Hidden"));
    // Switched off, the row leaves the children where they stand.
    row.getComponent<UiRow>()->setEnabled(false);
    EXPECT_EQ(placed().at("Narrow").box.centre, Vec2(1280 + 2 * 500, 320 + 2 * 500));
}

TEST_F(DisplayLayout, AClickTapsTheTopmostShownInteractableButtonUnderIt) {
    struct Case {
        Vec2 at;
        const char* taps;
    };
    const Case cases[] = {
        {{1480, 720}, "Over"},                     // Over is drawn after Play, on top of it
        {{1480, 690}, "Over"}, {{1480, 610}, ""},  // below Over, outside Play
        {{1700, 820}, ""},                         // the locked button takes no taps
        {{10, 10}, ""},
    };
    for (const Case& c : cases) {
        UiButton* b = viewer::buttonAt(engine, c.at);
        EXPECT_EQ(b ? b->object().name() : "", c.taps) << c.at.x << ", " << c.at.y;
    }
    engine.findObject("Over")->setActive(false);
    UiButton* b = viewer::buttonAt(engine, {1480, 720});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->object().name(), "Play");
}

TEST_F(DisplayLayout, CanvasesAreDrawnAndTappedBySortingOrderThenCreationOrder) {
    auto drawOrder = [&] {
        viewer::ShownParts shown;
        viewer::findShown(engine, shown);
        std::string out;
        for (const SceneObject* c : shown.canvases) out += c->name() + " ";
        return out;
    };
    auto tappedAt = [&](Vec2 at) {
        UiButton* b = viewer::buttonAt(engine, at);
        return b ? b->object().name() : "";
    };
    // A card over the Over button, on a canvas made after the others.
    SceneObject& modal = engine.createObject("Modal");
    modal.addComponent<Canvas>();
    button("Card", modal, {100, 0}, {200, 200});
    EXPECT_EQ(drawOrder(), "Canvas Overlay Modal ");
    EXPECT_EQ(tappedAt({1480, 720}), "Card");
    engine.findObject("Canvas")->getComponent<Canvas>()->sortingOrder = 2;
    modal.getComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(drawOrder(), "Overlay Modal Canvas ");
    EXPECT_EQ(tappedAt({1480, 720}), "Over");
}

}  // namespace
