// A small player for the health and feedback tests: the health on an object
// tagged "Player" with its own voice, the camera pivot with the weapon pivot
// under it, the shake target, the emitter of the lingering hurt sound, the
// footsteps on their own emitter, and a dead body that only carries its name.
#pragma once

#include <string>
#include <vector>

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_scene.h"
#include "player/foot_steps_controller.h"
#include "player/health_controller_player.h"

namespace player_test {

inline const eng::SoundClipRef kHit0 = eng::makeSound("hit0", 0.5f);
inline const eng::SoundClipRef kHit1 = eng::makeSound("hit1", 0.5f);
inline const eng::SoundClipRef kDie = eng::makeSound("die", 1.5f);
inline const eng::SoundClipRef kLegs = eng::makeSound("legs", 0.3f);
inline const eng::SoundClipRef kBody = eng::makeSound("body", 0.4f);
inline const eng::SoundClipRef kFall = eng::makeSound("fall", 0.6f);
inline const eng::SoundClipRef kDeadFall = eng::makeSound("deadFall", 0.8f);
inline const eng::SoundClipRef kLand = eng::makeSound("land", 0.2f);

// Its frames are as long as each test says.
struct PlayerRig : GameScene {
    eng::SceneObject& player = engine.createObject("PlayerController");
    eng::SoundEmitter& voice = player.addComponent<eng::SoundEmitter>();
    eng::SceneObject& cameraPivot = engine.createObject("MouseControl", &player.transform());
    eng::SceneObject& weaponPivot = engine.createObject("WeaponKick", &cameraPivot.transform());
    eng::SceneObject& shakeTarget = engine.createObject("MainCamera", &cameraPivot.transform());
    eng::SceneObject& hurtObject = engine.createObject("HurtSounds", &player.transform());
    eng::SoundEmitter& hurt = hurtObject.addComponent<eng::SoundEmitter>();
    eng::SceneObject& stepsObject = engine.createObject("Footsteps", &player.transform());
    eng::SoundEmitter& stepsVoice = stepsObject.addComponent<eng::SoundEmitter>();
    FootStepsController& steps = stepsObject.addComponent<FootStepsController>();
    HealthControllerPlayer& health = player.addComponent<HealthControllerPlayer>();

    PlayerRig() : GameScene(1.f / 64) {
        player.setTag(tag::Player);
        player.transform().setPosition({3, 0, -2});
        steps.landSound = kLand;
        health.hitPoints = 200;
        health.deadReplacement = marker("DeadBody");
        health.playsoundsGO = &hurtObject;
        health.dieSound = kDie;
        health.legsHitGround = kLegs;
        health.bodyHitGround = kBody;
        health.fallDamage = kFall;
        health.deadFallDamage = kDeadFall;
        health.hitSound = {kHit0, kHit1};
        health.kickGO = &cameraPivot;
        health.kickGO2 = &weaponPivot;
        health.kickGO3 = &shakeTarget;
        health.footStepScript = &steps;
    }

    // A hit the way attackers deliver it: "ApplyDamage" upward from a collider under the player.
    void hit(const eng::Payload& amount) { stepsObject.send(msg::ApplyDamage, amount, eng::Reach::Upward); }
};

}  // namespace player_test
