// The minimap, the character's gauges and the target marker.
#include <gtest/gtest.h>

#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "player/character_control.h"
#include "vehicles/car_control.h"
#include "world/indicators.h"
#include "world/mini_map.h"
#include "world/target_point_position_new.h"
#include "world_scene.h"

namespace {

using namespace world_test;

// Exact comparison is enough here, since the expected sizes and margins are whole pixels.
bool sameRect(eng::Rect a, eng::Rect b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The side is twice the whole part of a tenth of the width: 1285 gives 2 × 128 = 256, and 1919
// gives 2 × 191 = 382. With a margin of 10, the y measured from the far edge is the height less 10
// and the side: 720 - 10 - 256 = 454, and 1080 - 10 - 382 = 688.
TEST(MiniMapTest, TheSquareIsWholeTenthsOfTheWidthInItsCornerForTheCameraAndTheGui) {
    const struct Case {
        int width, height;
        posOnScreen placement;
        eng::Rect viewport;  // from the bottom left
        eng::Rect gui;       // from the top left
    } cases[] = {
        {1280, 720, posOnScreen::TopLeft, {10, 454, 256, 256}, {10, 10, 256, 256}},
        {1285, 720, posOnScreen::TopLeft, {10, 454, 256, 256}, {10, 10, 256, 256}},
        {1280, 720, posOnScreen::BottomLeft, {10, 10, 256, 256}, {10, 454, 256, 256}},
        {1919, 1080, posOnScreen::BottomLeft, {10, 10, 382, 382}, {10, 688, 382, 382}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, placement " << static_cast<int>(c.placement));
        WorldScene s;
        // The screen size is set before any frame runs, so the first placement already uses it.
        s.engine.screen().width = c.width;
        s.engine.screen().height = c.height;
        auto& camera = s.engine.createObject("Map camera").addComponent<eng::Camera>();
        auto& map = s.engine.createObject("Minimap").addComponent<MiniMap>();
        map.placement = c.placement;
        map.minimapCamera = &camera;
        map.borderTexture = eng::makeTexture("MapFrame");
        map.effectTexture = eng::makeTexture("MapGlow");
        s.frames(2);

        EXPECT_TRUE(sameRect(camera.viewport(), c.viewport))
            << camera.viewport().x << ", " << camera.viewport().y << ", " << camera.viewport().width;
        // Two frames give two camera draws, while the item list checked next holds just the last
        // frame's two textures.
        EXPECT_EQ(camera.drawCount(), 2) << "drawn in each GUI pass";
        const auto& items = s.engine.gui().items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].text, "MapGlow") << "the overlay first, the frame over it";
        EXPECT_EQ(items[1].text, "MapFrame");
        for (const auto& item : items) EXPECT_TRUE(sameRect(item.rect, c.gui)) << item.rect.x << ", " << item.rect.y;
    }
}

TEST(MiniMapTest, WithoutAFrameNothingIsDrawnWithoutACameraNothingIsPlaced) {
    WorldScene s;
    auto& camera = s.engine.createObject("Map camera").addComponent<eng::Camera>();
    auto& map = s.engine.createObject("Minimap").addComponent<MiniMap>();
    // Neither texture is set. The missing frame texture must hold back the camera's drawing as
    // well as the GUI items.
    map.minimapCamera = &camera;
    s.frames(1);
    EXPECT_EQ(camera.drawCount(), 0);
    EXPECT_TRUE(s.engine.gui().items().empty());
    map.minimapCamera.reset();
    s.engine.screen().width = 640;
    s.frames(1);
    // 192 is a tenth of 1920, half the side of the square. Had it been worked out again for the
    // new width of 640, it would be 64.
    EXPECT_FLOAT_EQ(map.adjustSize, 192) << "kept from the last frame with a camera";
}

TEST(IndicatorsTest, BarsFollowHealthAndHydrationAndTheFuelGaugeShowsOnlyWhileDriving) {
    WorldScene s;
    // The bare cars have no engine sound set, so their own frames fault; the gauges are under test.
    s.faultsExpected = true;
    // The character goes on the scene's player object, and the gauges are not told about either.
    // They must find both during the first frame.
    auto& character = s.player->addComponent<CharacterControl>();
    auto bar = [&](const char* name) { return &s.engine.createObject(name).addComponent<eng::UiScrollBar>(); };
    auto& gauges = s.engine.createObject("Gauges").addComponent<Indicators>();
    gauges.healthBar = bar("Health");
    gauges.hydraBar = bar("Hydration");
    gauges.fuelBar = bar("Fuel");
    eng::SceneObject& fuel = s.engine.createObject("Fuel gauge");
    gauges.fuelUI = &fuel;
    // A full bar stands for 100, so 50 and 25 give sizes of 0.5 and 0.25.
    character.health = 50;
    character.hydratation = 25;
    s.frames(1);
    EXPECT_EQ(gauges.Player, s.player);
    EXPECT_EQ(gauges.playrScrpt, &character);
    EXPECT_FLOAT_EQ(gauges.healthBar->size(), 0.5f);
    EXPECT_FLOAT_EQ(gauges.hydraBar->size(), 0.25f);
    EXPECT_FALSE(fuel.activeSelf()) << "on foot, no fuel gauge";

    auto& car = s.engine.createObject("Car").addComponent<CarControl>();
    car.fuel = 50;
    // The gauge needs the driving flag and a current car: the flag decides whether it shows, the
    // car supplies the fuel.
    character.driving = true;
    character.currCar = &car;
    // Unbounded, 150 health would give a size of 1.5.
    character.health = 150;
    s.frames(1);
    EXPECT_TRUE(fuel.activeSelf());
    EXPECT_FLOAT_EQ(gauges.healthBar->size(), 1) << "a bar is full at 100";
    EXPECT_NEAR(gauges.fuelBar->size(), 0.5f, 0.01f) << "a car with 50 fuel shows the gauge at half";
    // The current car stays set, so hiding the gauge must depend on the driving flag alone.
    character.driving = false;
    s.frames(1);
    EXPECT_FALSE(fuel.activeSelf()) << "getting out hides the fuel gauge";

    // A second car with other fuel shows that the gauge reads the current car afresh and does not
    // hold on to the first one.
    auto& other = s.engine.createObject("Other car").addComponent<CarControl>();
    other.fuel = 20;
    character.driving = true;
    character.currCar = &other;
    s.frames(1);
    EXPECT_NEAR(gauges.fuelBar->size(), 0.2f, 0.01f) << "the next car's fuel";
}

TEST(TargetPointPositionNewTest, TheMarkerKeepsToTheTargetLessTheOffset) {
    WorldScene s;
    eng::SceneObject& target = s.engine.createObject("Helicopter");
    auto& marker = s.engine.createObject("Marker").addComponent<TargetPointPositionNew>();
    marker.target = &target;
    // The offset is subtracted, so a negative y raises the marker: a target at (5, 10, 2) puts it
    // at (5, 13, 1).
    marker.offsetY = {0, -3, 1};
    for (eng::Vec3 at : {eng::Vec3(5, 10, 2), eng::Vec3(-4, 20, 7)}) {
        target.transform().setPosition(at);
        // One frame must be enough for each move, so the marker jumps to its place without easing.
        s.frames(1);
        EXPECT_EQ(marker.transform().position(), at - eng::Vec3(0, -3, 1));
    }
}

}  // namespace
