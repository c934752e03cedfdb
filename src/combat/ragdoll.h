// The ragdoll swap: a dead body takes the place of whatever died.
//
// The body template is spawned at the owner's pose; the owner's pose is
// copied onto it part by part (children matched by name) with the owner's
// velocity, and the owner is deactivated. Enemies (RagdollInstantiatorNew)
// and the player's death use the same two functions.
#pragma once

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
class Transform;
}  // namespace eng

// Spawns `deadReplacement` at the owner's position and rotation, copies the
// pose with the owner's velocity (its rigid body's, else its character
// mover's, else none) and deactivates the owner. Returns the dead body, or
// null without a template (then nothing happens).
eng::SceneObject* swapToRagdoll(eng::SceneObject& owner, const eng::Template& deadReplacement);

// `dst` takes `src`'s world position and rotation; a rigid body on `dst`
// gets `velocity` and gravity. Recurses into every direct child of `dst`
// that has a direct child of the same name in `src`; the others stay where
// the template put them.
void copyPoseRecurse(const eng::Transform& src, eng::Transform& dst, eng::Vec3 velocity);

// Swaps the owner for `deadReplacement` when its death logic calls Die.
class RagdollInstantiatorNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Template deadReplacement;

    void Die();
    static void CopyTransformsRecurse(const eng::Transform& src, eng::Transform& dst, eng::Vec3 velocity) {
        copyPoseRecurse(src, dst, velocity);
    }
};
