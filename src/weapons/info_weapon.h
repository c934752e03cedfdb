// What the inventory's look-at ray reads off the objects it meets: the label
// of a weapon lying in the world (a pickup), and the offer of a buy station
// (an object tagged "BuyWeapons").
#pragma once

#include <string>

#include "engine/scene/component.h"

// On a pickup's collider object.
class InfoWeapon : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Index into the inventory's weapon list.
    int weaponIndex = 0;
    std::string weaponName;
};

// On a buy station.
class InfoBuyWeapon : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // Shown, and compared with the drawn weapon's name for ammunition.
    std::string weaponName;
    // Index into the inventory's weapon list.
    int weaponIndex = 0;
    int weaponPrice = 0;
    int ammoPrice = 25;
    // Added to the reserve per ammunition purchase.
    int ammoAmount = 30;
    // The offer is one sentry-gun unit (at `weaponPrice`), not a weapon.
    bool special = false;
};
