/*
 * Runs a zombie from creation to removal. A timed routine steers it and sets its attack flag,
 * zhitbox hands hits on with its multiplier, and ReduceHeal takes them off its health until die()
 * is reached. The flag acticon ties these together: once die() clears it, the routine ends and
 * further hits do nothing. The attack flag goes to ani, while the run, hit and death changes and
 * the slowdown go to animator.
 */
#include "enemies/zombie.h"

#include <cmath>

#include "engine/media/particles.h"
#include "engine/media/state_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/enemy_creator.h"
#include "game/damage.h"
#include "player/skill_manager.h"

using eng::Vec3;

namespace {
const eng::Name kAttack{"Attack"}, kRun{"run"}, kHit{"hit"}, kDeath{"Death"};
const eng::Name kFindPlayer{"FindPlayer"}, kTimeLow{"TimeLow"};

constexpr float kDecisionPeriod = 0.6f;
constexpr float kCritFactor = 1.1f;
constexpr float kHurtSpeed = 3;
constexpr float kRemoveAfter = 2;
constexpr float kSlowFactor = 0.2f, kSlowFor = 5;

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void zombie::answers(eng::AnswerTable& t) {
    t.on<&zombie::FindPlayer>(kFindPlayer);
    t.on<&zombie::TimeLow>(kTimeLow);
}

void zombie::onCreate() {
    curHealth = Health;
    agent = getComponent<eng::NavigationAgent>();
    ani = getComponent<eng::AnimationStateController>();
    Player = findPlayer();
    startRoutine(kFindPlayer);
}

eng::Routine zombie::FindPlayer() {
    while (acticon) {
        co_await eng::seconds(kDecisionPeriod);
        // Death may come during the wait, so the flag is read again before the zombie steers or
        // strikes.
        if (!acticon) break;
        const Vec3 at = transform().position();
        const Vec3 player = Player->transform().position();
        if (agent && flatDistance(at, player) <= agent->stoppingDistance()) {
            if (ani) ani->setBool(kAttack, true);
            // The target point keeps the zombie's own height, so it turns without tilting up or
            // down.
            transform().lookAt({player.x, at.y, player.z});
        } else {
            if (ani) ani->setBool(kAttack, false);
            if (agent) agent->setDestination(player);
        }
    }
}

void zombie::ReduceHeal(float d) {
    if (!acticon) return;
    const SkillManager* skills = SkillManager::Instance.get();
    // The bonus needs both a skill manager and its CritOpen: a hit of 10 then takes 11.
    curHealth -= skills && skills->CritOpen ? d * kCritFactor : d;
    if (animator) animator->setBool(kRun, true);
    if (agent) agent->setSpeed(kHurtSpeed);
    if (curHealth > 0) {
        Hit();
        return;
    }
    die();
}

void zombie::Hit() {
    if (acticon && animator) animator->setTrigger(kHit);
}

void zombie::die() {
    // Cleared first, so that a hit in the two seconds before removal cannot count the kill again.
    acticon = false;
    if (animator) animator->setTrigger(kDeath);
    if (agent) agent->stop();
    if (transform().childCount() > 0)
        if (auto* capsule = transform().child(0).object().getComponent<eng::CapsuleCollider>())
            capsule->setEnabled(false);
    // Removal first: reporting the kill may end in a failed host call.
    engine().destroy(object(), kRemoveAfter);
    if (EnemyCreator* creator = EnemyCreator::Instance.get()) creator->KillEnemyCount(creator->killcount + 1);
}

eng::Routine zombie::TimeLow() {
    if (animator) animator->speed = kSlowFactor;
    // Read before the slowdown, to be put back after the wait: a speed of 3 drops to 0.6 and
    // returns to 3.
    const float speed = agent ? agent->speed() : 0.f;
    if (agent) agent->setSpeed(kSlowFactor * speed);
    co_await eng::seconds(kSlowFor);
    if (animator) animator->speed = 1;
    if (agent) agent->setSpeed(speed);
}

void zhitbox::answers(eng::AnswerTable& t) { t.on<&zhitbox::ApplyDamage>(msg::ApplyDamage); }

void zhitbox::ApplyDamage(float d) { forwardHit(zombie, multiple, d); }

void zhitbox::fields(eng::FieldTable& t) {
    t.field<&zhitbox::zombie>("zombie");
    t.field<&zhitbox::multiple>("multiple");
}

void zombie::fields(eng::FieldTable& t) {
    BaseMonster::fields(t);
    t.field<&zombie::ani>("ani");
    t.field<&zombie::acticon>("acticon");
    t.field<&zombie::death>("death");
    t.field<&zombie::bloodEffect>("bloodEffect");
}
