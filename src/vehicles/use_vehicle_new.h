// Seating the player in the buggy. "Action" 1: the engine may run, physics
// takes the body, the steering controls replace the foot controls, the
// start sound plays, the player goes inactive under `vehicle` (the
// interior, shown with the driver's `hands`) and 0.4 s later the driver's
// input applies. Holding E while seated starts "Action" 2: the engine
// stops, the body halts where it is (kinematic), and the player stands at
// `getOutPosition` 0.3 s before the routine ends, after a 0.7 s hand-brake
// pause when the buggy was slower than 0.5 m/s. "Action" 3 throws the
// player out at `seat` and kills it: the buggy is being destroyed.
// One routine at a time (`waitTime`); holding E through the entry wait
// leaves again at once. A parked buggy is kinematic.
#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class UseVehicleNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<eng::SceneObject> controller;
    bool inCar = false;
    // The buggy body: car physics and rigid body.
    eng::Handle<eng::SceneObject> vehicleScript;
    eng::Handle<eng::SceneObject> vehicle;
    eng::Handle<eng::SceneObject> hands;
    bool waitTime = false;
    eng::Handle<eng::SceneObject> getOutPosition;
    eng::SoundClipRef startEngine, handbrake;
    eng::Handle<eng::SceneObject> seat;
    std::string TargetName = "PlayerController";

    eng::Routine Action(int useVehicle);
    // 2 s after entering: the player's local position is (0, 0, 0).
    void waitedeffect();

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    // The player named `TargetName`, looked up again while there is none.
    eng::SceneObject* player();
    // Off the seat: interior and hands hidden, controls off, the player out at `at`.
    void getOut(eng::Vec3 at);
};
