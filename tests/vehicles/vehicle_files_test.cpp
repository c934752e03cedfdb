// The vehicles as the game's files give them: boarded through the player's
// use ray, moved, and left again; and where the campaign places them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/store.h"
#include "vehicle_scene.h"

namespace vehicle_scene {
namespace {

class VehicleFilesTest : public VehicleScene {};

TEST_F(VehicleFilesTest, ARiderGetsOutBesideTheVehicleWhereItNowIs) {
    struct Case {
        const char* name;
        const char* body;
        const char* getOut;
        float halfWidth;
        std::function<void(eng::RigidBody&)> move;
    } cases[] = {
        {"vehicles/buggy", "Buggy Body", "Buggy Body/Buggy Get Out", 1,
         [this](eng::RigidBody&) {
             // Forward for two seconds, then pulled back until it stands.
             axes(0, 1);
             seconds(2);
             axes(0, -1);
             seconds(1);
             axes(0, 0);
             seconds(1);
         }},
        {"vehicles/helicopter", "Body", "Body/Get Out", 1.5f,
         [this](eng::RigidBody& body) {
             // Carried 20 m forward and set down there.
             body.setUseGravity(false);
             body.setVelocity({0, 0, 10});
             seconds(2);
             body.setVelocity({});
             body.setUseGravity(true);
             seconds(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::SceneObject& vehicle = engine.spawn(game_content::named(c.name), {0, 0, 0}, eng::Quat{});
        eng::SceneObject& body = vehicle.transform().find(c.body)->object();
        eng::Transform& getOut = *vehicle.transform().find(c.getOut);
        const eng::Vec3 parked = getOut.position();
        // Beside the body's left side, facing it.
        spawnPlayer({-c.halfWidth - 1, 0, 0}, 90);
        press(eng::Key::E);
        seconds(0.5f);
        auto* controls = body.getComponent<VehicleControls>();
        ASSERT_NE(controls, nullptr);
        ASSERT_TRUE(controls->controlsEnabled);
        ASSERT_FALSE(player->activeSelf());

        c.move(*body.getComponent<eng::RigidBody>());
        EXPECT_GT(body.transform().position().z, 5);
        press(eng::Key::E);
        ASSERT_GT(framesUntil([&] { return player->activeSelf(); }, 100), 0);
        EXPECT_FALSE(controls->controlsEnabled);
        // Where the get-out point is now (the vehicle may still drift a little).
        EXPECT_LT(eng::distance(player->transform().position(), getOut.position()), 0.5f);
        EXPECT_GT(eng::distance(player->transform().position(), parked), 5);
        EXPECT_LT(eng::distance(player->transform().position(), body.transform().position()), 5);
        engine.destroy(vehicle);
        engine.destroy(*player);
        frames(1);
    }
}

// The campaign part of the game scene: each level's buggy parked ahead of its
// drop, facing the town, which the player boards with the use key; the
// helicopter hidden until the town is taken.
TEST(CampaignVehicles, EachLevelParksABuggyThePlayerCanBoardAndHidesTheHelicopter) {
    for (int n : {0, 4, 8}) {
        SCOPED_TRACE(n);
        GameScene s(kFrame);
        s.engine.store().setInt("SelectedLevel", n);
        game_content::content().buildScene(s.engine, "Game");
        // Level n's place lies on a 3 by 3 grid a kilometre apart; its car two steps from its landing zone.
        const float x = 1000.f * static_cast<float>(n % 3 - 1), z = 1000.f * static_cast<float>(n / 3 + 1);
        const std::string carPath = "Campaign Targets/Level " + std::to_string(n) + "/Car";
        eng::SceneObject& car = game_content::at(s.engine, carPath);
        EXPECT_LT(eng::distance(car.transform().position(), {x + 4, 0, z - 58}), 1e-4f);
        EXPECT_NEAR(car.transform().eulerAngles().y, 0, 1e-3f);
        auto* damage = game_content::componentAt<BuggyDamageNew>(s.engine, carPath + "/Buggy Body");
        ASSERT_NE(damage, nullptr);
        EXPECT_TRUE(damage->explosion && damage->explosion2);
        eng::SceneObject& heli = game_content::at(s.engine, "Campaign Targets/Helicopters");
        EXPECT_FALSE(heli.activeSelf());
        EXPECT_EQ(LevelManager::m_instance->m_HeliObj.get(), &heli);

        // Once the level has placed the player, it stands behind the car, facing it.
        s.frames(20);
        eng::SceneObject& player = game_content::at(s.engine, "PlayerController");
        player.transform().setPosition({x + 4, 1.02f, z - 61.7f});
        s.frames(5);
        s.press(eng::Key::E);
        s.frames(25);
        EXPECT_FALSE(player.activeSelf());
        EXPECT_TRUE(LevelManager::m_instance->m_levels[static_cast<std::size_t>(n)].GetinCar);
        EXPECT_TRUE(game_content::componentAt<CarController>(s.engine, carPath + "/Buggy Body")->controlsEnabled);
        EXPECT_EQ(s.engine.log().countStartingWith("Fault in"), 0u);
    }
}

}  // namespace
}  // namespace vehicle_scene
