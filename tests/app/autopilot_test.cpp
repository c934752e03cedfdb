// The autopilot's grenade, through the input service in a small arena: the
// armed player and a few targets tagged "Enemy" in front of it.
#include <gtest/gtest.h>

#include <vector>

#include "app/autopilot.h"
#include "engine/scene/engine.h"
#include "engine/physics/physics.h"
#include "game_content.h"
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
        eng::Engine engine;
        ScriptExplosives* throwables = nullptr;
        engine.registerScene(1, "Arena", [&](eng::Engine& e) {
            eng::SceneObject& ground = e.createObject("Ground");
            ground.transform().setPosition({0, -0.5f, 0});
            ground.addComponent<eng::BoxCollider>().setSize({100, 1, 100});
            e.spawn(game_content::named("combat/score-manager"));
            eng::SceneObject& player = e.spawn(game_content::named("player/armed-player"), {0, 1.02f, 0}, {});
            throwables = player.getComponentInChildren<ScriptExplosives>();
            for (const Vec3& at : c.enemies) {
                eng::SceneObject& enemy = e.createObject("Target");
                enemy.setTag(eng::Name("Enemy"));
                enemy.transform().setPosition(at);
                enemy.addComponent<eng::BoxCollider>().setSize({0.6f, 2, 0.6f});
            }
        });
        engine.loadSceneNow(1);
        Autopilot pilot(engine, {});
        engine.input().addSource(pilot);
        bool threw = false;
        for (int i = 0; i < 4 * 50 && !threw; ++i) {
            engine.frame(0.02f);
            threw = throwables->pull || throwables->readyToThrow || throwables->grenadeCount < 3;
        }
        EXPECT_EQ(threw, c.throws);
        engine.input().removeSource(pilot);
    }
}

}  // namespace
}  // namespace app
