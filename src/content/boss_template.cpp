/*
 * Builds the boss as a template whose function assembles a complete object on each spawn. The root
 * carries movement, animation and the two behaviour components; child objects add hit boxes, claw
 * volumes, a fire cloud, a voice and a health bar. The claws and the cloud report to the same
 * attack component, and the hit boxes point back to the boss. References are handed to the boss at
 * the end, once the parts exist.
 */
#include "content/boss_template.h"

#include "game/damage.h"
#include "content/zombie_templates.h"
#include "enemies/mon_attack.h"
#include "enemies/monster_solider.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace content {

namespace {

using namespace boss_parts;
using monster_parts::link;
using Test = eng::AnimationStateController::Test;

const eng::Name kWalk{"Walk"}, kAttackState{"Attack"}, kCollState{"Coll"}, kHitState{"Hit"}, kDeathState{"Death"};
// Parameter names, kept apart from the state names above. The hit parameter is lower case while
// the state is not, so the two strings are not interchangeable.
const eng::Name kAttack{"Attack"}, kColl{"Coll"}, kHit{"hit"}, kDeath{"Death"};
const eng::Name kToHitPlayerCheck{"ToHitPlayerCheck"}, kFootstep{"footstep"}, kRoar{"Roar"};

// Death wins over everything; the special attack's pose over the rest. No
// transition leaves "Death", so a pose held at death does not revive it.
void buildAnimation(eng::AnimationStateController& c) {
    auto& walk = c.addState(kWalk, 1.2f, true);
    walk.events = {{0.25f, kFootstep}, {0.75f, kFootstep}};
    c.addState(kAttackState, 1.5f, true).events.push_back({0.55f, kToHitPlayerCheck});
    c.addState(kCollState, 1.f, true);
    c.addState(kHitState, 0.5f);
    c.addState(kDeathState, 3.f).events.push_back({0.05f, kRoar});
    link(c, {}, kDeathState, {{kDeath, Test::Trigger}});
    // The special attack can cut into walking, attacking and the hit reaction. Apart from death,
    // the one way out is its own flag turning false.
    link(c, {kWalk, kAttackState, kHitState}, kCollState, {{kColl, Test::IsTrue}});
    link(c, {kCollState}, kWalk, {{kColl, Test::IsFalse}});
    // The special attack's state is not among the sources, so a hit does not interrupt it.
    link(c, {kWalk, kAttackState}, kHitState, {{kHit, Test::Trigger}});
    link(c, {kWalk}, kAttackState, {{kAttack, Test::IsTrue}});
    link(c, {kAttackState}, kWalk, {{kAttack, Test::IsFalse}});
    link(c, {kHitState}, kAttackState, {{kAttack, Test::IsTrue}}, 1.f);
    // Has no condition, unlike the link before it, so a boss whose attack flag is false still
    // leaves the hit reaction.
    link(c, {kHitState}, kWalk, {}, 1.f);
}

void hitBox(eng::Engine& e, eng::SceneObject& root, MonsterSolider& owner, const char* name, eng::Vec3 at,
            eng::Vec3 size, float multiple) {
    auto& box = monster_parts::hitBoxObject(e, root, name, at, size).addComponent<MhitBox>();
    box.monster = &owner;
    box.multiple = multiple;
}

}  // namespace

eng::Template makeBossTemplate(const BossSettings& s) {
    auto footStep = eng::makeSound("BossFootstep", 0.5f);
    auto roar = eng::makeSound("BossRoar", 2.5f);
    // Settings and sounds are captured by value, so the template does not depend on the caller's
    // settings object staying alive, and the sounds are made once, not per spawn.
    return eng::Template("Boss", [s, footStep, roar](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& root = e.createObject("Boss");
        root.setTag(tag::Enemy);
        // Switched off before any component is added, and still off when returned, so the boss is
        // not active while half wired.
        root.setActive(false);
        auto& body = root.addComponent<eng::RigidBody>();
        // Kinematic and without gravity, so forces and falling do not move the body.
        body.setKinematic(true);
        body.setUseGravity(false);
        auto& agent = root.addComponent<eng::NavigationAgent>();
        agent.setRadius(0.9f);
        agent.setHeight(3.5f);
        agent.setSpeed(1.5f);
        agent.setStoppingDistance(s.stoppingDistance);
        auto& animator = root.addComponent<eng::AnimationStateController>();
        buildAnimation(animator);
        auto& steps = root.addComponent<eng::SoundEmitter>();
        auto& boss = root.addComponent<MonsterSolider>();
        auto& attack = root.addComponent<MonAttack>();

        // Read as centre and full height, the boxes stack without gaps: legs from 0 to 1.1, body
        // from 1.1 to 2.7, head from 2.7 to 3.4, just under the agent's height of 3.5. Moving one
        // means adjusting its neighbours.
        hitBox(e, root, boss, "Body", {0, 1.9f, 0}, {1.4f, 1.6f, 1.f}, 1);
        hitBox(e, root, boss, "Head", {0, 3.05f, 0.3f}, {0.7f, 0.7f, 0.7f}, 2);
        hitBox(e, root, boss, "Left Arm", {-0.95f, 1.9f, 0.2f}, {0.4f, 1.4f, 0.4f}, 0.6f);
        hitBox(e, root, boss, "Right Arm", {0.95f, 1.9f, 0.2f}, {0.4f, 1.4f, 0.4f}, 0.6f);
        hitBox(e, root, boss, "Left Leg", {-0.4f, 0.55f, 0}, {0.5f, 1.1f, 0.5f}, 0.6f);
        hitBox(e, root, boss, "Right Leg", {0.4f, 0.55f, 0}, {0.5f, 1.1f, 0.5f}, 0.6f);

        // Reaching past the stopping distance into the player's capsule, clear of the ground.
        const eng::Vec3 claw{1.f, 1.2f, 2.2f};
        // A centre 1.9 ahead with a depth of 2.2 covers 0.8 to 3.0 in front of the root. A larger
        // stopping distance in the settings may need these volumes moved as well.
        monster_parts::attackVolume(e, root, kLeftClaw, {-0.7f, 1.6f, 1.9f}, claw, attack, s.clawDamage);
        monster_parts::attackVolume(e, root, kRightClaw, {0.7f, 1.6f, 1.9f}, claw, attack, s.clawDamage);

        eng::SceneObject& cloud = e.createObject(kFireCloud, &root.transform());
        // The sphere reaches from 0.1 to 3.9 ahead and would lie in front of the hit boxes, hence
        // the layer for objects that ray casts skip.
        cloud.setLayer(eng::kIgnoreRaysLayer);
        cloud.transform().setLocalPosition({0, 2.f, 2.f});
        auto& sphere = cloud.addComponent<eng::SphereCollider>();
        sphere.setRadius(1.9f);
        sphere.setTrigger(true);
        auto& burn = cloud.addComponent<AttackCheck>();
        burn.monAttack = &attack;
        burn.Damage = s.fireCloudDamage;
        // Tells this volume apart from the claws, which share its attack component.
        burn.isfirecloud = true;
        cloud.addComponent<eng::ParticleEmitter>();
        cloud.setActive(false);

        eng::SceneObject& voice = e.createObject(kVoice, &root.transform());
        voice.transform().setLocalPosition({0, 3.f, 0.5f});
        // A second emitter, so that the roar and the footsteps on the root each keep their own.
        auto& roarEmitter = voice.addComponent<eng::SoundEmitter>();
        roarEmitter.clip = roar;

        boss.bloodEffect = &monster_parts::bloodEffect(e, root, {0, 2.f, 0});

        eng::SceneObject& bar = e.createObject(kHealthBar, &root.transform());
        bar.transform().setLocalPosition({0, 4.2f, 0});
        auto& progress = bar.addComponent<eng::ProgressBar>();
        bar.setActive(false);

        // A player given in the settings wins; otherwise the tag is searched at each spawn, so the
        // player has to exist by then to be found.
        eng::SceneObject* player = s.player ? s.player.get() : e.findWithTag(tag::Player);
        // Parented to the player, not the boss, so it follows the player's movement. Without a
        // player it has no parent, and its local position is then a world position.
        eng::SceneObject& marker = e.createObject(kFirePos, player ? &player->transform() : nullptr);
        marker.transform().setLocalPosition(MonsterSolider::kFirePosUnderPlayer);
        marker.addComponent<eng::ParticleEmitter>();
        marker.setActive(false);

        boss.Health = s.health;
        // May be null when neither the settings nor the tag search gave a player.
        boss.Player = player;
        boss.agent = &agent;
        boss.animator = &animator;
        boss.aud = &steps;
        boss.roaraud = &roarEmitter;
        boss.FootStep = footStep;
        boss.RoarClip = roar;
        boss.fireCloud = &cloud;
        boss.firePos = &marker;
        boss.pro = &progress;
        return root;
    });
}

}  // namespace content
