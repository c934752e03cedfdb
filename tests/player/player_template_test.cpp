// The player template's contract with the rest of the game: the tags and
// names others find it by, and the references its parts are wired with.
#include <gtest/gtest.h>

#include "player/animations_camera.h"
#include "player/foot_steps_controller.h"
#include "player/health_controller_player.h"
#include "player_scene.h"

namespace player_scene {
namespace {

using PlayerTemplateTest = PlayerScene;

// Parts are compared by address with the objects looked up in the scene, so a reference to another
// object of the right type still fails.
TEST_F(PlayerTemplateTest, IsFoundByItsTagsAndNamesAndWiredToItsParts) {
    spawnPlayer(kOpenGround, 1);
    EXPECT_EQ(engine.findWithTag("Player"), player);
    EXPECT_EQ(engine.findObject("PlayerController"), player);
    EXPECT_EQ(engine.findWithTag("MainCamera"), mainCamera);
    EXPECT_EQ(motor->cameraGO.get(), &holder->object());
    EXPECT_EQ(engine.findWithTag("MouseControl"), &holder->object());

    auto* health = player->getComponent<HealthControllerPlayer>();
    // Stops the test when the component is missing, since the checks below read through this
    // pointer.
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(motor->controllerHealth.get(), health);
    EXPECT_EQ(motor->controller.get(), mover);
    EXPECT_EQ(motor->walkRunAnim.get(), &transformOf("Walk Run Arms").object());
    EXPECT_EQ(motor->cameraGOw.get(), &transformOf("Weapon Camera").object());
    EXPECT_NE(motor->cameraAnimations.get(), nullptr);
    EXPECT_EQ(health->kickGO.get(), &transformOf("kickGO").object());
    EXPECT_EQ(health->kickGO2.get(), &transformOf("kickGO2").object());
    // The third kick target is the main camera itself, whereas the first two are objects looked up
    // by name.
    EXPECT_EQ(health->kickGO3.get(), mainCamera);
    EXPECT_EQ(health->footStepScript.get(), player->getComponent<FootStepsController>());
    EXPECT_EQ(health->playsoundsGO.get(), &transformOf("Hurt Sounds").object());
    EXPECT_EQ(health->hitPoints, 200);

    EXPECT_EQ(yawLook->axes, MouseLookNew::RotationAxes::MouseX);
    EXPECT_EQ(pitchLook->axes, MouseLookNew::RotationAxes::MouseY);
    EXPECT_EQ(pitchLook->HUD.get(), sensitivity);
    auto* weaponView = transformOf("Weapon Camera").object().getComponent<eng::Camera>();
    // The size is asserted before element 0 is read; exactly one second camera is expected.
    ASSERT_EQ(pitchLook->SecondCamera.size(), 1u);
    EXPECT_EQ(pitchLook->SecondCamera[0].get(), weaponView);
    // Only the order of the two depths is fixed, so both may change as long as the weapon view's
    // stays greater.
    EXPECT_GT(weaponView->depth, mainCamera->getComponent<eng::Camera>()->depth);
}

// Both copies come from one template value, so a reference kept from the first copy and reused by
// the second fails on motorB.
TEST_F(PlayerTemplateTest, EachCopyPointsIntoItself) {
    const eng::Template t = game_content::named("player/player");
    eng::SceneObject& a = engine.spawn(t, {0, 1, 0}, {});
    eng::SceneObject& b = engine.spawn(t, {5, 1, 0}, {});
    auto* motorA = a.getComponent<PlayerController>();
    auto* motorB = b.getComponent<PlayerController>();
    EXPECT_EQ(motorA->controller.get(), a.getComponent<eng::CharacterMover>());
    EXPECT_EQ(motorB->controller.get(), b.getComponent<eng::CharacterMover>());
    // Both copies hold the same parts, so the check is on ancestry: this one must lie under b's
    // own root.
    EXPECT_TRUE(motorB->walkRunAnim->transform().isChildOf(b.transform()));
    EXPECT_TRUE(b.getComponent<HealthControllerPlayer>()->kickGO->transform().isChildOf(b.transform()));
}

}  // namespace
}  // namespace player_scene
