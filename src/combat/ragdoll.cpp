/*
 * Replaces a character with a ragdoll in the same pose and motion. swapToRagdoll spawns the
 * template and hands both hierarchies to copyPoseRecurse, which walks them together, matching
 * children by name.
 */
#include "combat/ragdoll.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

namespace {

// A rigid body takes precedence over a character mover; with neither, the ragdoll starts at rest.
eng::Vec3 velocityOf(const eng::SceneObject& o) {
    if (const auto* body = o.getComponent<eng::RigidBody>()) return body->velocity();
    if (const auto* mover = o.getComponent<eng::CharacterMover>()) return mover->velocity();
    return {};
}

const eng::Transform* childNamed(const eng::Transform& parent, const std::string& name) {
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i).object().name() == name) return &parent.child(i);
    return nullptr;
}

}  // namespace

eng::SceneObject* swapToRagdoll(eng::SceneObject& owner, const eng::Template& deadReplacement) {
    if (!deadReplacement) return nullptr;
    eng::Transform& pose = owner.transform();
    eng::SceneObject& body = owner.engine().spawn(deadReplacement, pose.position(), pose.rotation());
    copyPoseRecurse(pose, body.transform(), velocityOf(owner));
    // Switched off only after its pose and velocity have been read. With an empty template the
    // owner stays active.
    owner.setActive(false);
    return &body;
}

void copyPoseRecurse(const eng::Transform& src, eng::Transform& dst, eng::Vec3 velocity) {
    if (auto* body = dst.object().getComponent<eng::RigidBody>()) {
        body->setVelocity(velocity);
        body->setUseGravity(true);
    }
    // The parent is placed before its children, since moving it later would carry them along. A
    // child without a namesake is skipped with its whole branch.
    dst.setPositionAndRotation(src.position(), src.rotation());
    for (std::size_t i = 0; i < dst.childCount(); ++i)
        if (const eng::Transform* namesake = childNamed(src, dst.child(i).object().name()))
            copyPoseRecurse(*namesake, dst.child(i), velocity);
}

void RagdollInstantiatorNew::Die() { swapToRagdoll(object(), deadReplacement); }

void RagdollInstantiatorNew::fields(eng::FieldTable& t) {
    t.field<&RagdollInstantiatorNew::deadReplacement>("deadReplacement");
}
