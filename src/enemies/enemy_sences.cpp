/*
 * Turns the physics callbacks of a trigger sphere into one flag, `playerInSight`. The first frame
 * finds the sphere, the player and the owning soldier; each stay callback then filters by owner
 * and by object before paying for the cone and ray tests, and the exit callback clears the flag.
 */
#include "enemies/enemy_sences.h"

#include <algorithm>
#include <cmath>

#include "enemies/campaign_soldier.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

void EnemySences::onFirstFrame() {
    col = getComponent<eng::SphereCollider>();
    player = engine().findWithTag(tag::Player);
    enemyScript = transform().root().object().getComponent<CampaignSoldier>();
}

void EnemySences::onTriggerStay(eng::Collider& other) {
    // With no soldier on the root object this test is passed over and the sensor goes on working.
    if (const CampaignSoldier* owner = enemyScript.get(); owner && !owner->alive) return;
    if (&other.object() != player.get()) return;
    if (!sees(other.object())) return;
    playerInSight = true;
    engine().log("I SEE U!!!");
}

void EnemySences::onTriggerExit(eng::Collider& other) {
    if (&other.object() == player.get()) playerInSight = false;
}

bool EnemySences::sees(const eng::SceneObject& target) const {
    const eng::Transform& eye = transform();
    const eng::Vec3 dir = target.transform().position() - eye.position();
    // The angle is measured to either side of forward, hence the half: an opening of 110 lets in a
    // player 50 degrees off the axis and rejects one at 60.
    if (!(eng::angle(dir, eye.forward()) < fieldOfViewAngle * 0.5f)) return false;
    const eng::SphereCollider* sphere = col.get();
    if (!sphere) return false;
    // The range is the sphere's radius as the world sees it.
    const eng::Vec3 s = eye.worldScale();
    // The largest axis scale counts, without its sign, so that mirrored objects keep a positive
    // range: radius 5 under scale (1, 2, -3) reaches 15.
    const float range = sphere->radius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    eng::RayHit hit;
    const eng::Vec3 from = eye.position() + eye.up();
    const eng::Vec3 look = (target.transform().position() - from).normalized();
    if (!engine().part<eng::Physics>().raycast(from, look, range, hit, eng::kAllLayers)) return false;
    return hit.object().hasTag(tag::Player);
}

void EnemySences::fields(eng::FieldTable& t) {
    t.field<&EnemySences::fieldOfViewAngle>("fieldOfViewAngle");
    t.field<&EnemySences::playerInSight>("playerInSight");
    t.field<&EnemySences::enemyScript>("enemyScript");
    t.field<&EnemySences::col>("col");
    t.field<&EnemySences::player>("player");
}
