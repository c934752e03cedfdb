// The first-person player as a level designer builds it:
//
//   PlayerController        tag "Player": character mover, own sound emitter,
//   │                       motor, health, footsteps, yaw look
//   ├─ Hurt Sounds          the emitter of the lingering hurt sound
//   └─ Camera Holder        tag "MouseControl": the eye height the motor glides
//      └─ Camera Animations the camera's run and idle clips
//         └─ kickGO         camera kick pivot
//            ├─ Main Camera tag "MainCamera": pitch look, the shake target
//            └─ Weapon Camera  copies the main camera's view
//               └─ kickGO2  weapon kick pivot
//                  └─ Walk Run Arms  the "WalkAnimation" / "IdleAnimation" clips
//
// The root's origin is the middle of the standing capsule (1 m above the
// feet). The shake jitters the main camera, whose view the pitch look sets
// afresh every frame, so a shake never leaves the view askew. The names are
// the contract with the dead body, whose parts take the pose of the
// player's parts of the same name.
#pragma once

#include "content/dead_body_template.h"
#include "engine/template.h"

namespace content {

namespace player_parts {
inline constexpr const char* kHurtSounds = "Hurt Sounds";
inline constexpr const char* kCameraHolder = "Camera Holder";
inline constexpr const char* kCameraAnimations = "Camera Animations";
inline constexpr const char* kCameraKick = "kickGO";
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kWeaponCamera = "Weapon Camera";
inline constexpr const char* kWeaponKick = "kickGO2";
inline constexpr const char* kArms = "Walk Run Arms";
}  // namespace player_parts

struct PlayerSettings {
    float hitPoints = 200;
    // The dead body the player turns into; without one the player never dies.
    eng::Template deadReplacement = makeDeadBodyTemplate();
};

eng::Template makePlayerTemplate(const PlayerSettings& settings = {});

}  // namespace content
