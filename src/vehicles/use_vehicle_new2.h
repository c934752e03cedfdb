// Seating the player in the package car. "Action" 1: physics takes the
// body, the steering controls come on, the car's own camera leaves its
// parent and turns on, the engine starts, the player goes inactive under the
// car, the level's vehicle objective is met and the slash button hides;
// 0.4 s later the car's off-screen indicator goes. Holding E while seated
// starts "Action" 2: the body halts, the foot controls and the player come
// back where they are, the camera goes back under the car and off, the
// engine dies, and 0.3 s later the car gets an off-screen indicator (style
// 1). Whatever but the player enters the car's trigger gets "Damage" 500.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}
class CarController;

class UseVehicleNew2 : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    bool inCar = false;
    eng::Handle<eng::SceneObject> CarCamera;
    eng::Handle<CarController> CarScript;
    eng::Handle<eng::SceneObject> PlayerObject;
    bool waitTime = false;

    eng::Routine Action(int useVehicle);
    // 2 s after the first frame: the engine is killed once more.
    void waitedeffect();

    void onFirstFrame() override;
    void onFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
    static void answers(eng::AnswerTable& t);
};
