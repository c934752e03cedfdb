/*
 * Gives monsters their shared base: a lookup of the player by tag for derived classes to call, and
 * the table that names health, player, agent and animator as fields.
 */
#include "enemies/base_monster.h"

#include "engine/media/state_controller.h"
#include "engine/navigation/navigation.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "game/damage.h"

eng::Handle<eng::SceneObject> BaseMonster::findPlayer() const { return engine().findWithTag(tag::Player); }

void BaseMonster::fields(eng::FieldTable& t) {
    t.field<&BaseMonster::Health>("Health").atLeast(0).unit("hit points");
    t.field<&BaseMonster::curHealth>("curHealth");
    t.field<&BaseMonster::Player>("Player");
    t.field<&BaseMonster::agent>("agent");
    t.field<&BaseMonster::animator>("animator");
}
