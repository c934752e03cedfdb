// Boarding a vehicle that was placed before the player: the vehicle looks
// the player up by name on its first frame, and a scene that spawns the
// player later must still let it in.
#include <gtest/gtest.h>

#include "vehicle_scene.h"

namespace vehicle_scene {
namespace {

class LateBoarding : public VehicleScene {
protected:
    // A use request with nobody to seat, then the player arriving beside
    // `at` and pressing E: the player sits under `seat`.
    void boardLate(eng::SceneObject& seatsPlayer, eng::Vec3 beside, eng::SceneObject& seat) {
        frames(3);
        seatsPlayer.send(msg::Action, 1, eng::Reach::Object, eng::Receiver::Required);
        frames(30);
        EXPECT_EQ(engine.log().countStartingWith("Fault in"), 0u);
        spawnPlayer(beside, 90);
        press(eng::Key::E);
        EXPECT_EQ(player->transform().parent(), &seat.transform());
        EXPECT_EQ(engine.log().countStartingWith("Fault in"), 0u);
    }
};

TEST_F(LateBoarding, TheBuggyTakesAPlayerThatCameAfterItsFirstFrame) {
    Buggy b = spawnBuggy({0, 0, 0});
    boardLate(b.seating->object(), b.root->transform().position() + eng::Vec3{-2.2f, 0, 0}, *b.interior);
}

TEST_F(LateBoarding, TheHelicopterTakesAPlayerThatCameAfterItsFirstFrame) {
    Helicopter h = spawnHelicopter({0, 0, 0});
    boardLate(h.boarding->object(), h.root->transform().position() + eng::Vec3{-2.5f, 0, 0}, *h.cabin);
}

}  // namespace
}  // namespace vehicle_scene
