// A small movement course: flat ground, a box with a parkour volume in front
// of it, a high wall marked for a vault from the air, a plain wall for wall
// jumps, and a 4 m ladder against a wall as high as the ladder, the volumes
// and the ladder from the game's templates. The player is the game's own
// (armed, or bare), with its parkour controller, ladder component, camera
// bob and bodies; the game's slow-motion toggle stands in the scene. The
// course records every one-shot sound as it appears, so a test can count
// them after they have ended.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/camera_bob_ladders_prone.h"
#include "player/ladder_entity.h"
#include "player/ladder_use.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"
#include "player/parkour_config_new.h"
#include "player/parkour_controller_new.h"
#include "player/player_controller.h"
#include "player/slow_motion_new.h"
#include "weapons/script_weapon.h"
#include "weapons/weapons_player.h"

namespace course {

using eng::Vec3;

// Fifty frames a second: one physics step per frame.
inline constexpr float kFrame = 0.02f;
inline constexpr int kParkourLayer = 12;

inline const eng::Name kJump{"Jump"}, kCrouch{"Crouch"}, kGoProne{"GoProne"}, kLadderTag{"Ladder"};

// Feet positions to start from, all facing +z.
// The detection ray (1 m from the capsule's middle) just reaches the box's volume.
inline constexpr Vec3 kBeforeBox{0, 0, 3.3f};
// 1.5 m before the high wall's volume: a jump carries the player to it.
inline constexpr Vec3 kBeforeHighWall{40, 0, 1.5f};
// 2 m before the plain wall.
inline constexpr Vec3 kBeforeWall{20, 0, 2.5f};
// 0.7 m before the ladder's volume.
inline constexpr Vec3 kBeforeLadder{0, 0, 10.5f};
// Open ground, nothing within 30 m ahead or behind.
inline constexpr Vec3 kOpenGround{-40, 0, -40};

// The box: 1 m high, its front at z 4.5; its volume 1.5 m high in front of it.
inline constexpr float kBoxTop = 1, kBoxFront = 4.5f, kBoxBack = 5.5f;
// The rise and advance of a climb onto the box.
inline constexpr Vec3 kOntoBox{0, 1.1f, 2.f};
// The ladder, straight on past the box: 4 m, its wall's top at 4 m, the
// wall 1 m deep from z 12.5, the volume 0.8 m deep in front of it.
inline constexpr float kLadderHeight = 4, kLadderWallFront = 12.5f;

// A one-shot sound as it was played.
struct Played {
    std::string clip;
    float volume;
};

class Course : public GameScene {
public:
    explicit Course(Vec3 feet, float yaw = 0, bool armed = true) : GameScene(kFrame) {
        box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        box("Box", {0, kBoxTop / 2, (kBoxFront + kBoxBack) / 2}, {3, kBoxTop, 1});
        // The template's volume is the box's: 1.5 m high, onto the box.
        boxVolume = &volume({0, 0.75f, 4.25f});
        box("High Wall", {40, 1.25f, 4}, {3, 2.5f, 1});
        highWallVolume = &volume({40, 2.5f, 3.25f});
        highWallVolume->getComponent<eng::BoxCollider>()->setSize({3, 5, 0.5f});
        highWallVolume->endPosition = {0, 2.6f, 1.5f};
        highWallVolume->climbOver = true;
        box("Wall", {20, 3, 5}, {4, 6, 1});
        box("Ladder Wall", {0, kLadderHeight / 2, kLadderWallFront + 0.5f}, {3, kLadderHeight, 1});
        // The template's ladder is this one: 4 m high, 0.8 m deep.
        ladder = &engine.spawn(game_content::named("player/ladder"), {0, kLadderHeight / 2, kLadderWallFront - 0.4f},
                               eng::Quat::identity());
        ladderEntity = ladder->getComponent<LadderEntity>();

        engine.createObject("HUD").addComponent<LookSensitivity>();
        slowMotion = engine.spawn(game_content::named("player/slow_motion")).getComponent<SlowMotionNew>();

        engine.store().setInt("SelectedWeapon", 2);
        const Vec3 at = feet + Vec3{0, 1.02f, 0};
        const eng::Quat facing = eng::Quat::euler(0, yaw, 0);
        player = &engine.spawn(game_content::named(armed ? "player/armed-player" : "player/player"), at, facing);
        motor = player->getComponent<PlayerController>();
        mover = player->getComponent<eng::CharacterMover>();
        inventory = player->getComponentInChildren<WeaponsPlayer>();
        holder = &part("Camera Holder");
        pitchLook = part("Main Camera").object().getComponent<MouseLookNew>();
        yawLook = player->getComponent<MouseLookNew>();
        legs = part("Legs").object().getComponent<eng::Renderer>();
        shadowLegs = part("Shadow Body").object().getComponent<eng::Renderer>();
        parkour = player->getComponent<ParkourControllerNew>();
        ladderUse = player->getComponent<LadderUse>();
        cameraPivot = &part("kickGO");
        bob = cameraPivot->object().getComponent<CameraBobLaddersProne>();

        // Settle on the ground with the weapon drawn.
        for (int i = 0; i < 150 && !ready(); ++i) frames(1);
        EXPECT_TRUE(ready());
    }
    // The game's parkour volume (a trigger on the parkour layer with a mesh to hide) at `at`.
    ParkourConfigNew& volume(Vec3 at) {
        return *engine.spawn(game_content::named("player/parkour_volume"), at, eng::Quat::identity())
                    .getComponent<ParkourConfigNew>();
    }

    eng::Transform& part(const char* name) const { return partOf(*player, name).transform(); }

    // The motor on the ground and the slot's firearm drawn and ready (or no firearm).
    bool ready() const {
        if (!motor->grounded) return false;
        if (!inventory) return true;
        const WeaponListNew& entry = heldEntry();
        return !inventory->switching && (!entry.weapon || entry.weapon->gunActive);
    }
    const WeaponListNew& heldEntry() const {
        return *inventory->weaponsInUse[static_cast<std::size_t>(inventory->currentWeapon)];
    }

    Vec3 position() const { return player->transform().position(); }
    Vec3 feet() const { return position() - Vec3{0, 1, 0}; }
    float eyeHeight() const { return holder->localPosition().y; }

    // The one-shot sounds played so far that play `clip`, in order.
    std::vector<Played> oneShots(const char* clip) {
        recordOneShots();
        std::vector<Played> out;
        for (const Played& p : played_)
            if (p.clip == clip) out.push_back(p);
        return out;
    }
    // Notes the one-shot sounds that appeared since the last look.
    void recordOneShots() {
        std::erase_if(seen_, [](const eng::Handle<eng::SoundEmitter>& h) { return !h; });
        for (eng::SoundEmitter* s : engine.findComponents<eng::SoundEmitter>()) {
            if (s->object().name() != "One shot audio" || !s->clip) continue;
            if (std::any_of(seen_.begin(), seen_.end(), [&](const auto& h) { return h.get() == s; })) continue;
            seen_.emplace_back(s);
            played_.push_back({s->clip->name, s->volume});
        }
    }

    eng::SceneObject* ladder = nullptr;
    LadderEntity* ladderEntity = nullptr;
    ParkourConfigNew* boxVolume = nullptr;
    ParkourConfigNew* highWallVolume = nullptr;
    SlowMotionNew* slowMotion = nullptr;
    eng::SceneObject* player = nullptr;
    PlayerController* motor = nullptr;
    eng::CharacterMover* mover = nullptr;
    WeaponsPlayer* inventory = nullptr;
    eng::Transform* holder = nullptr;
    eng::Transform* cameraPivot = nullptr;
    MouseLookNew* pitchLook = nullptr;
    MouseLookNew* yawLook = nullptr;
    eng::Renderer* legs = nullptr;
    eng::Renderer* shadowLegs = nullptr;
    ParkourControllerNew* parkour = nullptr;
    LadderUse* ladderUse = nullptr;
    CameraBobLaddersProne* bob = nullptr;

protected:
    // Each frame here also records the one-shot sounds it started.
    void afterFrame() override { recordOneShots(); }

private:
    std::vector<eng::Handle<eng::SoundEmitter>> seen_;
    std::vector<Played> played_;
};

}  // namespace course
