/*
 * Binds the members of two plain data components to their field names; there is no logic here
 * beyond that.
 */
#include "weapons/info_weapon.h"

#include "engine/scene/field_table.h"

void InfoBuyWeapon::fields(eng::FieldTable& t) {
    t.field<&InfoBuyWeapon::weaponName>("weaponName");
    t.field<&InfoBuyWeapon::weaponIndex>("weaponIndex");
    t.field<&InfoBuyWeapon::weaponPrice>("weaponPrice");
    // The one field here with a lower bound: a negative price would turn a purchase into a gain.
    t.field<&InfoBuyWeapon::ammoPrice>("ammoPrice").atLeast(0).unit("gold");
    t.field<&InfoBuyWeapon::ammoAmount>("ammoAmount");
    t.field<&InfoBuyWeapon::special>("special");
}

void InfoWeapon::fields(eng::FieldTable& t) {
    t.field<&InfoWeapon::weaponIndex>("weaponIndex");
    t.field<&InfoWeapon::weaponName>("weaponName");
}
