/*
 * Passes one animation message on to several trigger volumes, which damage the player. `MonAttack`
 * finds the player's health at creation; each `AttackCheck` adds a callback to `ToCheck` on its
 * first frame and removes it when destroyed. Trigger events only update `playerInRange`, and the
 * blow reads that flag later, so the two must stay in step.
 */
#include "enemies/mon_attack.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/health_controller_player.h"

namespace {
const eng::Name kToHitPlayerCheck{"ToHitPlayerCheck"};
}  // namespace

// --- MonAttack ----------------------------------------------------------------

void MonAttack::RangeChecks::subscribe(eng::Component& owner, CheckPlayerInAttackRange check) {
    entries_.push_back({&owner, std::move(check)});
}

void MonAttack::RangeChecks::unsubscribe(const eng::Component& owner) {
    // Entries whose owner no longer exists are cleared out along the way.
    std::erase_if(entries_, [&](const Entry& e) { return e.owner.get() == &owner || !e.owner; });
}

void MonAttack::RangeChecks::invoke() const {
    // Index loop: a check may hurt the player, whose death may change the scene.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].owner) entries_[i].check();
}

void MonAttack::answers(eng::AnswerTable& t) { t.on<&MonAttack::ToHitPlayerCheck>(kToHitPlayerCheck); }

void MonAttack::onCreate() {
    // A reference set beforehand wins over the tag lookup.
    if (HCP) return;
    if (eng::SceneObject* player = engine().findWithTag(tag::Player))
        HCP = player->getComponent<HealthControllerPlayer>();
}

void MonAttack::ToHitPlayerCheck() { ToCheck.invoke(); }

// --- AttackCheck --------------------------------------------------------------

HealthControllerPlayer* AttackCheck::target() const { return monAttack ? monAttack->HCP.get() : nullptr; }

void AttackCheck::InRange() {
    if (!playerInRange) return;
    if (HealthControllerPlayer* hcp = target()) hcp->ApplyDamage(Damage);
}

void AttackCheck::onFirstFrame() {
    // The callback holds a bare `this`; `unsubscribe` in `onDestroy` and the owner test in
    // `invoke` keep it from running after this component is gone.
    if (monAttack) monAttack->ToCheck.subscribe(*this, [this] { InRange(); });
}

void AttackCheck::onDisable() { playerInRange = false; }

void AttackCheck::onDestroy() {
    if (monAttack) monAttack->ToCheck.unsubscribe(*this);
}

void AttackCheck::onTriggerEnter(eng::Collider& other) {
    if (!other.object().hasTag(tag::Player)) {
        playerInRange = false;
        return;
    }
    // This burn comes on top of the blows: the flag set below still lets `InRange` deal `Damage`
    // at the next one.
    if (isfirecloud)
        if (HealthControllerPlayer* hcp = target()) hcp->ApplyDamage(Damage);
    playerInRange = true;
}

void AttackCheck::onTriggerExit(eng::Collider& other) {
    if (other.object().hasTag(tag::Player)) playerInRange = false;
}

void AttackCheck::fields(eng::FieldTable& t) {
    t.field<&AttackCheck::monAttack>("monAttack");
    t.field<&AttackCheck::playerInRange>("playerInRange");
    t.field<&AttackCheck::Damage>("Damage");
    t.field<&AttackCheck::isfirecloud>("isfirecloud");
}

void MonAttack::fields(eng::FieldTable& t) { t.field<&MonAttack::HCP>("HCP"); }
