/*
 * Puts the weapon chosen in the shop into the player's inventory on the first frame. The stored
 * gun number is mapped through `GunsIndexs` to a list entry, then the old slot content is dropped,
 * the slot is refilled and the weapon drawn, in that order.
 */
#include "weapons/weapon_controller_script.h"

#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "weapons/weapons_player.h"

void WeaponControllerScript::onFirstFrame() {
    const int gun = engine().store().getInt("SelectedWeapon");
    if (!PlayerWeapon || gun < 0 || gun >= static_cast<int>(GunsIndexs.size())) return;
    WeaponsPlayer& inventory = *PlayerWeapon;
    // With `GunsIndexs` {3, 5}, gun 1 means list entry 5.
    const int item = GunsIndexs[static_cast<std::size_t>(gun)];
    const int slot = inventory.currentWeapon;
    const auto listSize = static_cast<int>(inventory.weaponList.size());
    if (item < 0 || item >= listSize || slot < 0 || slot >= static_cast<int>(inventory.weaponsInUse.size())) return;
    // If the inventory's own first frame comes later, it fills slot 0 from this index and so picks
    // the same gun.
    inventory.selectWepSlot1 = item;
    // Has to run before the slot is overwritten, because it looks up what to drop through the
    // slot.
    inventory.DropWeapon(slot, 2);
    // The entry numbered like the slot: entry 0, the empty hand, at level start.
    if (slot < listSize) inventory.weaponList[static_cast<std::size_t>(slot)]->inUse = false;
    inventory.weaponsInUse[static_cast<std::size_t>(slot)] = inventory.weaponList[static_cast<std::size_t>(item)];
    inventory.weaponList[static_cast<std::size_t>(item)]->inUse = true;
    inventory.SelectWeapon(inventory.weaponToSelect, WeaponsPlayer::kFirearm);
}

void WeaponControllerScript::fields(eng::FieldTable& t) {
    t.field<&WeaponControllerScript::GunsIndexs>("GunsIndexs");
    t.field<&WeaponControllerScript::PlayerWeapon>("PlayerWeapon");
}
