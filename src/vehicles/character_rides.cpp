// The third-person character's ride operations (declared with the character).
#include "player/character_control.h"

#include "engine/scene/scene_object.h"
#include "vehicles/car_control.h"
#include "vehicles/horse_control.h"

// The door flag stays set for `doorTime`; only after that wait do `currCar` and `driving` change.
eng::Routine CharacterControl::EnterCar(eng::Handle<CarControl> car) {
    car->openDoor = true;
    lowEntry = car->lowDoors;
    co_await eng::seconds(doorTime);
    car->openDoor = false;
    currCar = car;
    driving = true;
}

// `currCar` is kept, so Refuel still reaches the last car entered.
void CharacterControl::LeaveCar() { driving = false; }

void CharacterControl::Refuel(Jerrycan& can) {
    // With no car entered yet, the can keeps its fuel.
    if (!can.hasGas || !currCar) return;
    currCar->fuel = 100;
    can.hasGas = false;
}

void CharacterControl::MountHorse(HorseControl& horse) {
    currHorse = &horse;
    // Without a saddle the character stays where it is but still gets control of the horse.
    if (eng::SceneObject* saddle = horse.horseSaddle.get()) {
        object().transform().setParent(&saddle->transform(), false);
        object().transform().setLocalPosition({0, 0, 0});
    }
    horse.canControll = true;
}

void CharacterControl::Dismount() {
    if (HorseControl* horse = currHorse.get()) horse->canControll = false;
    object().transform().setParent(nullptr);
    currHorse.reset();
}
