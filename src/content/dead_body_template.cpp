/*
 * Builds the falling body and, beneath it, a chain of four nested objects ending in a camera. The
 * chain repeats the player's part names and nesting, which lets a pose be copied from one to the
 * other part by part.
 */
#include "content/dead_body_template.h"

#include "content/player_template.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "flow/reload_current_level_new.h"

namespace content {

eng::Template makeDeadBodyTemplate() {
    return eng::Template("Player Dead Body", [](eng::Engine& e) -> eng::SceneObject& {
        using namespace player_parts;
        eng::SceneObject& root = e.createObject("Player Dead Body");
        auto& capsule = root.addComponent<eng::CapsuleCollider>();
        capsule.setHeight(2);
        capsule.setRadius(0.5f);
        auto& body = root.addComponent<eng::RigidBody>();
        body.setMass(80);
        // Hides the display, fades out and reports the death to the level flow.
        root.addComponent<ReloadCurrentLevelNew>();

        // No local positions are set, so until a pose is copied in, the whole chain sits at the
        // body's origin. Renaming or reordering a link here alone would break the match with the
        // player.
        eng::SceneObject& holder = e.createObject(kCameraHolder, &root.transform());
        eng::SceneObject& animations = e.createObject(kCameraAnimations, &holder.transform());
        eng::SceneObject& kick = e.createObject(kCameraKick, &animations.transform());
        eng::SceneObject& view = e.createObject(kMainCamera, &kick.transform());
        view.setTag(eng::Name("MainCamera"));
        auto& camera = view.addComponent<eng::Camera>();
        camera.nearClip = 0.3f;
        camera.farClip = 150;
        return root;
    });
}

}  // namespace content
