// The inventory as a content file sets it: the weapon list's records, and
// the slots naming entries of that list, which they share with it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/content_loader.h"
#include "engine/content_dir.h"
#include "engine/scene/engine.h"
#include "game_scene.h"
#include "weapons/components.h"
#include "weapons/weapons_player.h"

namespace {

// The file's slots [1, 0, 9] index a two-entry list: 1 gives the Pistol, 0 the bare hand, and 9
// lies past the end, so two slots remain. The checks compare record addresses, so an equal copy of
// an entry would fail them.
TEST(InventoryContent, SlotsShareTheListsEntriesByIndex) {
    ContentDir dir(std::map<std::string, std::string>{{"templates/player/inventory.json", R"({"object": {
        "name": "Weapon Holder", "components": [{"class": "WeaponsPlayer",
            "weaponsInUse": [1, 0, 9],
            "weaponList": [{"weaponName": "徒手"},
                           {"weaponName": "Pistol", "weaponGO": {"object": "Pistol"}, "showAmmo": true}]}],
        "children": [{"name": "Pistol"}]}})"}});
    eng::ComponentRegistry classes;
    registerWeaponComponents(classes);
    std::vector<eng::ContentError> errors;
    eng::Content content = eng::Content::load(dir.path(), classes, errors);
    ASSERT_TRUE(errors.empty()) << errors.front().text();

    GameScene s(0.02f);  // the slots are read as spawned: no frame runs
    // Two copies come from one template, so the last check can tell records shared inside an
    // inventory from records shared between inventories.
    for (int copy = 0; copy < 2; ++copy) {
        eng::SceneObject& holder = s.engine.spawn(content.templateNamed("player/inventory"));
        auto* inventory = holder.getComponent<WeaponsPlayer>();
        // Both sizes are asserted because the lines below index into the lists.
        ASSERT_EQ(inventory->weaponList.size(), 2u);
        ASSERT_EQ(inventory->weaponsInUse.size(), 2u) << "an index past the list is left out";
        EXPECT_EQ(inventory->weaponsInUse[0].get(), inventory->weaponList[1].get());
        EXPECT_EQ(inventory->weaponsInUse[1].get(), inventory->weaponList[0].get());
        EXPECT_EQ(inventory->weaponList[1]->weaponName, "Pistol");
        EXPECT_TRUE(inventory->weaponList[1]->showAmmo);
        // The file names the object by the string "Pistol"; after spawning, the reference must
        // lead to this holder's own child, not to the other copy's.
        EXPECT_EQ(inventory->weaponList[1]->weaponGO.get(), &holder.transform().child(0).object());
    }
    auto inventories = s.engine.findComponents<WeaponsPlayer>();
    ASSERT_EQ(inventories.size(), 2u);
    EXPECT_NE(inventories[0]->weaponList[1].get(), inventories[1]->weaponList[1].get())
        << "each copy has its own records";
}

}  // namespace
