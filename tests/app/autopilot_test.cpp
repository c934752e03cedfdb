// The autopilot's grenade, through the input service in a small arena: the
// armed player and a few targets tagged "Enemy" in front of it.
#include <gtest/gtest.h>

#include <vector>

#include "app/autopilot.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game_content.h"
#include "game_scene.h"
#include "weapons/throwables.h"

namespace app {
namespace {

using eng::Vec3;

TEST(AutopilotTest, ThrowsAGrenadeAtACloseCrowdOnlyWhenNoneIsTooNear) {
    struct Case {
        const char* what;
        std::vector<Vec3> enemies;
        bool throws;
    } cases[] = {
        {"a crowd of four at 9 m", {{-1, 1, 9}, {0, 1, 9.5f}, {1, 1, 9}, {0, 1, 8.5f}}, true},
        {"two are no crowd", {{-1, 1, 9}, {1, 1, 9}}, false},
        {"one too near for the blast", {{-1, 1, 9}, {0, 1, 9.5f}, {1, 1, 9}, {0.5f, 1, 3}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene s(0.02f);
        // Filled in by the scene's builder below, which runs inside loadSceneNow; it must not be
        // used before that call.
        ScriptExplosives* throwables = nullptr;
        s.engine.registerScene(1, "Arena", [&](eng::Engine& e) {
            s.ground(100);
            e.spawn(game_content::named("combat/score-manager"));
            eng::SceneObject& player = e.spawn(game_content::named("player/armed-player"), {0, 1.02f, 0}, {});
            throwables = player.getComponentInChildren<ScriptExplosives>();
            for (const Vec3& at : c.enemies) {
                eng::SceneObject& enemy = s.box("Target", at, {0.6f, 2, 0.6f});
                enemy.setTag(eng::Name("Enemy"));
            }
        });
        s.engine.loadSceneNow(1);
        Autopilot pilot(s.engine, {});
        s.engine.input().addSource(pilot);
        bool threw = false;
        // 4 * 50 frames of 0.02 s give the pilot 4 s of simulated time to begin a throw. The first
        // sign ends the loop, while a case that expects no throw runs the whole 4 s.
        for (int i = 0; i < 4 * 50 && !threw; ++i) {
            s.frames();
            // The signs cover a throw under way as well as one already spent, which leaves fewer
            // than 3 grenades.
            threw = throwables->pull || throwables->readyToThrow || throwables->grenadeCount < 3;
        }
        EXPECT_EQ(threw, c.throws);
        // The pilot lives for one case only, so it leaves the input service before it is
        // destroyed. The check above is an EXPECT so that a failure still gets here.
        s.engine.input().removeSource(pilot);
    }
}

}  // namespace
}  // namespace app
