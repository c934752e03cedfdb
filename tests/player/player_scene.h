// A small scene for the player on foot: flat ground, a low ceiling, a 50°
// ramp and two platforms to walk off (12 m and 6 m), the HUD's look
// sensitivity, and the player template spawned where a test wants it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/mouse_look_new.h"
#include "player/player_controller.h"

namespace player_scene {

// Fifty frames a second: one physics step per frame.
inline constexpr float kFrame = 0.02f;

inline const eng::Name kMouseX{"Mouse X"}, kMouseY{"Mouse Y"};
inline const eng::Name kJump{"Jump"}, kSprint{"Sprint"}, kAim{"Fire2"}, kCrouch{"Crouch"}, kGoProne{"GoProne"};

// Feet positions of the places a test starts from.
inline constexpr eng::Vec3 kOpenGround{0, 0, 0};
// 1 m before the edge of the low ceiling, facing +z into it.
inline constexpr eng::Vec3 kBeforeCeiling{0, 0, 16.5f};
inline constexpr eng::Vec3 kUnderCeiling{0, 0, 20};
// 2 m before the +z edge of each platform.
inline constexpr eng::Vec3 kOnHighPlatform{40, 12, 3};
inline constexpr eng::Vec3 kOnLowPlatform{70, 6, 3};

// The headroom the motor measures under the ceiling: a sphere of the mover's
// radius (0.5) cast up from the feet meets the ceiling's underside, 1.7 m up,
// after 1.2 m.
inline constexpr float kCeilingHeadroom = 1.2f;

class PlayerScene : public testing::Test, public GameScene {
protected:
    PlayerScene() : GameScene(kFrame) {
        box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        box("Ceiling", {0, 1.7f + 0.25f, 20}, {4, 0.5f, 4});
        box("High Platform", {40, 6, 0}, {10, 12, 10});
        box("Low Platform", {70, 3, 0}, {10, 6, 10});
        ramp = &box("Ramp", {-60, 0, 0}, {40, 1, 10});
        ramp->transform().setRotation(eng::Quat::euler(0, 0, 50));
        eng::SceneObject& hud = engine.createObject("HUD");
        sensitivity = &hud.addComponent<LookSensitivity>();
    }

    // The player standing with its feet at `feet` (a hair above, to settle),
    // facing `yaw` degrees, after `settle` frames with no input.
    void spawnPlayer(eng::Vec3 feet, int settle = 10, float yaw = 0) {
        player = &engine.spawn(game_content::named("player/player"), feet + eng::Vec3{0, 1.02f, 0},
                               eng::Quat::euler(0, yaw, 0));
        motor = player->getComponent<PlayerController>();
        mover = player->getComponent<eng::CharacterMover>();
        voice = player->getComponent<eng::SoundEmitter>();
        holder = &transformOf("Camera Holder");
        mainCamera = &transformOf("Main Camera").object();
        yawLook = player->getComponent<MouseLookNew>();
        pitchLook = mainCamera->getComponent<MouseLookNew>();
        frames(settle);
    }
    // A feet point on the ramp's slope, `along` metres up it from its middle.
    eng::Vec3 onRamp(float along) const { return ramp->transform().toWorldPoint({along, 0.5f, 0}); }

    eng::Transform& transformOf(const char* part) const { return partOf(*player, part).transform(); }

    // Runs until the motor reports ground under it: the frame count, or -1 after `limit`.
    int framesUntilGrounded(int limit = 400) {
        return framesUntil([this] { return motor->grounded; }, limit);
    }

    float eyeHeight() const { return holder->localPosition().y; }
    eng::Vec3 velocity() const { return mover->velocity(); }
    float groundSpeed() const { return eng::Vec3{velocity().x, 0, velocity().z}.length(); }

    // The landing notes the player health got, oldest first, read off the
    // sounds they play on the player: 2 the body sound, else the footstep.
    std::vector<int> landingNotes() const {
        std::vector<int> notes;
        for (const eng::PlayedSound& s : voice->history()) {
            if (s.clip->name == "BodyHitGround") notes.push_back(2);
            else if (s.clip->name == "FootstepLand") notes.push_back(1);
        }
        return notes;
    }

    eng::SceneObject* ramp = nullptr;
    LookSensitivity* sensitivity = nullptr;
    eng::SceneObject* player = nullptr;
    PlayerController* motor = nullptr;
    eng::CharacterMover* mover = nullptr;
    eng::SoundEmitter* voice = nullptr;
    eng::Transform* holder = nullptr;
    eng::SceneObject* mainCamera = nullptr;
    MouseLookNew* yawLook = nullptr;
    MouseLookNew* pitchLook = nullptr;
};

}  // namespace player_scene
