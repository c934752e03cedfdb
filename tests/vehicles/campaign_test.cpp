// A campaign level played through with scripted input on the vehicle scene:
// the drop with the parachute, the walk to the buggy, a drive into a
// soldier, the walk to the helicopter and the take-off. The level's
// objectives are met in order by the real vehicles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/reload_current_level_new.h"
#include "vehicle_scene.h"
#include "vehicles/parachute_script_new.h"

namespace vehicle_scene {
namespace {

// Stands in for the soldier package's hit box: the buggy's "Damage" kills it, once.
class RunOverSoldier : public eng::Component {
public:
    void Damage(int) {
        if (dead_) return;
        dead_ = true;
        LevelManager::m_instance->PlayerKilledAnEnemy();
    }
    static void answers(eng::AnswerTable& t) { t.on<&RunOverSoldier::Damage>(msg::Damage); }

private:
    bool dead_ = false;
};

class CampaignTest : public VehicleScene {
protected:
    // Which objectives are met, as "1234" with a dash for each one not yet met.
    std::string objectives() {
        const Levels& l = level();
        return std::string(l.Parashot ? "1" : "-") + (l.GetinCar ? "2" : "-") + (l.GoCity ? "3" : "-") +
               (l.GetHeli ? "4" : "-");
    }
    // Frames until `done`, noting every change of the objectives.
    template <class F>
    int playUntil(F done, int limit = 2000) {
        return framesUntil(
            [&] {
                if (objectives() != seen.back()) seen.push_back(objectives());
                return done();
            },
            limit);
    }
    std::vector<std::string> seen;
};

TEST_F(CampaignTest, DropDriveAndFlyMeetTheObjectivesInOrder) {
    level().EnemyKills = 1;
    // The player falls from 60 m; the buggy, a soldier and the helicopter lie ahead along +z.
    spawnPlayer({0, 60, 0}, 0, 0);
    eng::SceneObject& bone = child("Parachute Bone", *player, {0, 1, 0});
    motor->parachuteBone = &bone;
    motor->parachuteTemplate = eng::Template("Parachute", [](eng::Engine& e) -> eng::SceneObject& {
        eng::SceneObject& o = e.createObject("Parachute");
        o.addComponent<eng::SoundEmitter>();
        o.addComponent<ParachuteScriptNew>();
        return o;
    });
    Buggy buggy = spawnBuggy({0, 0, 40});
    eng::SceneObject& soldier = box("Soldier", {0, 1, 75}, {1, 2, 1});
    soldier.addComponent<RunOverSoldier>();
    Helicopter heli = spawnHelicopter({-3, 0, 110});
    level().Parashot = false;
    seen = {objectives()};

    // The drop: Space after more than a second of free fall, then the glide down.
    frames(65);
    press(eng::Key::Space);
    ASSERT_TRUE(motor->parachute);
    ASSERT_GT(playUntil([&] { return motor->grounded; }), 0);
    frames(1);
    EXPECT_FALSE(motor->parachute);

    // Walk up to the buggy until the use hint shows, and get in.
    axes(0, 1);
    ASSERT_GT(playUntil([&] { return hud->ShowInfo; }), 0);
    axes(0, 0);
    press(eng::Key::E);
    ASSERT_TRUE(buggy.seating->inCar);
    seconds(0.5f);

    // Drive into the soldier.
    axes(0, 1);
    ASSERT_GT(playUntil([&] { return level().GoCity; }, 1500), 0);
    axes(0, 0);
    seconds(0.5f);

    // Out, and on foot to the helicopter.
    press(eng::Key::E);
    ASSERT_GT(playUntil([&] { return player->activeSelf(); }, 100), 0);
    seconds(0.5f);
    axes(0, 1);
    ASSERT_GT(playUntil([&] { return hud->ShowInfo; }, 3000), 0);
    axes(0, 0);
    press(eng::Key::E);
    ASSERT_TRUE(heli.boarding->inCar);

    // Take off.
    ASSERT_GT(playUntil([&] { return heli.body->transform().position().y > 5; }, 500), 0);
    frames(1);

    EXPECT_EQ(seen, (std::vector<std::string>{"----", "1---", "12--", "123-", "1234"}));
    EXPECT_TRUE(flow->m_Completed);
    EXPECT_NE(flow->object().getComponent<ReloadCurrentLevelNew>(), nullptr);
    EXPECT_FALSE(hud->RootCross->object().activeSelf());
}

}  // namespace
}  // namespace vehicle_scene
