// Melee blows on the player, dealt at the moment an attack animation
// strikes.
//
// `MonAttack` sits on the monster's object, beside its animation state
// controller, whose attack state sends "ToHitPlayerCheck" at the blow. Each
// `AttackCheck` sits on a trigger volume of the monster (a claw, the fire
// cloud), follows whether the player is inside and registers its check with
// the `MonAttack` on its first frame; a blow runs every registered check.
// A fire cloud also burns the player the moment the player enters it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "player/health_controller_player.h"

class MonAttack : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // One range check: deals its damage when the player is in its range.
    using CheckPlayerInAttackRange = std::function<void()>;

    // The checks a blow runs, in the order they subscribed. Each belongs to
    // a component: unsubscribing removes that component's check, and the
    // check of a destroyed component is skipped.
    class RangeChecks {
    public:
        void subscribe(eng::Component& owner, CheckPlayerInAttackRange check);
        void unsubscribe(const eng::Component& owner);
        void invoke() const;
        std::size_t size() const { return entries_.size(); }

    private:
        struct Entry {
            eng::Handle<eng::Component> owner;
            CheckPlayerInAttackRange check;
        };
        std::vector<Entry> entries_;
    };

    // The player's health; taken from the object tagged "Player" at creation
    // when not set.
    eng::Handle<HealthControllerPlayer> HCP;
    RangeChecks ToCheck;

    // The blow: every subscribed check.
    void ToHitPlayerCheck();

    void onCreate() override;

    static void answers(eng::AnswerTable& t);
};

class AttackCheck : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The blow source this volume registers with.
    eng::Handle<MonAttack> monAttack;
    // The player is inside (as far as the last object that entered tells).
    bool playerInRange = false;
    std::int32_t Damage = 0;
    // Burns the player at once on entering.
    bool isfirecloud = false;

    // The registered check: the blow lands when the player is in range.
    void InRange();

    void onFirstFrame() override;
    // A volume switched off forgets the player: its exits are not delivered
    // while it is off, so a stale flag would strike from afar.
    void onDisable() override;
    void onDestroy() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

private:
    // The player's health through `monAttack`, or null.
    HealthControllerPlayer* target() const;
};
