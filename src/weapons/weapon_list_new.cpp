/*
 * Registers the fields of one weapon record, its object links as well as its live state flags.
 */
#include "weapons/weapon_list_new.h"

#include "engine/scene/field_table.h"
#include "weapons/controller_weapon.h"
#include "weapons/script_weapon.h"

void WeaponListNew::fields(eng::FieldTable& t) {
    t.field<&WeaponListNew::weaponName>("weaponName");
    t.field<&WeaponListNew::weaponGO>("weaponGO");
    t.field<&WeaponListNew::wepController>("wepController");
    t.field<&WeaponListNew::weapon>("weapon");
    t.field<&WeaponListNew::weaponToDrop>("weaponToDrop");
    // Zero is allowed and means no pause; the inventory passes this value straight to its timed
    // wait.
    t.field<&WeaponListNew::wepSwitchTime>("wepSwitchTime").atLeast(0).unit("s");
    t.field<&WeaponListNew::showAmmo>("showAmmo");
    t.field<&WeaponListNew::selected>("selected");
    t.field<&WeaponListNew::inUse>("inUse");
}
