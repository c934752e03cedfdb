// Stands in for the soldier AI package's enemy: a small, data-driven soldier
// whose settings are all fields of its template (enemies/campaign-soldier).
//
//   guarding   stands where the level put it, or walks its waypoints when
//              its object carries a FollowWaypointsNew with some
//   alert      its senses (EnemySences, a child) see the player, a shot of
//              the player's passes within `shotAlertRadius`, or it is hit;
//              an alert soldier calls the others of its group within
//              `shoutRadius` to arms and, no longer guarding, switches its
//              senses and their sight sphere off (the sphere would otherwise
//              stay a 25 m trigger that a helicopter's rotor strikes)
//   fighting   faces the player and, `reactionTime` after it last came to
//              see the player, fires bursts of `burstShots` bullets (the
//              simple bullet, `damage` each, straying up to `aimError`
//              degrees) while nothing stands between its muzzle and the
//              player within `fightRange` and the player could shoot back
//              at its chest; it first runs over the navigation
//              mesh to the nearest free cover point (CoverPoint) within
//              `coverRange`, and walks toward the player when it has not
//              seen the player for `seekAfter` seconds or stands too far,
//              no nearer than `holdOff`
//   dead       when its health (the EnemyDamageNew on its object) runs out:
//              reports the kill to the level flow, frees its cover point and
//              swaps itself for its ragdoll (RagdollInstantiatorNew)
//
// A SoldierDifficulty on an object above it overrides the reaction time,
// the aim error and the damage when it first acts: that is how a level
// sets its difficulty.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/template.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

namespace eng {
class NavigationAgent;
class SceneObject;
}  // namespace eng
class CoverPoint;
class EnemySences;
class ScriptWeapon;

class CampaignSoldier : public eng::Component {
public:
    // Read by its senses (EnemySences): a dead soldier sees nothing.
    bool alive = true;
    // --- Fighting -------------------------------------------------------------------
    // Seconds from coming to see the player to the first shot.
    float reactionTime = 1;
    // Bullets: `damage` each, straying up to `aimError` degrees from the aim.
    float damage = 3;
    float aimError = 6;
    float bulletSpeed = 150;
    float impactForce = 5;
    // A burst: this many shots this far apart, then a pause.
    std::int32_t burstShots = 3;
    float shotInterval = 0.15f;
    float burstPause = 2;
    // It shoots at the player only this near, turning toward it at `turnSpeed` degrees a second.
    float fightRange = 35;
    float turnSpeed = 270;
    // --- Waking and moving ------------------------------------------------------------
    // A shot of the player's passing this near its chest wakes it; awake,
    // it calls the others of its group this near.
    float shotAlertRadius = 5;
    float shoutRadius = 15;
    // It runs to cover no farther than this, and walks toward the player
    // after this many seconds without seeing it.
    float coverRange = 20;
    float seekAfter = 4;
    // Walking toward the player, it stops this near (flat metres).
    float holdOff = 8;
    // The simple bullet it fires, from `muzzle`.
    eng::Template bullet;
    eng::Handle<eng::SceneObject> muzzle;
    // --- Found on the first frame -------------------------------------------------
    eng::Handle<EnemySences> senses;
    eng::Handle<eng::NavigationAgent> agent;
    // The cover point it holds or runs to.
    eng::Handle<CoverPoint> cover;
    bool alert = false;

    // Turns it alert (it is already: nothing).
    void Alert();
    // "ApplyDamage": a hit wakes it; its health takes the damage.
    void ApplyDamage(float damage);

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);
    static void fields(eng::FieldTable& t);

private:
    // The player, its firearms, the soldier's senses and legs, the level's difficulty: once.
    void lookAround();
    void takeDifficulty();
    // Guarding: the senses and the player's shots, a few times a second.
    void watch();
    bool shotPassedNear();
    void fight(float dt, double now);
    // The player in view of the muzzle and within range.
    bool seesPlayer() const;
    eng::Vec3 muzzlePosition() const;
    void chooseCover();
    void leaveCover();
    void advance();
    void face(eng::Vec3 at, float dt);
    void shoot();
    void die();

    eng::Handle<eng::SceneObject> player_;
    std::vector<eng::Handle<ScriptWeapon>> playerGuns_;
    std::vector<std::int32_t> gunRounds_;
    double nextLook_ = 0, aimFrom_ = 0, lastSeen_ = 0, nextShot_ = 0;
    std::int32_t burstLeft_ = 0;
    // The sight check's ray hits, kept to spare an allocation each look.
    mutable std::vector<eng::RayHit> hits_;
    bool inView_ = false, moving_ = false, lookedAround_ = false;
};
