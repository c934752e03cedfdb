/*
 * Runs a boss fight as a state machine whose moves come from three sides: the `CheckDistance`
 * routine, incoming damage, and the end of the charge. All go through `TransitionState`, and the
 * state objects mostly call back into `MonsterSolider`. The charge is a chain: `SpeicalAttack`
 * starts `ComAttack`, which sets `checkcol`; `CheckDistance` then sees the arrival and starts
 * `StopComAttack`, which returns to the chase. `canCol` keeps a second charge from starting
 * meanwhile, and `Death` breaks the chain wherever it stands.
 */
#include "enemies/monster_solider.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/media/audio.h"
#include "engine/media/particles.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "engine/ui/ui.h"
#include "flow/level_manager.h"
#include "game/damage.h"

using eng::Vec3;

namespace {
const eng::Name kFootstep{"footstep"};
const eng::Name kRoar{"Roar"};
const eng::Name kApplyExpDamage{"ApplyExpDamage"};
const eng::Name kAttack{"Attack"}, kColl{"Coll"}, kHit{"hit"}, kDeath{"Death"};
const eng::Name kCheckDistance{"CheckDistance"}, kComAttack{"ComAttack"}, kStopComAttack{"StopComAttack"},
    kEpDamage{"EpDamage"}, kGameWin{"GameWin"};

constexpr float kDecisionPeriod = 0.6f;
constexpr float kAttackRange = 5;
constexpr float kArrivedAtMarker = 3;
constexpr float kMostPerHit = 300;
constexpr double kSpecialAttackAt = 0.6;
constexpr float kChargeSpeed = 4, kWalkSpeed = 1.5f;

}  // namespace

// `startRoutine`, `stopRoutine` and `callLater` use these same names, so a routine and its entry
// here must be kept together.
void MonsterSolider::answers(eng::AnswerTable& t) {
    t.on<&MonsterSolider::CheckDistance>(kCheckDistance);
    t.on<&MonsterSolider::ComAttack>(kComAttack);
    t.on<&MonsterSolider::StopComAttack>(kStopComAttack);
    t.on<&MonsterSolider::EpDamage>(kEpDamage);
    t.on<&MonsterSolider::GameWin>(kGameWin);
    t.on<&MonsterSolider::footstep>(kFootstep);
    t.on<&MonsterSolider::Roar>(kRoar);
}

void MonsterSolider::onCreate() {
    // The player is an editor reference; a boss placed without it takes the tagged one.
    if (!Player) Player = findPlayer();
    if (pro) pro->object().setActive(true);
    canCol = true;
    curHealth = Health;
    const float fraction = curHealth / Health;
    if (pro) pro->setValue(fraction);
    engine().log("BOSS当前生命" + eng::formatFloat(fraction));

    // `State::Hit` gets no object; a transition to it would leave `currenState` null, and
    // `onFrame` would then do nothing.
    states[State::FindPlayer] = std::make_unique<monster_states::FindPlayer>(*this);
    states[State::AttakPlayer] = std::make_unique<monster_states::AttakPlayer>(*this);
    states[State::SpeicalAttack] = std::make_unique<monster_states::SpeicalAttack>(*this);
    states[State::Death] = std::make_unique<monster_states::Death>(*this);

    // The map must be filled before this call, or no state would be found to enter.
    TransitionState(State::FindPlayer);
    startRoutine(kCheckDistance);
}

void MonsterSolider::onFrame() {
    if (currenState) currenState->OnUpdate();
}

void MonsterSolider::TransitionState(State s) {
    // Set before the exit and enter calls, so code they run already sees the new state.
    MonState = s;
    if (currenState) currenState->OnExit();
    auto it = states.find(s);
    currenState = it == states.end() ? nullptr : it->second.get();
    if (currenState) currenState->OnEnter();
}

eng::Routine MonsterSolider::CheckDistance() {
    while (enableState) {
        co_await eng::seconds(kDecisionPeriod);
        // No decisions for a dead boss; `Death` has cleared `enableState`, so the loop ends here.
        if (MonState == State::Death) continue;
        const Vec3 at = transform().position();
        const float distance = eng::distance(at, Player->transform().position());
        // A charge is never cut short by distance; only `StopComAttack` or death ends it.
        const bool busy = MonState == State::SpeicalAttack;
        if (distance > kAttackRange) {
            if (MonState != State::FindPlayer && !busy) TransitionState(State::FindPlayer);
        } else if (MonState != State::AttakPlayer && !busy) {
            TransitionState(State::AttakPlayer);
        }
        // Arrival is tested only on this routine's 0.6 s beat, so it may be noticed that much
        // late.
        if (checkcol && firePos && eng::distance(at, firePos->transform().position()) < kArrivedAtMarker) {
            // Cleared first, so that the next pass doesn't start `StopComAttack` again.
            checkcol = false;
            startRoutine(kStopComAttack);
        }
    }
}

void MonsterSolider::ToAttackPlayer() {
    const Vec3 target = Player->transform().position();
    // Aiming at the player's x and z but the boss's own height turns it without tilting it up or
    // down.
    transform().lookAt({target.x, transform().position().y, target.z});
    if (animator) animator->setBool(kAttack, true);
}

void MonsterSolider::StopAttackPlayer() {
    if (animator) animator->setBool(kAttack, false);
}

void MonsterSolider::ReduceHeal(float d) {
    // Also drops an `EpDamage` that was still waiting when the boss died.
    if (MonState == State::Death) return;
    engine().log("伤害" + eng::formatFloat(d));
    // With `Health` 1000 and 650 left, a hit of 500 counts as 300 and leaves 350, which is below
    // 600 and so may start the charge.
    curHealth -= std::min(d, kMostPerHit);
    Hit();
    CheckConAttack();
    if (pro) pro->setValue(curHealth / Health);
    // Comes last so that death wins: a hit that crosses 60 % and reaches 0 at once enters the
    // special attack first, and `Death` then stops its routine.
    if (curHealth <= 0) TransitionState(State::Death);
}

void MonsterSolider::Hit() {
    if (MonState != State::Death && animator) animator->setTrigger(kHit);
}

void MonsterSolider::CheckConAttack() {
    if (MonState == State::Death || MonState == State::SpeicalAttack || !canCol) return;
    // With `Health` 1000, 601 left returns here and 600 goes on. `canCol` is set again after each
    // charge, so below the mark the next hit during chase or melee starts another one.
    if (kSpecialAttackAt * static_cast<double>(Health) < static_cast<double>(curHealth)) return;
    canCol = false;
    TransitionState(State::SpeicalAttack);
}

// Timeline from the start: marker at 0 s, roar and fire cloud at 1 s, rush at 4 s.
eng::Routine MonsterSolider::ComAttack() {
    if (agent) agent->stop();
    if (animator) animator->setBool(kColl, true);
    setActive(firePos, true);
    co_await eng::seconds(1);
    if (roaraud) roaraud->play();
    setActive(fireCloud, true);
    co_await eng::seconds(3);
    if (agent) agent->setSpeed(kChargeSpeed);
    // Detached so that it stays put; as a child it would go on moving with the player and could
    // not be dodged.
    if (firePos) firePos->transform().setParent(nullptr);
    if (agent) {
        agent->resume();
        if (firePos) agent->setDestination(firePos->transform().position());
    }
    // Set only now, because until the rush the marker moves with the player, and a player within 3
    // units would end the charge before it began.
    checkcol = true;
}

eng::Routine MonsterSolider::StopComAttack() {
    co_await eng::seconds(2);
    if (agent) agent->setSpeed(kWalkSpeed);
    setActive(fireCloud, false);
    setActive(firePos, false);
    if (firePos && Player) {
        // Back under the player, ready for the next charge; the local position set next undoes the
        // offset left from the detached spot.
        firePos->transform().setParent(&Player->transform(), false);
        firePos->transform().setLocalPosition(kFirePosUnderPlayer);
    }
    if (animator) animator->setBool(kColl, false);
    canCol = true;
    // The way back must be taken here, since `CheckDistance` leaves a boss in `SpeicalAttack`
    // alone.
    TransitionState(State::FindPlayer);
}

eng::Routine MonsterSolider::EpDamage() {
    co_await eng::seconds(0.2f);
    // Below the 300 limit, so it counts in full, and it can start the charge or kill like any
    // other hit.
    ReduceHeal(200);
}

void MonsterSolider::Death() {
    if (animator) animator->setTrigger(kDeath);
    // Ends `CheckDistance` at its next wake-up.
    enableState = false;
    // A charge still under way would otherwise go on after death: show the
    // fire cloud, rush, and bring the dead boss back to the chase.
    stopRoutine(kComAttack);
    stopRoutine(kStopComAttack);
    checkcol = false;
    if (agent) agent->stop();
    setActive(fireCloud, false);
    setActive(firePos, false);
    callLater(kGameWin, 2);
    if (pro) pro->object().setActive(false);
}

void MonsterSolider::GameWin() {
    // Without a level manager the boss's death completes nothing.
    if (LevelManager* flow = LevelManager::m_instance.get()) flow->PlayerCompletedLevel();
}

void MonsterSolider::footstep() {
    if (!aud) return;
    // Set on every step, so the emitter plays the footstep even if its clip was changed in
    // between.
    aud->clip = FootStep;
    aud->play();
}

void MonsterSolider::Roar() {
    if (roaraud) roaraud->play();
}

// --- States ------------------------------------------------------------------------

namespace monster_states {

void FindPlayer::OnEnter() { manager.isFindPlayer = true; }

void FindPlayer::OnUpdate() {
    // Renewed every frame because the player moves. `SpeicalAttack` has an empty `OnUpdate`, so
    // the rush keeps the marker as its destination.
    if (manager.agent && manager.Player) manager.agent->setDestination(manager.Player->transform().position());
}

void SpeicalAttack::OnEnter() { manager.startRoutine(kComAttack); }

}  // namespace monster_states

// --- Hit boxes -----------------------------------------------------------------------

void MhitBox::answers(eng::AnswerTable& t) {
    t.on<&MhitBox::ApplyDamage>(msg::ApplyDamage);
    t.on<&MhitBox::ApplyExpDamage>(kApplyExpDamage);
}

void MhitBox::ApplyDamage(float d) { forwardHit(monster, multiple, d); }

void MhitBox::ApplyExpDamage(float) {
    if (!monster) return;
    // Restarting replaces a hit still waiting its 0.2 s: a blast that reaches three hit boxes at
    // once costs the boss 200, not 600.
    monster->stopRoutine(kEpDamage);
    monster->startRoutine(kEpDamage);
}

void MhitBox::fields(eng::FieldTable& t) {
    t.field<&MhitBox::multiple>("multiple");
    t.field<&MhitBox::monster>("monster");
}

// `states` and `currenState` are left out, as `onCreate` builds them anew.
void MonsterSolider::fields(eng::FieldTable& t) {
    BaseMonster::fields(t);
    t.field<&MonsterSolider::aud>("aud");
    t.field<&MonsterSolider::roaraud>("roaraud");
    t.field<&MonsterSolider::FootStep>("FootStep");
    t.field<&MonsterSolider::RoarClip>("RoarClip");
    t.field<&MonsterSolider::bloodEffect>("bloodEffect");
    t.field<&MonsterSolider::MonState>("MonState");
    t.field<&MonsterSolider::enableState>("enableState");
    t.field<&MonsterSolider::fireCloud>("fireCloud");
    t.field<&MonsterSolider::firePos>("firePos");
    t.field<&MonsterSolider::checkcol>("checkcol");
    t.field<&MonsterSolider::isFindPlayer>("isFindPlayer");
    t.field<&MonsterSolider::canCol>("canCol");
    t.field<&MonsterSolider::pro>("pro");
}
