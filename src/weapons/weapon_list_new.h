// One weapon record of the inventory: a weapon of the player model, its
// firearm and sway, what it leaves in the world when dropped, and whether it
// is drawn or occupies a slot. Slots and the weapon list share the same
// record, so a slot is a pointer to an entry of the list.
#pragma once

#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/template.h"

namespace eng {
class FieldTable;
class SceneObject;
}  // namespace eng
class ControllerWeapon;
class ScriptWeapon;

struct WeaponListNew {
    static void fields(eng::FieldTable& t);
    // Display name; compared with a buy station's name for ammunition.
    // "C4" marks the remote-charge entry, which the put-aways leave alone.
    std::string weaponName;
    // The weapon's model root.
    eng::Handle<eng::SceneObject> weaponGO;
    // The view sway, enabled only while the weapon is drawn.
    eng::Handle<ControllerWeapon> wepController;
    eng::Handle<ScriptWeapon> weapon;
    // Spawned into the world when the weapon is dropped (a rigid body at
    // its root); not set: nothing is spawned and the weapon stays in use.
    eng::Template weaponToDrop;
    // How long the put-away waits before the next selection, taken from the slot being left.
    float wepSwitchTime = 0.5f;
    // The display shows the clip count for this weapon (else a placeholder).
    bool showAmmo = false;
    // Drawn.
    bool selected = false;
    // Occupies a slot: blocks a second pickup or purchase of it.
    bool inUse = false;
};

using WeaponEntry = std::shared_ptr<WeaponListNew>;
