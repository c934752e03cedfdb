// The player's launcher as the game's files make it: held on a jet while its
// one rocket is loaded, its sensor locks on, and the rocket it fires then
// goes for the locked jet and shoots it down.
#include <gtest/gtest.h>

#include "enemies/check_target_new.h"
#include "enemies/follow_waypoints_new.h"
#include "enemies/jet_damage.h"
#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "game_scene.h"
#include "weapons/script_weapon.h"

namespace {

constexpr float kFrame = 0.02f;
const eng::Name kFire1{"Fire1"};

struct LauncherLock : GameScene {
    LauncherLock() : GameScene(kFrame) {
        // The gun shop's gun 5, the launcher, in slot 0 of the wave level.
        engine.store().setInt("SelectedWeapon", 5);
        engine.store().setInt("SelectedLevel", LevelManager::kWaveLevel);
        engine.registerScene(1, "Game", [](eng::Engine& e) {
            game_content::content().buildScene(e, "Game");
            e.spawn(game_content::named("enemies/jet_loop"), {0, 0, 0}, {});
        });
        engine.loadSceneNow(1);
        for (CheckTargetNew* s : engine.findComponents<CheckTargetNew>()) sensor = s;
        jet = engine.findObject("JetAI");
    }

    // A frame with the jet held still 8 units down the sensor's line, inside the arena.
    void step() {
        if (jet) {
            jet->getComponent<FollowWaypointsNew>()->setEnabled(false);
            jet->transform().setPosition(sensor->transform().position() + sensor->transform().forward() * 8);
        }
        frames();
    }

    CheckTargetNew* sensor = nullptr;
    eng::Handle<eng::SceneObject> jet;
};

TEST(LauncherLockTest, LocksOnToAJetInItsSightsAndItsRocketShootsTheJetDown) {
    LauncherLock s;
    CheckTargetNew* sensor = s.sensor;
    eng::Handle<eng::SceneObject>& jet = s.jet;
    eng::Engine& engine = s.engine;
    auto step = [&] { s.step(); };
    ASSERT_TRUE(sensor && sensor->wepScript) << "the launcher carries a lock-on sensor";
    ASSERT_TRUE(jet);
    const ScriptWeapon& launcher = *sensor->wepScript;
    for (int i = 0; i < 200 && !(launcher.gunActive && launcher.bulletsLeft == 1); ++i) step();
    ASSERT_TRUE(launcher.gunActive && launcher.bulletsLeft == 1) << "drawn with its rocket loaded";
    // Not yet locked a second in; locked after the 1.5 s lock time.
    for (int i = 0; i < 50; ++i) step();
    EXPECT_EQ(jet->name(), "Jet");
    for (int i = 0; i < 30; ++i) step();
    ASSERT_EQ(jet->name(), "JetLock");
    EXPECT_FALSE(sensor->object().getComponent<eng::SoundEmitter>()->history().empty()) << "the lock beeps";

    // Without decoys, the rocket reaches the jet.
    jet->getComponent<FollowWaypointsNew>()->enabledAntiRocket = false;
    engine.input().setButton(kFire1, true);
    step();
    engine.input().setButton(kFire1, false);
    EXPECT_EQ(launcher.bulletsLeft, 0);
    for (int i = 0; i < 250 && !jet->getComponent<JetDamage>()->dead; ++i) step();
    EXPECT_TRUE(jet->getComponent<JetDamage>()->dead) << "the rocket shot the locked jet down";
}

}  // namespace
