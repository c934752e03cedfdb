// The player's death as a level plays it: the player template walks into a
// kill zone, turns into the dead body template with its pose and velocity,
// and the kill zone ignores whatever else enters it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/damage_player.h"
#include "player/health_controller_player.h"
#include "player/look_sensitivity.h"

using namespace eng;

namespace {

constexpr float kFrame = 0.02f;
const Name kVertical{"Vertical"}, kMouseY{"Mouse Y"};

struct KillZoneScene : ::testing::Test, GameScene {
    SceneObject& zone = engine.createObject("Kill Zone");

    KillZoneScene() : GameScene(kFrame) {
        ground(40);
        engine.createObject("HUD").addComponent<LookSensitivity>();
        zone.transform().setPosition({0, 1, 4});
        auto& volume = zone.addComponent<BoxCollider>();
        volume.setSize({6, 2, 1});
        volume.setTrigger(true);
        zone.addComponent<DamagePlayer>();
    }

    SceneObject* find(const std::string& name, const Transform& under) const {
        for (const auto& o : engine.allObjects())
            if (o->name() == name && o->transform().isChildOf(under)) return o.get();
        return nullptr;
    }
    // A kinematic box standing in the zone, tagged `tag`, with its collider on itself or on a child.
    SceneObject& intruder(Name tag, bool withHealth, bool colliderOnChild) {
        SceneObject& o = engine.createObject("Intruder");
        o.setTag(tag);
        o.transform().setPosition({0, 1, 4});
        SceneObject& solid = colliderOnChild ? engine.createObject("Part", &o.transform()) : o;
        solid.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
        solid.addComponent<RigidBody>().setKinematic(true);
        if (withHealth) o.addComponent<HealthControllerPlayer>().hitPoints = 200;
        return o;
    }
};

TEST_F(KillZoneScene, WalkingInTurnsThePlayerIntoTheDeadBodyWithItsPoseAndVelocity) {
    // The player template turns into player/dead-body.
    SceneObject& player = engine.spawn(game_content::named("player/player"), {0, 1.02f, 0}, {});
    auto& health = *player.getComponent<HealthControllerPlayer>();
    auto& mover = *player.getComponent<CharacterMover>();
    frames(10);
    // Turn the view a little, then walk forward at 4 m/s into the zone.
    engine.input().setAxis(kMouseY, -1);
    frames(5);
    engine.input().setAxis(kMouseY, 0);
    engine.input().setAxis(kVertical, 1);

    SceneObject* body = nullptr;
    for (int i = 0; i < 100 && !body; ++i) {
        frames(1);
        body = engine.findObject("Player Dead Body");
    }
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(player.activeSelf());
    EXPECT_FLOAT_EQ(health.hitPoints, 200 - 10000);

    // The body stands where the player was, moving as it moved.
    EXPECT_EQ(body->transform().position(), player.transform().position());
    EXPECT_NEAR(mover.velocity().z, 4, 0.05f);
    const Vec3 v = body->getComponent<RigidBody>()->velocity();
    EXPECT_NEAR(distance(v, mover.velocity()), 0, 1e-4f);
    // Each part takes the pose of the player's part of the same name: the view
    // goes on from where the player looked.
    for (const char* part : {"Camera Holder", "Camera Animations", "kickGO", "Main Camera"}) {
        SCOPED_TRACE(part);
        SceneObject* mine = find(part, body->transform());
        SceneObject* players = find(part, player.transform());
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(players, nullptr);
        EXPECT_LT(distance(mine->transform().position(), players->transform().position()), 1e-5f);
        EXPECT_LT(angle(mine->transform().rotation(), players->transform().rotation()), 1e-3f);
    }
    const Transform& view = find("Main Camera", body->transform())->transform();
    EXPECT_NEAR(view.position().y, 0.8f, 0.1f);
    EXPECT_GT(std::fabs(view.forward().y), 0.01f);
    EXPECT_EQ(engine.findWithTag(Name("MainCamera")), &view.object());

    // The body carries the velocity on.
    const float diedAt = body->transform().position().z;
    frames(25);
    EXPECT_GT(body->transform().position().z, diedAt + 0.5f);
}

struct IntruderCase {
    const char* name;
    bool taggedPlayer;
    bool withHealth;
    bool colliderOnChild;
};

class KillZoneIntruder : public KillZoneScene, public ::testing::WithParamInterface<IntruderCase> {};

TEST_P(KillZoneIntruder, OnlyThePlayersOwnColliderCounts) {
    const IntruderCase& c = GetParam();
    SceneObject& o = intruder(c.taggedPlayer ? tag::Player : tag::Untagged, c.withHealth, c.colliderOnChild);
    frames(5);
    EXPECT_TRUE(o.activeSelf());
    if (auto* health = o.getComponent<HealthControllerPlayer>()) {
        EXPECT_FLOAT_EQ(health->hitPoints, 200);
    }
    EXPECT_TRUE(engine.log().lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KillZoneIntruder,
                         ::testing::Values(IntruderCase{"HealthWithoutTheTag", false, true, false},
                                           IntruderCase{"TaggedWithoutHealth", true, false, false},
                                           IntruderCase{"TaggedColliderOnAChild", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillZoneScene, APlayerStandingInsideIsHitOnTheFirstStep) {
    SceneObject& o = intruder(tag::Player, true, false);
    auto& health = *o.getComponent<HealthControllerPlayer>();
    engine.frame(kFrame);
    EXPECT_FLOAT_EQ(health.hitPoints, 200 - 10000);
}

}  // namespace
