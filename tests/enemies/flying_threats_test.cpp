// The flying threats in an empty sky: a jet flying its waypoint loop,
// turning and banking, giving up a waypoint it cannot reach and dropping
// decoys on "ChangeTarget"; the launcher's lock-on renaming the jet and
// beeping; the lock marker on the jet; the homing rocket's chase; the bird
// and the constant mover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "enemies/check_target_new.h"
#include "enemies/flying_movers.h"
#include "enemies/follow_waypoints_new.h"
#include "enemies/homing_rocket.h"
#include "enemies/jet_damage.h"
#include "enemies/keep_size_new.h"
#include "engine/media/audio.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game/damage.h"
#include "game_content.h"
#include "game_scene.h"
#include "weapons/script_weapon.h"

namespace {

using eng::Vec3;

constexpr float kFrame = 0.02f;

eng::Template decoyTemplate() {
    return {"Flare", [](eng::Engine& e) -> eng::SceneObject& {
                eng::SceneObject& flare = e.createObject("Flare");
                flare.addComponent<eng::SphereCollider>().setRadius(0.5f);
                auto& body = flare.addComponent<eng::RigidBody>();
                body.setUseGravity(false);
                return flare;
            }};
}

struct Sky : GameScene {
    Sky() : GameScene(kFrame) {}

    eng::SceneObject& point(const std::string& name, Vec3 at) {
        eng::SceneObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    // A jet named "JetAI" at `at` facing +z, with a model child, a body
    // that the lock-on ray and rockets can hit, its damage, and a loop
    // through `points`.
    FollowWaypointsNew& jet(Vec3 at, const std::vector<Vec3>& points, float speed = 0) {
        eng::SceneObject& o = point("JetAI", at);
        o.addComponent<eng::BoxCollider>().setSize({6, 2, 8});
        auto& body = o.addComponent<eng::RigidBody>();
        body.setKinematic(true);
        body.setUseGravity(false);
        o.addComponent<JetDamage>();
        eng::SceneObject& model = engine.createObject("Model", &o.transform());
        auto& flight = o.addComponent<FollowWaypointsNew>();
        flight.jetModel = &model;
        flight.speed = speed;
        flight.rotationSpeed = 1;
        flight.tiltSpeed = 2;
        flight.antiRocket = decoyTemplate();
        flight.enabledAntiRocket = true;
        for (std::size_t k = 0; k < points.size(); ++k)
            flight.waypoint.emplace_back(&point("WP" + std::to_string(k), points[k]));
        return flight;
    }
};

// --- The jet ---------------------------------------------------------------------------------------------

TEST(FollowWaypointsNewTest, ArrivingWithinFifteenUnitsTakesTheNextWaypointAndTheLastLeadsToTheFirst) {
    Sky s;
    FollowWaypointsNew& jet = s.jet({0, 100, 0}, {{0, 100, 10}, {0, 100, 12}});
    jet.takeNextWPTimer = 5;
    s.frames(1);
    EXPECT_EQ(jet.currentWaypoint, 1);
    EXPECT_NEAR(jet.takeNextWPTimer, kFrame, 1e-6);
    s.frames(1);
    EXPECT_EQ(jet.currentWaypoint, 0);
}

TEST(FollowWaypointsNewTest, AWaypointNeverReachedIsGivenUpAfterTenPointSevenSecondsAndTheLoopWraps) {
    Sky s;
    FollowWaypointsNew& jet = s.jet({0, 100, 0}, {{0, 100, 5000}, {5000, 100, 0}, {0, 100, -5000}});
    // Quarter-second frames: 10.5 s is not past 10.7, 10.75 s is.
    const struct {
        int frames;
        int waypoint;
    } steps[] = {{42, 0}, {1, 1}, {42, 1}, {1, 2}, {43, 0}};
    for (const auto& step : steps) {
        s.frames(step.frames, 0.25f);
        EXPECT_EQ(jet.currentWaypoint, step.waypoint) << "after " << s.engine.time().time << " s";
    }
}

TEST(FollowWaypointsNewTest, FliesForwardTurnsTowardTheWaypointAndBanksIntoTheTurn) {
    Sky s;
    FollowWaypointsNew& jet = s.jet({0, 100, 0}, {{1000, 100, 0}}, 50);
    s.frames(10);
    const eng::Transform& t = jet.transform();
    EXPECT_GT(t.position().z, 0.f);
    EXPECT_GT(t.forward().x, 0.f) << "turns right, toward the waypoint";
    // Banked right: the model's up axis leans toward the turn.
    EXPECT_GT(jet.jetModel->transform().up().x, 0.1f);
}

TEST(FollowWaypointsNewTest, ChangeTargetDropsTwoDecoysATenthOfASecondApartPlusAFrame) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "decoys on" : "decoys off");
        Sky s;
        FollowWaypointsNew& jet = s.jet({0, 100, 0}, {{0, 100, 5000}});
        jet.enabledAntiRocket = enabled;
        s.frames(1);
        jet.object().setName("JetLock");
        // As the rocket sends it: upward from what it goes for.
        jet.jetModel->send(msg::ChangeTarget, {}, eng::Reach::Upward);
        std::vector<int> decoys;
        for (int k = 0; k < 15; ++k) {
            s.frames(1);
            decoys.push_back(static_cast<int>(s.count("AntiRocket")));
        }
        if (!enabled) {
            EXPECT_EQ(decoys, std::vector<int>(15, 0));
            EXPECT_EQ(jet.name(), "JetLock");
            continue;
        }
        // Frames 5 and 11: 0.1 s, a frame, 0.1 s.
        const std::vector<int> expected{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
        EXPECT_EQ(decoys, expected);
        EXPECT_EQ(jet.name(), "JetAI") << "renamed free of the lock";
        // Thrown ahead, at 20 units a second along the jet's forward axis.
        for (const auto& o : s.engine.allObjects())
            if (o->name() == "AntiRocket") {
                EXPECT_NEAR(o->getComponent<eng::RigidBody>()->velocity().z, 20, 1e-3);
            }
    }
}

// --- The lock-on ---------------------------------------------------------------------------------------

// A launcher at the origin aiming along +z with its sensor, and a jet 50 ahead.
struct LockScene : Sky {
    eng::SceneObject& launcher = point("Launcher", {0, 100, -50});
    ScriptWeapon& weapon = launcher.addComponent<ScriptWeapon>();
    CheckTargetNew& sensor = launcher.addComponent<CheckTargetNew>();
    eng::SoundEmitter& emitter = launcher.addComponent<eng::SoundEmitter>();
    FollowWaypointsNew& flight = jet({0, 100, 0}, {{0, 100, 5000}});
    eng::SceneObject& target = flight.object();

    LockScene() {
        // Only its state is read: the firearm's own frame work stays off.
        weapon.setEnabled(false);
        weapon.gunActive = true;
        weapon.bulletsLeft = 1;
        sensor.timeToSetTarget = 2;
        sensor.timer = 2;
        sensor.distance = 200;
        sensor.wepScript = &weapon;
        sensor.hitTargetSound = eng::makeSound("Beep", 0.05f);
        // The jet holds still, in the sensor's line.
        flight.setEnabled(false);
    }
    std::vector<double> beeps() const {
        std::vector<double> times;
        for (const eng::PlayedSound& p : emitter.history()) times.push_back(p.time);
        return times;
    }
};

TEST(CheckTargetNewTest, IdleUnlessTheDrawnLauncherHasExactlyOneShotLeft) {
    const struct {
        bool active;
        int bulletsLeft;
    } cases[] = {{true, 0}, {true, 2}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", shots " << c.bulletsLeft);
        LockScene s;
        s.weapon.gunActive = c.active;
        s.weapon.bulletsLeft = c.bulletsLeft;
        s.frames(150);
        EXPECT_EQ(s.target.name(), "JetAI");
        EXPECT_FALSE(s.sensor.target);
        EXPECT_EQ(s.emitter.playCount(), 0);
    }
}

TEST(CheckTargetNewTest, LocksAfterTheLockTimeWithQuickeningBeepsAndLetsGoOnceOutOfSightAsLong) {
    LockScene s;
    s.frames(1);
    EXPECT_EQ(s.target.name(), "Jet");
    EXPECT_EQ(s.sensor.target.get(), &s.target);
    s.frames(98);
    EXPECT_EQ(s.target.name(), "Jet");
    s.frames(2);
    EXPECT_EQ(s.target.name(), "JetLock");

    // Beeps from when the count went under 1.5, ever closer together.
    const std::vector<double> beeps = s.beeps();
    ASSERT_GE(beeps.size(), 4u);
    EXPECT_GT(beeps.front(), 0.5);
    EXPECT_LT(beeps.back() - beeps[beeps.size() - 2], beeps[1] - beeps[0]);

    // The jet leaves the line: the count climbs back and the target goes after 2 s.
    s.target.transform().setPosition({500, 100, 0});
    s.frames(90);
    EXPECT_EQ(s.target.name(), "JetLock");
    s.frames(20);
    EXPECT_EQ(s.target.name(), "JetAI");
    EXPECT_FALSE(s.sensor.target);
}

TEST(KeepSizeNewTest, TheMarkerKeepsItsScreenSizeFacesTheCameraAndShowsTheLockByTheJetsName) {
    Sky s;
    eng::SceneObject& camera = s.point("Camera", {0, 0, 0});
    camera.setTag(eng::Name("MainCamera"));
    camera.transform().setRotation(eng::Quat::euler(0, 30, 0));
    eng::SceneObject& jet = s.point("JetAI", {0, 0, 40});
    eng::SceneObject& marker = s.engine.createObject("Marker", &jet.transform());
    auto& shown = marker.addComponent<eng::Renderer>();
    auto& keep = marker.addComponent<KeepSizeNew>();
    keep.adjust = 0.05f;
    keep.col = &jet;
    keep.hitTexture.mainTexture = eng::makeTexture("Locking");
    keep.hitLockTexture.mainTexture = eng::makeTexture("Locked");

    const struct {
        const char* name;
        bool shown;
        const char* texture;
    } cases[] = {
        {"JetAI", false, nullptr}, {"Jet", true, "Locking"}, {"JetLock", true, "Locked"}, {"JetAI", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jet.setName(c.name);
        s.frames(1);
        EXPECT_EQ(shown.enabled(), c.shown);
        if (c.texture) {
            EXPECT_EQ(shown.material().mainTexture->name, c.texture);
        }
    }
    EXPECT_NEAR(marker.transform().localScale().x, 2, 1e-4);
    EXPECT_EQ(marker.transform().localScale().z, 0);
    EXPECT_NEAR(eng::dot(marker.transform().forward(), camera.transform().forward()), 1, 1e-4);
}

// --- The rocket ------------------------------------------------------------------------------------------

eng::SceneObject& launchRocket(Sky& s, Vec3 at) {
    static const eng::Template rocket{"Rocket", [](eng::Engine& e) -> eng::SceneObject& {
                                          eng::SceneObject& o = e.createObject("Rocket");
                                          o.addComponent<HomingRocket>().turnSpeed = 180;
                                          return o;
                                      }};
    return fireBullet(s.engine, rocket, at, {}, RocketSetUp{.damage = 100, .speed = 60});
}

TEST(HomingRocketTest, ALockedJetDropsDecoysWhenTheRocketClosesInAndTheRocketGoesForThem) {
    Sky s;
    FollowWaypointsNew& flight = s.jet({30, 100, 150}, {{30, 100, 5000}});
    flight.setEnabled(false);
    flight.object().setName("JetLock");
    eng::Handle<HomingRocket> rocket = &launchRocket(s, {0, 100, 0}).requireComponent<HomingRocket>();
    s.frames(24);
    EXPECT_FALSE(rocket->target) << "not before 0.5 s";
    s.frames(2);
    EXPECT_EQ(rocket->target.get(), &flight.object());
    // Within 80 units the jet is warned: its first decoy comes 0.1 s later,
    // and the rocket turns to it in the next frame.
    int frames = 0;
    while (s.count("AntiRocket") == 0 && frames++ < 200) s.frames(1);
    ASSERT_EQ(s.count("AntiRocket"), 1u);
    EXPECT_EQ(flight.name(), "JetAI");
    s.frames(1);
    ASSERT_TRUE(rocket);
    EXPECT_EQ(rocket->target->name(), "AntiRocket");
    s.frames(100);
    EXPECT_EQ(s.count("AntiRocket"), 2u);
    EXPECT_FALSE(rocket) << "spent on a decoy";
    EXPECT_FALSE(flight.object().getComponent<JetDamage>()->dead);
}

TEST(HomingRocketTest, ARocketThatReachesAJetWithoutDecoysShootsItDown) {
    Sky s;
    FollowWaypointsNew& flight = s.jet({20, 100, 100}, {{20, 100, 5000}});
    flight.enabledAntiRocket = false;
    flight.setEnabled(false);
    eng::SceneObject& jet = flight.object();
    jet.setName("JetLock");
    jet.getComponent<JetDamage>()->removeAfter = 100;
    // A handle, as the rocket is freed once spent.
    const eng::Handle<eng::SceneObject> rocket(&launchRocket(s, {0, 100, 0}));
    s.frames(200);
    EXPECT_TRUE(!rocket || rocket->destroyRequested() || !s.count("Rocket"));
    EXPECT_TRUE(jet.getComponent<JetDamage>()->dead);
    const float y = jet.transform().position().y;
    s.frames(50);
    EXPECT_LT(jet.transform().position().y, y - 1) << "falls";
}

// --- Birds and the constant mover ---------------------------------------------------------------------------

TEST(EagleMoverTest, FliesFromPointToPointAndStartsOverAfterTheLast) {
    Sky s;
    eng::SceneObject& bird = s.point("Eagle", {0, 50, 0});
    auto& mover = bird.addComponent<EagleMover>();
    mover.speed = 10;
    mover.Targets = {&s.point("A", {0, 50, 20}), &s.point("B", {20, 50, 20})};
    s.frames(50);
    EXPECT_NEAR(bird.transform().position().z, 10, 1e-3);
    EXPECT_NEAR(bird.transform().forward().z, 1, 1e-4) << "faces where it flies";
    EXPECT_NEAR(mover.step, 0.2f, 1e-6);
    s.frames(50);  // within 3 of A
    EXPECT_EQ(mover.CurrentTargetNumber, 1);
    s.frames(100);  // past B
    EXPECT_EQ(mover.CurrentTargetNumber, 0);
}

TEST(FlyTest, MovesPointFourUnitsAFrameAlongItsOwnBackwardAxisWhateverTheFrameLength) {
    for (float dt : {0.01f, 0.1f}) {
        Sky s;
        eng::SceneObject& o = s.point("Cloud", {0, 0, 0});
        o.transform().setRotation(eng::Quat::euler(0, 90, 0));
        o.addComponent<fly>();
        s.frames(10, dt);
        EXPECT_NEAR(o.transform().position().x, -4, 1e-4) << dt;
    }
}

// The game's sky (enemies/jet_loop): the jet flies at its first waypoint
// with its marker hidden, drops its two decoys when a rocket warns it and
// bursts when shot down, and the bird heads for its first point.
TEST(FollowWaypointsNewTest, TheGamesJetLoopFliesDropsDecoysFallsAndItsBirdFlies) {
    Sky s;
    eng::SceneObject& sky = s.engine.spawn(game_content::named("enemies/jet_loop"));
    eng::SceneObject& jet = sky.transform().find("JetAI")->object();
    eng::SceneObject& eagle = sky.transform().find("Eagle")->object();
    const Vec3 wp0 = sky.transform().find("WP 0")->position();
    const float jetAway = eng::distance(jet.transform().position(), wp0);
    const Vec3 eagleFrom = eagle.transform().position();
    s.frames(50);
    EXPECT_NEAR(eng::distance(jet.transform().position(), wp0), jetAway - 40, 1);
    EXPECT_FALSE(jet.transform().find("Lock Marker")->object().getComponent<eng::Renderer>()->enabled());
    EXPECT_NEAR(eng::distance(eagle.transform().position(), eagleFrom), 8, 0.1f);

    jet.send(msg::ChangeTarget, {}, eng::Reach::Upward);
    s.frames(20);
    EXPECT_EQ(s.count("AntiRocket"), 2u);

    // Shot down: it bursts at once and is gone ten seconds later.
    jet.send(msg::ApplyDamage, 5000.f, eng::Reach::Upward);
    s.frames(1);
    EXPECT_EQ(s.count("Sentry gun explosion"), 1u);
    s.frames(501);
    EXPECT_EQ(s.count("JetAI"), 0u);
}

}  // namespace
