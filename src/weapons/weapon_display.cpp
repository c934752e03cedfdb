/*
 * Registers the display parts that the weapons drive under their field names, so their values can
 * be supplied as data.
 */
#include "weapons/weapon_display.h"

#include "engine/scene/field_table.h"

void WeaponDisplay::fields(eng::FieldTable& t) {
    t.field<&WeaponDisplay::ScopeRoot>("ScopeRoot");
    t.field<&WeaponDisplay::BackScope>("BackScope");
    t.field<&WeaponDisplay::ScopeCenter>("ScopeCenter");
    t.field<&WeaponDisplay::Slots>("Slots");
    t.field<&WeaponDisplay::AnimSlot1>("AnimSlot1");
    t.field<&WeaponDisplay::AnimSlot2>("AnimSlot2");
}
