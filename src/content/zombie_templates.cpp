/*
 * Assembles a zombie in code as a tagged root with its agent, animation controller and behaviour
 * components, then the child objects for collision, hit detection, strikes and blood. The
 * monster_parts helpers each build one kind of child or transition and know nothing of the zombie,
 * so another monster can reuse them. makeZombieTemplate ties them together inside a closure: the
 * root's components come first, because the hit boxes and claws are given references to them.
 * Settings supply the numbers, and the caller's hook runs last on the complete object.
 */
#include "content/zombie_templates.h"

#include "game/damage.h"
#include "enemies/mon_attack.h"
#include "enemies/zombie.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"

namespace content {

using Test = eng::AnimationStateController::Test;

namespace monster_parts {

// The box stays solid and on the default layer, unlike an attack volume, so rays can strike it.
eng::SceneObject& hitBoxObject(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::Vec3 at,
                               eng::Vec3 size) {
    eng::SceneObject& o = e.createObject(name, &parent.transform());
    o.setTag(tag::HitBox);
    o.transform().setLocalPosition(at);
    o.addComponent<eng::BoxCollider>().setSize(size);
    o.addComponent<eng::Renderer>();
    return o;
}

// `attack` must already exist, since the check keeps a pointer to it.
AttackCheck& attackVolume(eng::Engine& e, eng::SceneObject& parent, const char* name, eng::Vec3 at, eng::Vec3 size,
                          MonAttack& attack, std::int32_t damage) {
    eng::SceneObject& o = e.createObject(name, &parent.transform());
    // Bullets pass through to the hit boxes behind.
    o.setLayer(eng::kIgnoreRaysLayer);
    o.transform().setLocalPosition(at);
    auto& box = o.addComponent<eng::BoxCollider>();
    box.setSize(size);
    // As a trigger it reports overlap without pushing the player away.
    box.setTrigger(true);
    auto& check = o.addComponent<AttackCheck>();
    check.monAttack = &attack;
    check.Damage = damage;
    return check;
}

eng::ParticleEmitter& bloodEffect(eng::Engine& e, eng::SceneObject& parent, eng::Vec3 at) {
    eng::SceneObject& o = e.createObject(zombie_parts::kBlood, &parent.transform());
    o.transform().setLocalPosition(at);
    auto& blood = o.addComponent<eng::ParticleEmitter>();
    // 0.3 s at 60 particles a second gives about 18 per burst.
    blood.duration = 0.3f;
    blood.loop = false;
    blood.emissionRate = 60;
    blood.playOnCreate = false;
    return blood;
}

void link(eng::AnimationStateController& c, std::initializer_list<eng::Name> from, eng::Name to,
          std::vector<eng::AnimationStateController::Condition> conditions, float exitTime) {
    if (from.size() == 0) {
        c.addTransition({{}, to, std::move(conditions), exitTime});
        return;
    }
    // Each transition gets its own copy of the conditions; moving them here would leave every
    // source after the first without any.
    for (eng::Name f : from) c.addTransition({f, to, conditions, exitTime});
}

}  // namespace monster_parts

namespace {

using namespace zombie_parts;
using monster_parts::link;

// States and parameters are separate sets of names that partly share spelling: "Attack" and
// "Death" occur in both, while the state "Run" and the parameter "run" differ in case.
const eng::Name kWalk{"Walk"}, kRunState{"Run"}, kAttackState{"Attack"}, kHitState{"Hit"}, kDeathState{"Death"};
const eng::Name kAttack{"Attack"}, kRun{"run"}, kHit{"hit"}, kDeath{"Death"};
const eng::Name kToHitPlayerCheck{"ToHitPlayerCheck"};

// Death wins over everything; a hit interrupts walking, running and striking;
// "Attack" decides between striking and moving, "run" between the two gaits.
void buildAnimation(eng::AnimationStateController& c, float swing) {
    c.addState(kWalk, 1.f, true);
    c.addState(kRunState, 0.7f, true);
    // The event sits at half the swing: 0.6 s into a swing of 1.2 s.
    c.addState(kAttackState, swing, true).events.push_back({0.5f, kToHitPlayerCheck});
    c.addState(kHitState, 0.4f);
    c.addState(kDeathState, 2.f);
    link(c, {}, kDeathState, {{kDeath, Test::Trigger}});
    link(c, {kWalk, kRunState, kAttackState}, kHitState, {{kHit, Test::Trigger}});
    link(c, {kWalk, kRunState}, kAttackState, {{kAttack, Test::IsTrue}});
    link(c, {kWalk}, kRunState, {{kRun, Test::IsTrue}});
    // This precedes the plain return to Walk, whose single condition also holds while "run" is
    // set.
    link(c, {kAttackState}, kRunState, {{kAttack, Test::IsFalse}, {kRun, Test::IsTrue}});
    link(c, {kAttackState}, kWalk, {{kAttack, Test::IsFalse}});
    link(c, {kHitState}, kAttackState, {{kAttack, Test::IsTrue}}, 1.f);
    link(c, {kHitState}, kRunState, {{kRun, Test::IsTrue}}, 1.f);
    // Without conditions this fits every finished hit, so it stays behind the other two exits from
    // Hit.
    link(c, {kHitState}, kWalk, {}, 1.f);
}

void hitBox(eng::Engine& e, eng::SceneObject& root, zombie& owner, const char* name, eng::Vec3 at, eng::Vec3 size,
            float multiple) {
    auto& box = monster_parts::hitBoxObject(e, root, name, at, size).addComponent<zhitbox>();
    box.zombie = &owner;
    box.multiple = multiple;
}

}  // namespace

ZombieSettings walkerZombie() { return {}; }

// Stopping distance and claw damage keep their defaults. With both claws landing, 10 damage per
// 0.9 s swing is about 11 a second, against about 8 for the walker.
ZombieSettings runnerZombie() {
    ZombieSettings s;
    s.name = "Runner Zombie";
    s.health = 70;
    s.speed = 2.4f;
    s.acceleration = 12;
    s.swing = 0.9f;
    return s;
}

eng::Template makeZombieTemplate(const ZombieSettings& s, const Extra& extra) {
    // Settings and hook are captured by value, so the template doesn't depend on the caller's
    // objects staying alive.
    return eng::Template(s.name, [s, extra](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& root = e.createObject(s.name);
        root.setTag(tag::Enemy);
        auto& agent = root.addComponent<eng::NavigationAgent>();
        agent.setRadius(0.4f);
        agent.setHeight(1.8f);
        agent.setSpeed(s.speed);
        agent.setAcceleration(s.acceleration);
        agent.setStoppingDistance(s.stoppingDistance);
        auto& animator = root.addComponent<eng::AnimationStateController>();
        buildAnimation(animator, s.swing);
        auto& self = root.addComponent<zombie>();
        self.Health = s.health;
        self.animator = &animator;
        auto& attack = root.addComponent<MonAttack>();

        // Creating this before the other children makes it the first child. The capsule encloses
        // the torso box, so on a layer that rays see it would stop shots meant for the torso.
        eng::SceneObject& capsuleObject = e.createObject(kBody, &root.transform());
        capsuleObject.setLayer(eng::kIgnoreRaysLayer);
        // No rigid body: the agent moves the zombie, and its colliders follow
        // the transform. So the claws meet the player and thrown things, not
        // the crowd pressing round it.
        auto& capsule = capsuleObject.addComponent<eng::CapsuleCollider>();
        capsule.setRadius(0.35f);
        capsule.setHeight(1.8f);
        // Centred at half its height, the capsule spans 0 to 1.8 above the feet.
        capsule.setCenter({0, 0.9f, 0});

        // The boxes stack without overlapping: legs end at 0.85, where the torso begins, and the
        // torso ends at 1.45, just below the head at 1.47.
        hitBox(e, root, self, kHead, {0, 1.62f, 0}, {0.28f, 0.3f, 0.28f}, 2);
        hitBox(e, root, self, kTorso, {0, 1.15f, 0}, {0.5f, 0.6f, 0.3f}, 1);
        hitBox(e, root, self, kLeftArm, {-0.34f, 1.15f, 0.1f}, {0.14f, 0.6f, 0.14f}, 0.5f);
        hitBox(e, root, self, kRightArm, {0.34f, 1.15f, 0.1f}, {0.14f, 0.6f, 0.14f}, 0.5f);
        hitBox(e, root, self, kLeftLeg, {-0.13f, 0.43f, 0}, {0.18f, 0.84f, 0.18f}, 0.5f);
        hitBox(e, root, self, kRightLeg, {0.13f, 0.43f, 0}, {0.18f, 0.84f, 0.18f}, 0.5f);

        // Before the chest, reaching past the stopping distance into the player's capsule.
        const eng::Vec3 claw{0.4f, 0.6f, 1.2f};
        // Each claw reaches from 0.3 to 1.5 ahead, past the default stopping distance of 1.4;
        // raising that distance calls for longer claws. The two meet at the centre line, so a
        // player straight ahead touches both.
        monster_parts::attackVolume(e, root, kLeftClaw, {-0.2f, 1.2f, 0.9f}, claw, attack, s.clawDamage);
        monster_parts::attackVolume(e, root, kRightClaw, {0.2f, 1.2f, 0.9f}, claw, attack, s.clawDamage);

        self.bloodEffect = &monster_parts::bloodEffect(e, root, {0, 1.2f, 0});
        if (extra) extra(root);
        return root;
    });
}

}  // namespace content
