// The package car (its own camera, engine start and kill, off-screen
// indicator) and the third-person character's car (engine sounds, door,
// fuel, jerrycans), on the vehicle scene.
#include <gtest/gtest.h>

#include "engine/media/state_controller.h"
#include "player/character_control.h"
#include "vehicle_scene.h"
#include "vehicles/car_control.h"

namespace vehicle_scene {
namespace {

class PackageCarTest : public VehicleScene {
protected:
    // The player stands 2.5 m to the car's left and faces it, within reach of the use key. The
    // references are all assigned before the build scope closes at the end of the constructor; new
    // wiring belongs in there too.
    PackageCarTest() {
        spawnPlayer({-2.5f, 0, 0}, 90);
        eng::Engine::BuildScope scope(engine);
        car = &box("Package Car", {0, 0.75f, 0}, {2, 1.5f, 4});
        car->setLayer(kVehicleLayer);
        car->addComponent<eng::RigidBody>().setMass(1000);
        car->addComponent<eng::WheeledBody>();
        controller = &car->addComponent<CarController>();
        seating = &car->addComponent<UseVehicleNew2>();
        camera = &child("Car Camera", *car, {0, 2, -6});
        camera->setActive(false);
        seating->CarCamera = camera;
        seating->CarScript = controller;
        seating->PlayerObject = player;
    }
    eng::SceneObject* car = nullptr;
    CarController* controller = nullptr;
    UseVehicleNew2* seating = nullptr;
    eng::SceneObject* camera = nullptr;
};

TEST_F(PackageCarTest, EnteringStartsTheEngineOnItsOwnCameraAndLeavingKillsItAndMarksTheCar) {
    // Started by hand first, so that the check below shows the first frame switching the engine
    // off and not merely an engine that was never on.
    controller->StartEngine();
    frames(1);
    EXPECT_FALSE(controller->activate);  // killed on the first frame
    press(eng::Key::E);
    EXPECT_TRUE(seating->inCar);
    EXPECT_TRUE(controller->activate);
    EXPECT_TRUE(controller->controlsEnabled);
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(player->activeSelf());
    EXPECT_EQ(player->transform().parent(), &car->transform());
    EXPECT_FALSE(slash->activeSelf());
    EXPECT_TRUE(steering->activeSelf());
    EXPECT_TRUE(level().GetinCar);
    // Added by hand with style 3: driving has to clear it within half a second, and the mark that
    // appears after leaving is told apart by its style 1.
    indicator->AddIndicator(*car, 3);
    seconds(0.5f);
    EXPECT_TRUE(indicator->indicators().empty());

    press(eng::Key::E);
    EXPECT_FALSE(controller->activate);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_EQ(camera->transform().parent(), &car->transform());
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(slash->activeSelf());
    EXPECT_TRUE(car->getComponent<eng::RigidBody>()->isKinematic());
    EXPECT_TRUE(indicator->indicators().empty());
    // The mark is absent right after getting out and present 0.4 s later, so it is added with a
    // delay.
    seconds(0.4f);
    ASSERT_EQ(indicator->indicators().size(), 1u);
    EXPECT_EQ(indicator->indicators()[0].target.get(), car);
    EXPECT_EQ(indicator->indicators()[0].style, 1);
}

TEST_F(PackageCarTest, WhateverButThePlayerEnteringItsTriggerGetsDamageFiveHundred) {
    car->getComponent<eng::BoxCollider>()->setTrigger(true);
    MessageLog& rock = damageReceiver({0, 1, 2.5f}, "Rock");
    frames(2);
    // One entry after two frames: an overlap that lasts does not send the damage again.
    EXPECT_EQ(rock.crash, std::vector<int>{500});
}

class CharacterCarTest : public VehicleScene {
protected:
    // The character carries the player's tag but is built here by hand, without spawnPlayer(). The
    // door time of 0.5 s set here is what the waits in the tests below are matched to.
    CharacterCarTest() {
        character = &engine.createObject("Character");
        character->setTag(tag::Player);
        driver = &character->addComponent<CharacterControl>();
        driver->doorTime = 0.5f;
        eng::Engine::BuildScope scope(engine);
        eng::SceneObject& o = engine.createObject("Character Car");
        door = &o.addComponent<eng::AnimationStateController>();
        door->addState("Closed");
        voice = &o.addComponent<eng::SoundEmitter>();
        car = &o.addComponent<CarControl>();
        car->engineStart = eng::makeSound("EngineStart", 1);
        car->engineStop = eng::makeSound("EngineStop", 0.6f);
        car->startStopEng = voice;
        car->lowDoors = true;
    }
    // Runs just one frame of the entry routine, so on return the door is open but the character is
    // not driving yet; that takes the door time as well.
    void getIn() {
        driver->startRoutine(driver->EnterCar(car));
        frames(1);
    }
    eng::SceneObject* character = nullptr;
    CharacterControl* driver = nullptr;
    eng::AnimationStateController* door = nullptr;
    eng::SoundEmitter* voice = nullptr;
    CarControl* car = nullptr;
};

// Low fuel silences the start but does not prevent it: with 0.4 units the engine still counts as
// started, only no sound is played.
TEST_F(CharacterCarTest, TheEngineStartsWhenDrivenAndIsHeardOnlyWithMoreThanHalfAUnitOfFuel) {
    struct Case {
        float fuel;
        bool heard;
    } cases[] = {{0.4f, false}, {100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        car->fuel = c.fuel;
        car->engineStarted = false;
        // Both cases share one voice, which also plays for other events, so the start is counted
        // as a difference from here.
        const auto plays = voice->playCount();
        getIn();
        EXPECT_TRUE(car->openDoor);
        EXPECT_TRUE(door->getBool("Open"));
        EXPECT_TRUE(driver->lowEntry);
        // Lets the door time pass, after which the door flag is down and the character drives.
        seconds(0.5f);
        EXPECT_FALSE(car->openDoor);
        EXPECT_TRUE(driver->driving);
        EXPECT_TRUE(car->engineStarted);
        EXPECT_EQ(voice->playCount() - plays, c.heard ? 1 : 0);
        seconds(1.1f);
        EXPECT_FALSE(voice->isPlaying());
        driver->LeaveCar();
        frames(1);
        EXPECT_TRUE(car->engineStopped);
        EXPECT_FALSE(car->engineStarted);
        seconds(1);
    }
}

TEST_F(CharacterCarTest, DrivingBurnsATenthOfAUnitASecondAndAFullCanRefillsTheTank) {
    car->fuel = 0.5f;
    getIn();
    seconds(0.5f);
    // Read once the entry is over, so that fuel used up to this point does not affect the measured
    // rate.
    const float before = car->fuel;
    seconds(2);
    EXPECT_NEAR(car->fuel, before - 0.2f, 1e-3f);
    // Ten more seconds would burn a whole unit, more than the 0.5 the tank began with, so the
    // level has to stop at 0 and not go negative.
    seconds(10);
    EXPECT_EQ(car->fuel, 0);

    eng::SceneObject& can = engine.createObject("jerrycan");
    auto& jerrycan = can.addComponent<Jerrycan>();
    jerrycan.hasGas = true;
    // The first call fills the tank to 100 and empties the can. The second, with the same can now
    // empty, must leave the 10 units as they are.
    driver->Refuel(jerrycan);
    EXPECT_EQ(car->fuel, 100);
    EXPECT_FALSE(jerrycan.hasGas);
    car->fuel = 10;
    driver->Refuel(jerrycan);
    EXPECT_EQ(car->fuel, 10);
}

// Both boxes fall from 5 m into the detector's trigger, and a single log entry is expected, so the
// rock is ignored and the can is reported once.
TEST_F(CharacterCarTest, AJerrycanEnteringTheDetectorIsLogged) {
    eng::SceneObject& detector = box("Detector", {0, 1, 0}, {2, 2, 2});
    detector.getComponent<eng::BoxCollider>()->setTrigger(true);
    detector.addComponent<CollisionDetector>();
    for (const char* name : {"rock", "jerrycan"}) {
        eng::SceneObject& o = box(name, {0, 5, 0}, {0.4f, 0.4f, 0.4f});
        o.addComponent<eng::RigidBody>();
    }
    seconds(1.5f);
    EXPECT_EQ(engine.log().countStartingWith("JERRy"), 1u);
}

}  // namespace
}  // namespace vehicle_scene
