// The six guns' templates, each derived from the firearm base: the parts the
// base wires (pivot to gun, gun to its Kick, Muzzle and animation driver)
// land in each gun's own copy under the gun's own names, the parts a gun adds
// are wired too, and what a gun file sets wins over the base.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/engine.h"
#include "game_content.h"
#include "game_scene.h"
#include "weapons/controller_weapon.h"
#include "weapons/script_weapon.h"
#include "weapons/weapon_script_animations.h"

namespace gun_templates_test {
namespace {

// The guns are read as they are spawned: no frame runs.
constexpr float kFrame = 0.02f;

struct Gun {
    const char* templateName;
    const char* name;
    const char* bulletTemplate;
    int bulletsPerClip;
    bool flash, shellEject, laser;
};

const Gun kGuns[] = {
    {"weapons/rifle", "步枪", "combat/bullet-simple", 30, true, true, false},
    {"weapons/carbine", "卡宾枪", "combat/bullet-simple", 24, true, false, true},
    {"weapons/pistol", "手枪", "combat/bullet-simple", 12, true, true, false},
    {"weapons/shotgun", "霰弹枪", "combat/bullet-simple", 8, true, true, false},
    {"weapons/sniper", "狙击枪", "combat/bullet", 5, true, false, false},
    {"weapons/launcher", "榴弹发射器", "enemies/homing_rocket", 1, false, false, false},
};

eng::SceneObject* below(eng::SceneObject& root, const std::string& path) {
    eng::Transform* t = root.transform().find(path);
    return t ? &t->object() : nullptr;
}

TEST(GunTemplatesTest, EachGunIsTheFirearmBaseUnderItsOwnNamesWithItsOwnPartsAndTuning) {
    for (const Gun& g : kGuns) {
        SCOPED_TRACE(g.templateName);
        GameScene s(kFrame);
        const eng::Template t = game_content::named(g.templateName);
        s.engine.spawn(t, {0, 0, 0}, {});
        eng::SceneObject& pivot = s.engine.spawn(t, {5, 0, 0}, {});
        const std::string gunName = g.name;
        EXPECT_EQ(pivot.name(), gunName + " Pivot");
        eng::SceneObject* gun = below(pivot, gunName);
        ASSERT_NE(gun, nullptr);
        auto* weapon = gun->getComponent<ScriptWeapon>();
        ASSERT_NE(weapon, nullptr);

        EXPECT_EQ(pivot.getComponent<ControllerWeapon>()->weaponScript.get(), weapon);
        EXPECT_EQ(weapon->weaponAnimationScript.get(), gun->getComponent<WeaponScriptAnimations>());
        EXPECT_EQ(weapon->kickGO.get(), below(*gun, "Kick"));
        EXPECT_EQ(weapon->bulletPosition.get(), below(*gun, "Kick/Muzzle"));
        ASSERT_NE(weapon->bulletPosition.get(), nullptr);
        EXPECT_EQ(gun->getComponent<WeaponScriptAnimations>()->soundGO.get(), below(*gun, "Reload Sounds"));

        EXPECT_EQ(weapon->muzzleFlashEnabled, g.flash);
        EXPECT_EQ(weapon->muzzleFlash.get(), below(*gun, "Kick/Muzzle/MuzzleFlash"));
        EXPECT_EQ(weapon->muzzleFlash.get() != nullptr, g.flash);
        EXPECT_EQ(weapon->shellEjectPosition.get(), below(*gun, "Kick/Shell Eject"));
        EXPECT_EQ(weapon->shellEjectPosition.get() != nullptr, g.shellEject);
        EXPECT_EQ(weapon->laserGO.get(), below(*gun, "Kick/Laser"));
        EXPECT_EQ(weapon->laserGO.get() != nullptr, g.laser);

        EXPECT_EQ(weapon->bulletTemplate.name(), g.bulletTemplate);
        EXPECT_EQ(weapon->bulletsPerClip, g.bulletsPerClip);
    }
}

}  // namespace
}  // namespace gun_templates_test
