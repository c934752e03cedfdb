// The boss of the last wave: a small state machine over chase, melee attack,
// the special charge and death.
//
// `MonsterSolider` owns one state object per `State` key. A decision routine
// ("CheckDistance", every 0.6 s) switches between chasing (farther than 5)
// and attacking; damage through its hit boxes (`MhitBox`) starts the special
// attack once health is at or below 60 % and, at 0, death. The special
// attack stops, shows the charge marker `firePos` under the player, roars,
// shows the fire cloud, then leaves the marker where the player stood and
// rushes to it; 2 s after arriving it chases again. Death completes the
// level 2 s later. Melee blows are dealt by `MonAttack` and its
// `AttackCheck` volumes at the moment the attack animation strikes.
//
// The boss comes to life when its object is first activated (the wave
// spawner wakes it at the fourth wave). Every hit is logged as "伤害" with
// the amount; the creation as "BOSS当前生命" with the health fraction.
#pragma once

namespace eng {
class FieldTable;
}

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "enemies/base_monster.h"
#include "engine/core/assets.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/media/audio.h"
#include "engine/ui/ui.h"

enum class State : std::int32_t { FindPlayer = 0, AttakPlayer = 1, SpeicalAttack = 2, Hit = 3, Death = 4 };
inline std::span<const eng::EnumName> enumNames(State) {
    static constexpr eng::EnumName names[] = {{"FindPlayer", static_cast<std::int64_t>(State::FindPlayer)},
                                              {"AttakPlayer", static_cast<std::int64_t>(State::AttakPlayer)},
                                              {"SpeicalAttack", static_cast<std::int64_t>(State::SpeicalAttack)},
                                              {"Hit", static_cast<std::int64_t>(State::Hit)},
                                              {"Death", static_cast<std::int64_t>(State::Death)}};
    return names;
}

class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
};

class MonsterSolider : public BaseMonster {
public:
    static void fields(eng::FieldTable& t);
    // Where the charge marker goes back to under the player: at its feet.
    static constexpr eng::Vec3 kFirePosUnderPlayer{0, -0.787f, 0};

    // --- Editor fields -------------------------------------------------------
    eng::Handle<eng::SoundEmitter> aud;      // footsteps
    eng::Handle<eng::SoundEmitter> roaraud;  // the roar
    eng::SoundClipRef FootStep;
    eng::SoundClipRef RoarClip;  // not read: the roar is `roaraud`'s own clip
    // Played on every hit-box hit.
    eng::Handle<eng::ParticleEmitter> bloodEffect;
    State MonState = State::FindPlayer;
    // The decision routine keeps running.
    bool enableState = true;
    // Shown during the special attack.
    eng::Handle<eng::SceneObject> fireCloud;
    // The charge marker; a child of the player except while the charge runs.
    eng::Handle<eng::SceneObject> firePos;
    // The charge is under way: arrival at the marker is being watched.
    bool checkcol = false;
    bool isFindPlayer = false;
    IState* currenState = nullptr;
    // The special attack may start.
    bool canCol = false;
    std::unordered_map<State, std::unique_ptr<IState>> states;
    // The health bar, 0..1.
    eng::Handle<eng::ProgressBar> pro;

    // --- Operations ------------------------------------------------------------
    // Leaves the current state and enters `s`; entering the same state again
    // runs its exit and enter again.
    void TransitionState(State s);
    // A hit of `d`, at most 300 of it counted; ignored once dead.
    void ReduceHeal(float d);
    // Starts the special attack when health is at or below 60 % and it may.
    void CheckConAttack();
    void Hit();
    void Death();
    // Faces the player and holds "Attack"; StopAttackPlayer lets it go.
    void ToAttackPlayer();
    void StopAttackPlayer();
    // Ends the level as won.
    void GameWin();
    // Animation events.
    void footstep();
    void Roar();

    // Timed routines, started by name.
    eng::Routine CheckDistance();
    eng::Routine ComAttack();
    eng::Routine StopComAttack();
    // An explosion's delayed 200.
    eng::Routine EpDamage();

    void onCreate() override;
    void onFrame() override;

    static void answers(eng::AnswerTable& t);
};

// The state objects, each holding the boss it belongs to.
namespace monster_states {

class FindPlayer : public IState {
public:
    explicit FindPlayer(MonsterSolider& m) : manager(m) {}
    bool enableState = true;  // not read
    void OnEnter() override;
    // Heads for the player, every frame.
    void OnUpdate() override;
    void OnExit() override {}
    MonsterSolider& manager;
};

class AttakPlayer : public IState {
public:
    explicit AttakPlayer(MonsterSolider& m) : manager(m) {}
    void OnEnter() override {}
    void OnUpdate() override { manager.ToAttackPlayer(); }
    void OnExit() override { manager.StopAttackPlayer(); }
    MonsterSolider& manager;
};

class SpeicalAttack : public IState {
public:
    explicit SpeicalAttack(MonsterSolider& m) : manager(m) {}
    // Starts "ComAttack".
    void OnEnter() override;
    void OnUpdate() override {}
    void OnExit() override {}
    MonsterSolider& manager;
};

class Death : public IState {
public:
    explicit Death(MonsterSolider& m) : manager(m) {}
    void OnEnter() override { manager.Death(); }
    void OnUpdate() override {}
    void OnExit() override {}
    MonsterSolider& manager;
};

}  // namespace monster_states

// On each boss hit-box collider.
class MhitBox : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float multiple = 0;
    eng::Handle<MonsterSolider> monster;

    // The "ApplyDamage" message: `multiple` × d to the boss, then its blood.
    void ApplyDamage(float d);
    // For editor-wired events: restarts the boss's delayed explosion damage.
    void ApplyExpDamage(float ignored);

    static void answers(eng::AnswerTable& t);
};
