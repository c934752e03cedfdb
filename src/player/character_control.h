// Stands in for the third-person character package, built to what the
// look's bone bend and the rides ask of it: whether the character aims a
// rifle, whether it drives and which car, the door it opens on the way in
// (a low car gets the low entry), refuelling that car from a jerrycan, and
// mounting the horse, which hands the horse its controls; the world's
// gauges read its health, its hydration and the car it drives. The ride
// operations are defined beside the vehicles they drive
// (vehicles/character_rides.cpp), so the player stays below the vehicles.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class CarControl;
class HorseControl;
class Jerrycan;

class CharacterControl : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    bool rifleAiming = false;
    float health = 100;
    float hydratation = 100;
    bool driving = false;
    eng::Handle<CarControl> currCar;
    eng::Handle<HorseControl> currHorse;
    // Seconds the car door stays open on the way in.
    float doorTime = 1;
    // The last entry was the low-car one.
    bool lowEntry = false;

    // Opens the door (the car's `openDoor`) for `doorTime`, then drives `car`.
    eng::Routine EnterCar(eng::Handle<CarControl> car);
    void LeaveCar();
    // The fuelling step: a full can fills the current car and is empty after.
    void Refuel(Jerrycan& can);
    // Sits on the horse's saddle and gives it control; Dismount takes it back.
    void MountHorse(HorseControl& horse);
    void Dismount();
};
