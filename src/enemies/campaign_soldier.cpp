/*
 * Runs a soldier that guards until something wakes it, then fights the player from cover or on
 * foot until its hit points run out. While guarding, onFrame checks the senses and the player's
 * guns four times a second; a sighting, a near shot, damage or a neighbour's shout leads to Alert,
 * which takes effect once. After that, fight decides about sight and movement at the same pace,
 * and turns or shoots frame by frame. The flag moving_ keeps walking and shooting apart.
 */
#include "enemies/campaign_soldier.h"

#include <algorithm>

#include "combat/enemy_damage_new.h"
#include "combat/ragdoll.h"
#include "combat/shot.h"
#include "enemies/cover_point.h"
#include "enemies/enemy_sences.h"
#include "enemies/follow_waypoints_new.h"
#include "enemies/soldier_difficulty.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/level_manager.h"
#include "game/damage.h"
#include "weapons/script_weapon.h"

using eng::Vec3;

namespace {
// How often it looks: its senses while guarding, the line to the player while fighting.
constexpr double kLookEvery = 0.25;
// Where a shot passing by is measured from: its chest.
constexpr float kChest = 1.2f;
// Near enough a destination to have arrived.
constexpr float kArrived = 0.5f;
// Without a muzzle, shots leave from before its chest.
constexpr float kMuzzleAhead = 0.6f, kMuzzleHeight = 1.4f;
// Where the player's shots would meet it: its middle, a metre up.
constexpr float kMiddle = 1.f;

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void CampaignSoldier::answers(eng::AnswerTable& t) { t.on<&CampaignSoldier::ApplyDamage>(msg::ApplyDamage); }

void CampaignSoldier::onFirstFrame() { lookAround(); }

// Runs once, from the first frame or from an earlier Alert, whichever comes first.
void CampaignSoldier::lookAround() {
    if (lookedAround_) return;
    lookedAround_ = true;
    player_ = engine().findWithTag(tag::Player);
    if (eng::SceneObject* p = player_.get())
        for (ScriptWeapon* w : p->getComponentsInChildren<ScriptWeapon>(true)) {
            // The two lists run in parallel: gunRounds_[i] is the last count seen for
            // playerGuns_[i]. Starting from the present count keeps the first look from taking
            // rounds already spent for a new shot.
            playerGuns_.emplace_back(w);
            gunRounds_.push_back(w->bulletsLeft);
        }
    // References that are already set win; only empty ones are looked up.
    if (!senses) senses = object().getComponentInChildren<EnemySences>();
    if (!agent) agent = getComponent<eng::NavigationAgent>();
    takeDifficulty();
}

// The search starts at the parent and ends at the nearest SoldierDifficulty, even if that one
// changes nothing. A negative value keeps the soldier's own: reactionTime -1 with damage 0 leaves
// the reaction alone but sets damage to 0.
void CampaignSoldier::takeDifficulty() {
    for (const eng::Transform* t = transform().parent(); t; t = t->parent()) {
        const SoldierDifficulty* d = t->object().getComponent<SoldierDifficulty>();
        if (!d) continue;
        if (d->reactionTime >= 0) reactionTime = d->reactionTime;
        if (d->aimError >= 0) aimError = d->aimError;
        if (d->damage >= 0) damage = d->damage;
        return;
    }
}

void CampaignSoldier::onFrame() {
    if (!alive) return;
    // Death is found by polling the hit points, before any other work of the frame.
    if (const auto* health = getComponent<EnemyDamageNew>(); health && health->hitPoints <= 0) return die();
    const double now = engine().time().time;
    if (!alert) {
        if (now < nextLook_) return;
        nextLook_ = now + kLookEvery;
        watch();
        // A soldier woken by this look fights in the same frame, but nextLook_ has already moved
        // on, so its first line of sight test comes a quarter second later.
        if (!alert) return;
    }
    fight(engine().time().deltaTime, now);
}

// The amount is ignored: a hit only wakes the soldier, and onFrame reads the hit points from
// EnemyDamageNew.
void CampaignSoldier::ApplyDamage(float) { Alert(); }

void CampaignSoldier::Alert() {
    if (alert || !alive) return;
    // Woken before its first frame, it first finds what it fights with.
    lookAround();
    // Set before the shout below, because woken neighbours shout back and this flag ends the
    // recursion. Shouts also chain: with a radius of 15, soldiers at 0, 12 and 24 all wake, the
    // third through the second.
    alert = true;
    const double now = engine().time().time;
    aimFrom_ = now + reactionTime;
    // Counts as a sighting, so seekAfter runs from the moment of waking.
    lastSeen_ = now;
    if (auto* patrol = getComponent<FollowWaypointsNew>()) patrol->setEnabled(false);
    // From now on it keeps the player in view with its own line from the
    // muzzle: its sight sphere leaves the world, with the contacts it made.
    if (EnemySences* eyes = senses.get()) {
        eyes->setEnabled(false);
        if (auto* sphere = eyes->getComponent<eng::SphereCollider>()) sphere->setEnabled(false);
    }
    chooseCover();
    // The others of its group near enough to hear it.
    if (const eng::Transform* group = transform().parent())
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            eng::SceneObject& other = group->child(i).object();
            if (&other == &object() || !other.activeInHierarchy()) continue;
            if (eng::distance(other.transform().position(), transform().position()) > shoutRadius) continue;
            if (auto* s = other.getComponent<CampaignSoldier>()) s->Alert();
        }
}

void CampaignSoldier::watch() {
    const EnemySences* eyes = senses.get();
    if ((eyes && eyes->playerInSight) || shotPassedNear()) Alert();
}

// Projects the chest onto each fired gun's line and measures the gap there. With the muzzle at the
// origin facing z and the chest at (1, 0, 10), ahead is 10 and the gap is 1. A chest behind the
// muzzle gives ahead <= 0 and does not count.
bool CampaignSoldier::shotPassedNear() {
    const Vec3 chest = transform().position() + Vec3{0, kChest, 0};
    bool near = false;
    for (std::size_t i = 0; i < playerGuns_.size(); ++i) {
        const ScriptWeapon* gun = playerGuns_[i].get();
        if (!gun) continue;
        const bool fired = gun->bulletsLeft < gunRounds_[i];
        // Stored for every gun, even once a near shot is found; otherwise the same shot would be
        // reported again at a later look. A reload raises the count and is merely stored.
        gunRounds_[i] = gun->bulletsLeft;
        const eng::SceneObject* from = gun->bulletPosition.get();
        if (!fired || !from) continue;
        const Vec3 origin = from->transform().position();
        const Vec3 along = from->transform().forward();
        const float ahead = eng::dot(chest - origin, along);
        if (ahead > 0 && eng::distance(chest, origin + along * ahead) <= shotAlertRadius) near = true;
    }
    return near;
}

void CampaignSoldier::fight(float dt, double now) {
    const eng::SceneObject* p = player_.get();
    if (!p || !p->activeInHierarchy()) return;
    const Vec3 target = p->transform().position();
    if (now >= nextLook_) {
        nextLook_ = now + kLookEvery;
        const bool view = seesPlayer();
        // Coming to see the player again, it takes aim anew.
        if (view && !inView_) aimFrom_ = std::max(aimFrom_, now + reactionTime);
        inView_ = view;
        if (view) lastSeen_ = now;
        eng::NavigationAgent* legs = agent.get();
        // Walking up, it holds off short of the player, clear of the car or
        // the wall the player stands by.
        const bool close = eng::distance(flat(target), flat(transform().position())) <= holdOff;
        if (moving_ && legs) {
            // The larger limit wins: an agent that stops 1.2 short has arrived at 1.2, one that
            // stops 0.1 short at 0.5.
            if (legs->remainingDistance() <= std::max(legs->stoppingDistance(), kArrived)) {
                moving_ = false;
            } else if (!cover && (inView_ || close)) {
                // Only a walk towards the player is cut short; a run to cover goes on with the
                // player in view.
                legs->stop();
                moving_ = false;
            } else if (!cover) {
                // The player moves, so the destination is renewed at each look.
                legs->setDestination(target);
            }
        } else if (!inView_ && !close && now - lastSeen_ > seekAfter) {
            advance();
        }
    }
    if (moving_ && agent) {
        const Vec3 heading = agent->velocity();
        if (flat(heading).length() > 0.1f) face(transform().position() + heading, dt);
        // No shot is fired on the way, whatever the view.
        return;
    }
    face(target, dt);
    if (!inView_ || now < aimFrom_ || now < nextShot_) return;
    if (burstLeft_ <= 0) burstLeft_ = burstShots;
    shoot();
    // With burstShots at 3, the count falls to 2, 1 and 0: two waits of shotInterval, then one
    // burstPause. A burst broken off by a lost view goes on with the shots it had left.
    nextShot_ = now + (--burstLeft_ > 0 ? shotInterval : burstPause);
}

// Needs a clear line both ways: from the muzzle to the player, and from the player to the
// soldier's middle. Each ray runs one unit past its target point, and a zero length is caught
// before the division.
bool CampaignSoldier::seesPlayer() const {
    const eng::SceneObject* p = player_.get();
    if (!p) return false;
    const Vec3 from = muzzlePosition();
    const Vec3 to = p->transform().position() - from;
    const float range = to.length();
    if (range <= 0 || range > fightRange) return false;
    eng::RayHit hit;
    if (!engine().part<eng::Physics>().raycast(from, to * (1 / range), range + 1, hit) ||
        !hit.transform().isChildOf(p->transform()))
        return false;
    // And the player could shoot back: from its middle, the first thing past
    // itself is this soldier's middle, not the ledge or the car its muzzle
    // alone peeks over.
    const Vec3 start = p->transform().position();
    const Vec3 back = transform().position() + Vec3{0, kMiddle, 0} - start;
    const float length = back.length();
    if (length <= 0) return true;
    // The loop takes the first hit that is not the player's own as the answer, so it relies on
    // hits_ being ordered nearest first.
    engine().part<eng::Physics>().raycastAll(start, back * (1 / length), length + 1, hits_);
    for (const eng::RayHit& h : hits_) {
        if (h.transform().isChildOf(p->transform())) continue;
        return h.transform().isChildOf(transform());
    }
    return false;
}

Vec3 CampaignSoldier::muzzlePosition() const {
    if (const eng::SceneObject* m = muzzle.get()) return m->transform().position();
    return transform().position() + Vec3{0, kMuzzleHeight, 0} + transform().forward() * kMuzzleAhead;
}

// bestGap starts as coverRange and shrinks with each find, so it is both limit and record: with a
// range of 12 and gaps of 9, 11 and 5, the 9 is taken, the 11 skipped and the 5 wins. Gaps are
// measured on the ground plane.
void CampaignSoldier::chooseCover() {
    eng::NavigationAgent* legs = agent.get();
    if (!legs) return;
    const Vec3 at = transform().position();
    const eng::SceneObject* p = player_.get();
    CoverPoint* best = nullptr;
    float bestGap = coverRange;
    for (CoverPoint* c : engine().findComponents<CoverPoint>()) {
        if (!c->free()) continue;
        const Vec3 spot = c->transform().position();
        const float gap = eng::distance(flat(spot), flat(at));
        if (gap > bestGap) continue;
        if (p && eng::distance(spot, p->transform().position()) > fightRange) continue;
        best = c;
        bestGap = gap;
    }
    // The point is claimed only once the agent accepts the destination; otherwise the soldier
    // fights from where it stands.
    if (!best || !legs->setDestination(best->transform().position())) return;
    best->occupant = this;
    cover = best;
    legs->resume();
    moving_ = true;
}

void CampaignSoldier::leaveCover() {
    // Clears the claim only while it is still this soldier's, so another occupant keeps the point.
    if (CoverPoint* c = cover.get(); c && c->occupant.get() == this) c->occupant = nullptr;
    cover = nullptr;
}

void CampaignSoldier::advance() {
    // Must come first: fight stops or redirects a walk only while cover is empty.
    leaveCover();
    eng::NavigationAgent* legs = agent.get();
    const eng::SceneObject* p = player_.get();
    if (!legs || !p || !legs->setDestination(p->transform().position())) return;
    // Lifts the stop() that fight may have given an earlier walk.
    legs->resume();
    moving_ = true;
}

// Turns about the vertical only, by at most turnSpeed * dt, and keeps the present rotation when
// the point lies straight above or below.
void CampaignSoldier::face(Vec3 at, float dt) {
    const Vec3 way = flat(at - transform().position());
    if (way.length() <= 0) return;
    transform().setRotation(eng::rotateTowards(transform().rotation(), eng::Quat::lookRotation(way), turnSpeed * dt));
}

void CampaignSoldier::shoot() {
    const eng::SceneObject* p = player_.get();
    if (!bullet || !p) return;
    const Vec3 from = muzzlePosition();
    const Vec3 way = p->transform().position() - from;
    if (way.length() <= 0) return;
    eng::Random& random = engine().random();
    const float pitch = random.range(-aimError, aimError), yaw = random.range(-aimError, aimError);
    // The aim follows the line from muzzle to player, not the body's facing, so a soldier still
    // turning shoots at the player all the same. With aimError at 2, pitch and yaw each stray by
    // up to 2 either way.
    const eng::Quat aim = eng::Quat::lookRotation(way.normalized()) * eng::Quat::euler(pitch, yaw, 0);
    fireBullet(engine(), bullet, from, aim,
               SimpleBulletSetUp{.damage = damage, .impactForce = impactForce, .speed = bulletSpeed});
}

void CampaignSoldier::die() {
    // Cleared first, so that onFrame and Alert do nothing more and the kill is reported once.
    alive = false;
    leaveCover();
    if (eng::NavigationAgent* legs = agent.get()) legs->stop();
    if (LevelManager* flow = LevelManager::m_instance.get()) flow->PlayerKilledAnEnemy();
    // Comes before the destroy, as the ragdoll component sits on this same object.
    if (auto* ragdoll = getComponent<RagdollInstantiatorNew>()) ragdoll->Die();
    engine().destroy(object());
}

// Lists the tuning values and references with the alive and alert flags; the timers, the burst
// count and moving_ stay out.
void CampaignSoldier::fields(eng::FieldTable& t) {
    t.field<&CampaignSoldier::alive>("alive");
    t.field<&CampaignSoldier::reactionTime>("reactionTime");
    t.field<&CampaignSoldier::damage>("damage");
    t.field<&CampaignSoldier::aimError>("aimError");
    t.field<&CampaignSoldier::bulletSpeed>("bulletSpeed");
    t.field<&CampaignSoldier::impactForce>("impactForce");
    t.field<&CampaignSoldier::burstShots>("burstShots");
    t.field<&CampaignSoldier::shotInterval>("shotInterval");
    t.field<&CampaignSoldier::burstPause>("burstPause");
    t.field<&CampaignSoldier::fightRange>("fightRange");
    t.field<&CampaignSoldier::turnSpeed>("turnSpeed");
    t.field<&CampaignSoldier::shotAlertRadius>("shotAlertRadius");
    t.field<&CampaignSoldier::shoutRadius>("shoutRadius");
    t.field<&CampaignSoldier::coverRange>("coverRange");
    t.field<&CampaignSoldier::seekAfter>("seekAfter");
    t.field<&CampaignSoldier::holdOff>("holdOff");
    t.field<&CampaignSoldier::bullet>("bullet");
    t.field<&CampaignSoldier::muzzle>("muzzle");
    t.field<&CampaignSoldier::senses>("senses");
    t.field<&CampaignSoldier::agent>("agent");
    t.field<&CampaignSoldier::cover>("cover");
    t.field<&CampaignSoldier::alert>("alert");
}
