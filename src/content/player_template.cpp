/*
 * Makes the template from which first-person players are created. makePlayerTemplate builds the
 * sounds and clips once and returns a template whose callback sets up a fresh object tree on each
 * run. The callback works in two stages: it first creates the objects and components from the root
 * down to the arms, then links motor, health, footsteps and the two looks to each other. The links
 * come last because they point across the tree, for instance from the health on the root to the
 * kick pivots deep under the camera.
 */
#include "content/player_template.h"

#include "content/child_object.h"
#include "game/damage.h"
#include "player/health_controller_player.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "player/animations_camera.h"
#include "player/foot_steps_controller.h"
#include "player/mouse_look_new.h"
#include "player/player_controller.h"

namespace content {

namespace {

using namespace player_parts;

const eng::Name kMouseControlTag{"MouseControl"}, kMainCameraTag{"MainCamera"};

// One set serves all players made from a template; the callback sees it as const, so no player's
// setup can alter another's.
struct PlayerAssets {
    eng::SoundClipRef legsHitGround = eng::makeSound("LegsHitGround", 0.4f);
    eng::SoundClipRef bodyHitGround = eng::makeSound("BodyHitGround", 0.6f);
    eng::SoundClipRef fallDamage = eng::makeSound("FallDamage", 0.8f);
    eng::SoundClipRef deadFallDamage = eng::makeSound("DeadFallDamage", 1.2f);
    eng::SoundClipRef dieSound = eng::makeSound("PlayerDie", 1.5f);
    std::vector<eng::SoundClipRef> hitSound{eng::makeSound("PlayerHit1", 0.5f), eng::makeSound("PlayerHit2", 0.5f),
                                            eng::makeSound("PlayerHit3", 0.6f)};
    eng::SoundClipRef landStep = eng::makeSound("FootstepLand", 0.3f);
    eng::SoundClipRef jumpUp = eng::makeSound("JumpUp", 0.4f);
    eng::SoundClipRef jumpBack = eng::makeSound("JumpBack", 0.4f);
    eng::AnimationClipRef walk = eng::makeAnimation("WalkAnimation", 1, eng::Wrap::Loop);
    eng::AnimationClipRef idle = eng::makeAnimation("IdleAnimation", 2, eng::Wrap::Loop);
    eng::AnimationClipRef cameraRun = eng::makeAnimation("CameraRun", 0.6f, eng::Wrap::Loop);
    eng::AnimationClipRef cameraIdle = eng::makeAnimation("CameraIdle", 3, eng::Wrap::Loop);
};

eng::Camera& addCamera(eng::SceneObject& o, float nearClip, float farClip, float depth) {
    auto& camera = o.addComponent<eng::Camera>();
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.depth = depth;
    return camera;
}

}  // namespace

eng::Template makePlayerTemplate(const PlayerSettings& settings) {
    // The callback's copy of this pointer keeps the assets alive for as long as the template can
    // still be run.
    auto assets = std::make_shared<const PlayerAssets>();
    // Settings are captured by value, so changing the caller's struct afterwards has no effect on
    // this template.
    return eng::Template(std::string(objname::PlayerController), [settings, assets](eng::Engine& e) -> eng::SceneObject& {
        const PlayerAssets& a = *assets;
        eng::SceneObject& root = e.createObject(std::string(objname::PlayerController));
        root.setTag(tag::Player);

        auto& mover = root.addComponent<eng::CharacterMover>();
        // Height 2 around a centre of 0 spans -1 to 1, so a root at y = 1 stands on a floor at y =
        // 0. Changing either number shifts where the feet are.
        mover.setHeight(2);
        mover.setCenter({0, 0, 0});
        root.addComponent<eng::SoundEmitter>();

        eng::SceneObject& hurt = child(e, kHurtSounds, root);
        hurt.addComponent<eng::SoundEmitter>();

        // These references are used again in the linking stage, after many more components have
        // been added, so components must keep their addresses.
        auto& motor = root.addComponent<PlayerController>();
        auto& health = root.addComponent<HealthControllerPlayer>();
        auto& steps = root.addComponent<FootStepsController>();
        auto& yaw = root.addComponent<MouseLookNew>();

        // Reads the standing eye height from the motor, which therefore has to exist before the
        // holder.
        eng::SceneObject& holder = child(e, kCameraHolder, root, {0, motor.normalHeight, 0});
        holder.setTag(kMouseControlTag);
        eng::SceneObject& cameraAnimations = child(e, kCameraAnimations, holder);
        auto& cameraClips = cameraAnimations.addComponent<eng::ClipPlayer>();
        cameraClips.addClip(a.cameraRun);
        cameraClips.addClip(a.cameraIdle);
        auto& cameraDriver = cameraAnimations.addComponent<AnimationsCamera>();
        // The pivot sits below the animated object, so a kick adds to the running clip instead of
        // competing with it for one transform. Both cameras hang under it and move together.
        eng::SceneObject& cameraKick = child(e, kCameraKick, cameraAnimations);

        eng::SceneObject& mainCamera = child(e, kMainCamera, cameraKick);
        mainCamera.setTag(kMainCameraTag);
        // The near plane is 0.3 here against 0.01 for the weapon camera, which can thus draw arms
        // and weapon close to the eye without cutting them off. Its far plane of 10 suffices for
        // them.
        auto& view = addCamera(mainCamera, 0.3f, 150, 0);
        auto& pitch = mainCamera.addComponent<MouseLookNew>();

        eng::SceneObject& weaponCamera = child(e, kWeaponCamera, cameraKick);
        auto& weaponView = addCamera(weaponCamera, 0.01f, 10, 1);
        // A second pivot under the weapon camera: moving it shifts the arms without moving either
        // camera.
        eng::SceneObject& weaponKick = child(e, kWeaponKick, weaponCamera);
        eng::SceneObject& arms = child(e, kArms, weaponKick);
        auto& armClips = arms.addComponent<eng::ClipPlayer>();
        armClips.addClip(a.walk);
        armClips.addClip(a.idle);

        motor.controller = &mover;
        motor.cameraGOw = &weaponCamera;
        motor.cameraAnimations = &cameraDriver;
        motor.controllerHealth = &health;
        motor.walkRunAnim = &arms;
        motor.jumpUpSound = a.jumpUp;
        motor.jumpBackSound = a.jumpBack;

        // The maximum is fixed while the starting value comes from the settings: hitPoints = 50
        // starts the player at 50 of 200.
        health.maximumHitPoints = 200;
        health.hitPoints = settings.hitPoints;
        health.deadReplacement = settings.deadReplacement;
        health.playsoundsGO = &hurt;
        health.dieSound = a.dieSound;
        health.legsHitGround = a.legsHitGround;
        health.bodyHitGround = a.bodyHitGround;
        health.fallDamage = a.fallDamage;
        health.deadFallDamage = a.deadFallDamage;
        health.hitSound = a.hitSound;
        // Three separate targets: the pivot of both cameras, the pivot of the arms, and the main
        // camera itself.
        health.kickGO = &cameraKick;
        health.kickGO2 = &weaponKick;
        health.kickGO3 = &mainCamera;
        health.footStepScript = &steps;

        steps.landSound = a.landStep;

        // One class does both looks, told apart by `axes`: yaw sits on the root and turns the
        // whole body, pitch sits on the main camera and leaves the body upright.
        yaw.axes = MouseLookNew::RotationAxes::MouseX;
        yaw.FirstCamera = &view;
        yaw.controllerScript = &motor;
        pitch.axes = MouseLookNew::RotationAxes::MouseY;
        pitch.FirstCamera = &view;
        // The weapon camera is a sibling of the main camera and does not inherit its pitch, so the
        // pitch look is given it explicitly.
        pitch.SecondCamera = {&weaponView};
        pitch.controllerScript = &motor;
        return root;
    });
}

}  // namespace content
