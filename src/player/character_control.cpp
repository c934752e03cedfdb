/*
 * Puts the rifle aiming flag, and no other member, in the field table.
 */
#include "player/character_control.h"

#include "engine/scene/field_table.h"

void CharacterControl::fields(eng::FieldTable& t) { t.field<&CharacterControl::rifleAiming>("rifleAiming"); }
