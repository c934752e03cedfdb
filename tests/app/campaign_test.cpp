// The campaign played from the menu on the game's own scenes: every level's
// drop, car and helicopter, met by the autopilot through the input service
// and the UI, and the wave level after them; the soldiers' bullets reach the
// player in every level, and the autopilot's step into cover from them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/autopilot.h"
#include "app/objective_pilot.h"
#include "app/pilot_moves.h"
#include "app/run_program.h"
#include "enemies/campaign_soldier.h"
#include "enemies/cover_point.h"
#include "enemies/flying_movers.h"
#include "enemies/follow_waypoints_new.h"
#include "enemies/soldier_difficulty.h"
#include "engine/core/store.h"
#include "engine/media/render.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "flow/level_manager.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/character_control.h"
#include "player/head_look_controller.h"
#include "player/health_controller_player.h"
#include "player/player_controller.h"
#include "test_folder.h"
#include "vehicles/car_control.h"
#include "vehicles/helicopter_health_new.h"
#include "vehicles/horse_control.h"
#include "vehicles/use_helicopter_script.h"
#include "vehicles/use_vehicle_new.h"
#include "vehicles/use_vehicle_new2.h"
#include "weapons/explosions.h"
#include "world/combine_meshes.h"
#include "world/indicators.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path temp(const std::string& name) { return test_folder::path(name); }

Outcome campaign(std::vector<std::string> args) {
    args.insert(args.begin(), "campaign");
    return runProgram(args);
}

// The first campaign level, from the menu, with the autopilot at the screen.
class PilotedLevelTest : public testing::Test, public GameScene {
protected:
    PilotedLevelTest() : GameScene(1.f / 60) {
        AutopilotPlan plan;
        plan.level = 0;
        plan.rewards = false;
        pilot.emplace(engine, plan);
        engine.input().addSource(*pilot);
        game_content::content().registerScenes(engine);
        engine.loadSceneNow(0);
    }
    ~PilotedLevelTest() override { engine.input().removeSource(*pilot); }

    // Frames of 1/60 s until `done`, within `seconds` of simulated time.
    template <class F>
    bool until(F done, double seconds) {
        const double end = engine.time().unscaledTime + seconds;
        while (engine.time().unscaledTime < end) {
            frames();
            if (done()) return true;
        }
        return false;
    }
    LevelManager* flow() { return engine.activeScene() == 1 ? LevelManager::m_instance.get() : nullptr; }
    Levels& level() { return *flow()->currentLevel(); }
    PlayerController* motor() { return flow() ? flow()->m_Player->getComponent<PlayerController>() : nullptr; }
    eng::Vec3 feet() { return flow()->m_Player->transform().position(); }
    template <class T>
    T* seat() {
        return engine.findComponent<T>();
    }

    std::optional<Autopilot> pilot;
};

TEST_F(PilotedLevelTest, EachObjectiveIsMetByItsOwnStageInTurn) {
    // The drop: the parachute opens high up, and the glide lands on the marker.
    ASSERT_TRUE(until([&] { return motor() && motor()->parachute; }, 30));
    EXPECT_GT(feet().y, 40);
    ASSERT_TRUE(until([&] { return motor()->grounded; }, 30));
    EXPECT_LT(flatDistance(feet(), flow()->m_Droplocation->transform().position()), 5);
    EXPECT_FALSE(level().GetinCar);

    // The car: walked to and entered with the use key, before any kill.
    ASSERT_TRUE(until([&] { return level().GetinCar; }, 30));
    auto* buggy = level().EnemyObj->transform().find("Car")->object().getComponentInChildren<UseVehicleNew>();
    EXPECT_TRUE(buggy->inCar);
    EXPECT_EQ(flow()->m_EnemiesKilled, 0);
    const eng::Vec3 parked = buggy->vehicleScript->transform().position();

    // The drive toward the town, out short of the enemies, and the fight on foot.
    ASSERT_TRUE(until([&] { return !buggy->inCar; }, 60));
    const eng::Vec3 stopped = buggy->vehicleScript->transform().position();
    EXPECT_GT(flatDistance(stopped, parked), 10);
    // Braked 20 m short of the nearest soldier (not of whatever else the level holds) and rolled on a little.
    const eng::Transform& defenders = *level().EnemyObj->transform().find("Defenders");
    float nearest = 1e9f;
    for (std::size_t k = 0; k < defenders.childCount(); ++k)
        if (defenders.child(k).object().hasTag(eng::Name("Enemy")))
            nearest = std::fmin(nearest, flatDistance(defenders.child(k).position(), stopped));
    EXPECT_GT(nearest, 10);
    EXPECT_LT(nearest, 22);
    EXPECT_FALSE(level().GoCity);
    ASSERT_TRUE(until([&] { return level().GoCity; }, 120));
    EXPECT_EQ(flow()->m_EnemiesKilled, level().EnemyKills);

    // The helicopter, shown by the last objective, boarded the same way; the level completes.
    ASSERT_TRUE(until([&] { return level().GetHeli; }, 60));
    EXPECT_TRUE(seat<UseHelicopterScript>()->inCar);
    ASSERT_TRUE(until([&] { return flow()->m_LevelPanels[LevelManager::kCompletePanel]->activeSelf(); }, 30));
    EXPECT_EQ(pilot->tally().vehicles, (std::vector<std::string>{"buggy", "helicopter"}));
    EXPECT_EQ(engine.store().getInt("LevelUnlocked"), 1);
}

TEST_F(PilotedLevelTest, ACarParkedOnTheWayToTheHelicopterIsWalkedRoundNotEntered) {
    ASSERT_TRUE(until(
        [&] {
            return flow() && level().GoCity && flow()->m_HeliObj->activeInHierarchy() &&
                   flow()->m_Player->activeInHierarchy();
        },
        200));
    // The buggy left in the town, set broadside four metres ahead on the way to the pad.
    eng::Transform& buggy = level()
                                .EnemyObj->transform()
                                .find("Car")
                                ->object()
                                .getComponentInChildren<UseVehicleNew>()
                                ->vehicleScript->transform();
    const eng::Vec3 pad = flow()->m_HeliObj->transform().find("Level 0 Pad")->position();
    eng::Vec3 way = pad - feet();
    way.y = 0;
    way = way.normalized();
    const eng::Vec3 ahead = feet() + way * 4.f;
    buggy.setPositionAndRotation({ahead.x, buggy.position().y, ahead.z},
                                 eng::Quat::euler(0, std::atan2(way.x, way.z) * 57.29578f + 90, 0));

    ASSERT_TRUE(until([&] { return flow()->m_LevelPanels[LevelManager::kCompletePanel]->activeSelf(); }, 90));
    EXPECT_EQ(engine.log().countStartingWith("进车了"), 1u);
    EXPECT_EQ(pilot->tally().vehicles, (std::vector<std::string>{"buggy", "helicopter"}));
}

// --- The levels' places ----------------------------------------------------------------------

// The game scene of one campaign level, built as the menu leaves it, after the level start.
class CampaignPlaceTest : public testing::Test {
protected:
    void build(int n) {
        h.emplace(1.f / 60);
        h->engine.store().setInt("SelectedLevel", n);
        game_content::content().buildScene(h->engine, "Game");
        seconds(0.5f);
    }
    void seconds(float s) {
        for (float t = 0; t < s; t += 1.f / 60) h->frames();
    }
    eng::Engine& engine() { return h->engine; }
    LevelManager& flow() { return *LevelManager::m_instance; }
    const Levels& record(int n) { return flow().m_levels[static_cast<std::size_t>(n)]; }
    eng::SceneObject& root(int n) { return game_content::at(engine(), "Campaign Targets/Level " + std::to_string(n)); }
    eng::SceneObject& part(int n, const std::string& path) {
        return game_content::at(engine(), "Campaign Targets/Level " + std::to_string(n) + "/" + path);
    }
    std::vector<eng::SceneObject*> named(const eng::SceneObject& parent, const std::string& name) {
        std::vector<eng::SceneObject*> out;
        for (std::size_t k = 0; k < parent.transform().childCount(); ++k)
            if (parent.transform().child(k).object().name() == name)
                out.push_back(&parent.transform().child(k).object());
        return out;
    }

    // One scene a level: built anew by each build().
    std::optional<GameScene> h;
};

TEST_F(CampaignPlaceTest, EachLevelShowsOnlyItsOwnPlaceWithItsDropCarDefendersCoverAndLandingPlace) {
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        build(n);
        for (int other = 0; other < 9; ++other) EXPECT_EQ(root(other).activeSelf(), other == n) << other;
        EXPECT_EQ(record(n).EnemyObj.get(), &root(n));
        // The static shell merges its meshes; the drop and the car are the level's own.
        EXPECT_NE(part(n, "Place").getComponent<CombineMeshes>(), nullptr);
        EXPECT_EQ(record(n).PlayerPos.get(), &part(n, "Drop/Sky Start"));
        EXPECT_EQ(record(n).DropPos.get(), &part(n, "Drop/Landing Zone"));
        const eng::Vec3 zone = part(n, "Drop/Landing Zone").transform().position();
        EXPECT_LT(flatDistance(flow().m_Player->transform().position(), zone), 14);
        EXPECT_LT(flatDistance(part(n, "Car").transform().position(), zone), 6);
        EXPECT_NE(part(n, "Car").getComponentInChildren<UseVehicleNew>(), nullptr);

        // More soldiers than the kills asked, each with a cover point near, none nearer the car than 20 m,
        // those on the ground on the mesh the level built of its own ground when it showed.
        const eng::SceneObject& defenders = part(n, "Defenders");
        const std::vector<eng::SceneObject*> soldiers = named(defenders, "Soldier"),
                                             cover = named(defenders, "Cover Point");
        EXPECT_GT(static_cast<int>(soldiers.size()), record(n).EnemyKills);
        EXPECT_GE(cover.size(), 4u);
        ASSERT_TRUE(engine().part<eng::Navigation>().built());
        // A soldier can run to each: it lies on the mesh, not on a roof or a stack.
        for (const eng::SceneObject* c : cover) {
            EXPECT_NE(c->getComponent<CoverPoint>(), nullptr);
            const eng::Vec3 at = c->transform().position();
            eng::Vec3 onMesh;
            EXPECT_TRUE(engine().part<eng::Navigation>().nearestPoint(at, onMesh) && eng::distance(onMesh, at) < 0.6f)
                << at.x << ", " << at.y << ", " << at.z;
        }
        int covered = 0;
        for (const eng::SceneObject* soldier : soldiers) {
            EXPECT_TRUE(soldier->activeInHierarchy());
            // On the ground, not up a tower or on a roof, where it holds its post.
            const eng::Vec3 feet = soldier->transform().position();
            eng::Vec3 onMesh;
            if (feet.y < 0.5f) {
                EXPECT_TRUE(engine().part<eng::Navigation>().nearestPoint(feet, onMesh) &&
                            flatDistance(onMesh, feet) < 0.5f)
                    << feet.x << ", " << feet.z;
            }
            EXPECT_GT(flatDistance(soldier->transform().position(), part(n, "Car").transform().position()), 30);
            for (const eng::SceneObject* c : cover)
                if (eng::distance(c->transform().position(), soldier->transform().position()) < 6) {
                    ++covered;
                    break;
                }
        }
        EXPECT_GE(covered, 4);

        // The helicopter lands near this level's fight; the other levels' pads are out of sight.
        const eng::Transform& pads = flow().m_HeliObj->transform();
        EXPECT_FALSE(flow().m_HeliObj->activeSelf());
        ASSERT_EQ(pads.childCount(), 9u);
        for (std::size_t k = 0; k < 9; ++k) {
            const float d = flatDistance(pads.child(k).position(), zone);
            if (static_cast<int>(k) == n) EXPECT_LT(d, 90);
            else EXPECT_GT(d, 700) << k;
        }
    }
}

TEST_F(CampaignPlaceTest, EachLevelSetsItsSoldiersDifficultyAndTheLaterOnesReactFaster) {
    float firstReaction = 0, lastReaction = 0;
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        build(n);
        const eng::SceneObject& defenders = part(n, "Defenders");
        const SoldierDifficulty* difficulty = defenders.getComponent<SoldierDifficulty>();
        ASSERT_NE(difficulty, nullptr);
        EXPECT_GT(difficulty->reactionTime, 0);
        EXPECT_GT(difficulty->aimError, 0);
        EXPECT_GT(difficulty->damage, 0);
        if (n > 0) {
            EXPECT_LE(difficulty->reactionTime, lastReaction);
        }
        if (n == 0) firstReaction = difficulty->reactionTime;
        lastReaction = difficulty->reactionTime;
        // Every soldier of the level took it once it acted.
        for (const eng::SceneObject* soldier : named(defenders, "Soldier")) {
            const CampaignSoldier& s = *soldier->getComponent<CampaignSoldier>();
            EXPECT_EQ(s.reactionTime, difficulty->reactionTime);
            EXPECT_EQ(s.aimError, difficulty->aimError);
            EXPECT_EQ(s.damage, difficulty->damage);
        }
    }
    EXPECT_LT(lastReaction, firstReaction);
}

TEST_F(CampaignPlaceTest, TheRanchKeepsTheRiderLookingAtItsHorseAndTheTruckItsFuel) {
    build(3);
    auto* rider = engine().findComponent<CharacterControl>();
    ASSERT_NE(rider, nullptr);
    EXPECT_TRUE(rider->object().activeInHierarchy());
    EXPECT_TRUE(rider->transform().isChildOf(root(3).transform()));
    EXPECT_NE(rider->getComponent<Indicators>(), nullptr);
    auto* horse = engine().findComponent<HorseControl>();
    ASSERT_NE(horse, nullptr);
    EXPECT_FALSE(horse->canControll);
    // The head turns toward the point the scene gives, over the horse.
    const HeadLookController& look = *rider->getComponent<HeadLookController>();
    EXPECT_LT(flatDistance(look.target, horse->transform().position()), 0.5f);
    const eng::Transform& head = look.head->transform();
    EXPECT_GT(eng::dot(head.forward(), (look.target - head.position()).normalized()), 0.999f);
    // The full can fills the truck after a drive.
    auto* truck = engine().findComponent<CarControl>();
    ASSERT_NE(truck, nullptr);
    auto* can = engine().findComponent<Jerrycan>();
    ASSERT_NE(can, nullptr);
    EXPECT_EQ(can->object().name(), "jerrycan");
    rider->currCar = truck;
    truck->fuel = 30;
    rider->Refuel(*can);
    EXPECT_EQ(truck->fuel, 100);
    EXPECT_FALSE(can->hasGas);
}

TEST_F(CampaignPlaceTest, ThePackageCarsSeatThePlayerAndJetsFlyOverMoreThanOneLevel) {
    struct Case {
        int level;
        const char* van;  // the package car, if the level has one
        int jets, flyovers;
    };
    for (const Case c : {Case{0, nullptr, 0, 2}, Case{1, "Props/Delivery Van", 0, 0}, Case{2, "Props/Farm Van", 0, 0},
                         Case{5, nullptr, 1, 0}, Case{7, nullptr, 1, 0}, Case{8, nullptr, 1, 1}}) {
        SCOPED_TRACE(c.level);
        build(c.level);
        if (c.van) {
            EXPECT_EQ(part(c.level, c.van).getComponent<UseVehicleNew2>()->PlayerObject.get(), flow().m_Player.get());
        }
        int jets = 0, flyovers = 0;
        for (auto* jet : engine().findComponents<FollowWaypointsNew>()) jets += jet->object().activeInHierarchy();
        std::vector<std::pair<fly*, eng::Vec3>> movers;
        for (auto* f : engine().findComponents<fly>())
            if (f->object().activeInHierarchy()) movers.emplace_back(f, f->transform().position());
        flyovers = static_cast<int>(movers.size());
        EXPECT_EQ(jets, c.jets);
        EXPECT_EQ(flyovers, c.flyovers);
        seconds(1);
        for (const auto& [f, from] : movers) EXPECT_GT(eng::distance(f->transform().position(), from), 20);
    }
}

TEST_F(CampaignPlaceTest, TheHelicoptersWreckBlowsUpAsItShowsAndTheLevelFails) {
    build(4);
    flow().m_HeliObj->setActive(true);
    seconds(0.1f);
    HelicopterHealthNew* health = nullptr;
    for (auto* hp : engine().findComponents<HelicopterHealthNew>())
        if (hp->object().activeInHierarchy()) health = hp;
    ASSERT_NE(health, nullptr);
    const eng::Handle<eng::SceneObject> wreck = health->deadReplacement;
    ASSERT_TRUE(wreck);
    auto* blast = wreck->getComponent<OnEnabledExpoladNew>();
    ASSERT_NE(blast, nullptr);
    ASSERT_EQ(blast->rigidb.size(), 1u);
    EXPECT_EQ(blast->rigidb[0]->object().name(), "Wreck");
    const std::size_t before = engine().findComponents<ExplosionAdvancedNew>().size();
    health->ApplyDamage(health->hitPoints + 1);
    seconds(0.5f);
    ASSERT_TRUE(wreck);
    EXPECT_TRUE(wreck->activeInHierarchy());
    EXPECT_EQ(wreck->transform().parent(), nullptr);
    EXPECT_GE(engine().findComponents<ExplosionAdvancedNew>().size(), before + 2);
    EXPECT_TRUE(flow().m_Failed);
    // The blasts, then the wreck lies for 20 s and goes.
    seconds(21);
    EXPECT_TRUE(!wreck || wreck->destroyRequested());
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) out.push_back(line);
    return out;
}

// Under fire: a wall 3 m wide, two metres before the player along +Z, and a
// soldier's eye 10 m beyond it; the player stands past the wall's right end,
// in the soldier's view.
struct CoverScene : GameScene {
    eng::SceneObject& player = engine.createObject("PlayerController");
    const eng::Vec3 eye{0, 1.4f, 12};

    CoverScene() : GameScene(1.f / 60) {
        ground(40);
        box("Wall", {0, 1, 2}, {3, 2, 0.4f});
        player.addComponent<eng::CharacterMover>().setCenter({0, 0, 0});
        player.addComponent<HealthControllerPlayer>().hitPoints = 200;
        player.transform().setPosition({2.2f, 1, 0});
        frames();
    }
};

TEST(CampaignCover, TheStepIntoCoverGoesBehindTheWallFromTheSoldiersEyes) {
    CoverScene s;
    const eng::Vec3 forward{0, 0, 1};
    const eng::Vec3 eyes[] = {s.eye};
    const pilot::Steps step = pilot::coverWay(s.engine, s.player.transform(), eyes, forward);
    // Left, toward the wall's shadow; not forward into the wall's face.
    EXPECT_LT(step.strafe, 0);
    EXPECT_LE(step.walk, 0.75f);

    // Already hidden, or with no one looking: no step.
    EXPECT_EQ(pilot::coverWay(s.engine, s.player.transform(), {}, forward).strafe, 0);
    s.player.transform().setPosition({0, 1, 0});
    s.frames();
    const pilot::Steps hidden = pilot::coverWay(s.engine, s.player.transform(), eyes, forward);
    EXPECT_EQ(hidden.walk, 0);
    EXPECT_EQ(hidden.strafe, 0);
}

TEST(CampaignCover, ItIsWantedWhileReloadingAndAfterAHitThatLeavesLessThanHalf) {
    CoverScene s;
    eng::SceneObject& soldier =
        s.engine.spawn(game_content::named("enemies/campaign-soldier"), {0, 0, 12}, eng::Quat::euler(0, 180, 0));
    soldier.getComponent<CampaignSoldier>()->Alert();
    CoverPilot cover;
    auto* health = s.player.getComponent<HealthControllerPlayer>();
    const eng::Vec3 forward{0, 0, 1};
    double time = 0;
    EXPECT_FALSE(cover.step(s.engine, s.player, forward, false, time));
    EXPECT_TRUE(cover.step(s.engine, s.player, forward, true, time += 0.3));
    // A graze at full health is no reason to hide; a hit below half is, for a while.
    health->hitPoints = 150;
    EXPECT_FALSE(cover.step(s.engine, s.player, forward, false, time += 0.3));
    health->hitPoints = 90;
    const auto hurt = cover.step(s.engine, s.player, forward, false, time += 0.3);
    ASSERT_TRUE(hurt);
    EXPECT_LT(hurt->strafe, 0);
    EXPECT_TRUE(cover.step(s.engine, s.player, forward, false, time += 2));
    EXPECT_FALSE(cover.step(s.engine, s.player, forward, false, time += 1));
}

// The summary without its last line, the wall time.
std::string withoutWallTime(const std::string& out) { return out.substr(0, out.rfind("wall time: ")); }

TEST(CampaignCommandTest, TheAutopilotPlaysEveryLevelFromTheMenuThenTheWaveLevelTheSameWayEachRun) {
    const fs::path store = temp("whole.db"), again = temp("again.db");
    const fs::path log = temp("whole.log"), againLog = temp("again.log");
    Outcome r = campaign({"--store", store.string(), "--log", log.string()});
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const std::vector<std::string> levels = linesStartingWith(r.out, "level ");
    ASSERT_EQ(levels.size(), 10u) << r.out;
    for (int n = 0; n < 9; ++n) {
        const std::string& line = levels[static_cast<std::size_t>(n)];
        EXPECT_TRUE(line.starts_with("level " + std::to_string(n) + " (")) << line;
        EXPECT_NE(line.find("): completed in "), std::string::npos) << line;
        EXPECT_NE(line.find("; objectives met: parachute, car, city, helicopter; vehicles used: buggy, helicopter; "
                            "kills against the target: "),
                  std::string::npos)
            << line;
        // The soldiers fought back: every level's bullets reached the player.
        const std::size_t taken = line.find("; damage taken: ");
        ASSERT_NE(taken, std::string::npos) << line;
        EXPECT_GT(std::stof(line.substr(taken + 16)), 0) << line;
    }
    // The last campaign level's "Next" leads to the wave level, which the first completion opened.
    EXPECT_TRUE(levels[9].starts_with("level 9 (生存模式): completed in ")) << levels[9];
    EXPECT_NE(levels[9].find("; waves cleared: "), std::string::npos) << levels[9];
    EXPECT_EQ(field(r.out, "levels completed"), "10 of 10");
    // Each first completion of a campaign level pays 2 gold and opens the next level.
    EXPECT_EQ(field(r.out, "gold in the store"), "0 -> 18");
    auto kept = eng::Store::openFile(store);
    EXPECT_EQ(kept->getInt("LevelUnlocked"), 9);
    EXPECT_EQ(kept->getInt("SurLock"), 1);

    // The same seed on a new store plays the same: the same log, the same summary.
    Outcome second = campaign({"--store", again.string(), "--log", againLog.string()});
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(withoutWallTime(second.out), withoutWallTime(r.out));
    const std::string logText = fileText(log);
    EXPECT_NE(logText.find("进车了"), std::string::npos);
    EXPECT_TRUE(logText == fileText(againLog));
}

TEST(CampaignCommandTest, ALevelNotCompletedEndsTheRunThereWithExit1) {
    const fs::path store = temp("short.db");
    Outcome r = campaign({"--store", store.string(), "--quiet", "--seconds", "20"});
    EXPECT_EQ(r.code, 1);
    const std::vector<std::string> levels = linesStartingWith(r.out, "level ");
    ASSERT_EQ(levels.size(), 1u) << r.out;
    EXPECT_NE(levels[0].find("): time up in 20.0 s; "), std::string::npos) << levels[0];
    EXPECT_EQ(field(r.out, "levels completed"), "0 of 10");
    EXPECT_EQ(r.err, "shooter campaign: level 0 was not completed\n");
}

TEST(CampaignCommandTest, PlayRefusesALockedLevelAndSaysHowToGetThere) {
    const fs::path store = temp("locked.db");
    eng::Store::openFile(store)->setInt("LevelUnlocked", 2);
    struct Case {
        int level;
        int code;
    };
    for (const Case c : {Case{3, 2}, Case{2, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.level);
        Outcome r = runProgram(
            {"play", "--level", std::to_string(c.level), "--store", store.string(), "--quiet", "--seconds", "1"});
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.code == 2) {
            EXPECT_EQ(r.err,
                      "shooter play: level 3 is locked: complete the levels before it first (shooter play "
                      "--level 2 and on, in order), or play them all with shooter campaign\n");
        }
    }
    EXPECT_EQ(eng::Store::openFile(store)->getInt("LevelUnlocked"), 2);
}

}  // namespace
}  // namespace app
