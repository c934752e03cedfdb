// The level-start weapon: on the first frame the gun chosen in the main
// menu's gun shop (the store's "SelectedWeapon") goes into slot 0 of the
// inventory and is drawn. Whether this or the inventory has its first frame
// first, slot 0 ends up holding the gun-shop weapon.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class WeaponsPlayer;

class WeaponControllerScript : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The gun-shop table: the gun number the shop stores → a `weaponList` index.
    std::vector<int> GunsIndexs;
    eng::Handle<WeaponsPlayer> PlayerWeapon;

    void onFirstFrame() override;
};
