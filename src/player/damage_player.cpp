/*
 * Sends a hit of 10000 through the normal damage path, so armour still reduces it and a held
 * second life absorbs it, leaving a fifth of the maximum.
 */
#include "player/damage_player.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"
#include "player/health_controller_player.h"

void DamagePlayer::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& entering = other.object();
    if (!entering.hasTag(tag::Player)) return;
    if (auto* health = entering.getComponent<HealthControllerPlayer>()) health->ApplyDamage(10000);
}

void DamagePlayer::fields(eng::FieldTable&) {}
