// Boarding and leaving the helicopter. "Action" 1 (from the use ray) puts
// the player aboard: the player object goes inactive under `vehicle`, the
// helicopter's camera comes on, physics takes the body, the level's
// helicopter objective is met, and 0.4 s later the flight controls are on.
// Holding E while aboard starts "Action" 2: the player stands at
// `getOutPosition` again and the controls are off. One routine at a time
// (`waitTime`); since E is read as held, holding it through the boarding
// wait leaves again at once.
#pragma once

#include <string>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class SceneObject;
}

class UseHelicopterScript : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The player object, found by `TargetName` on the first frame (and
    // again on boarding while there is none).
    eng::Handle<eng::SceneObject> controller;
    bool inCar = false;
    // The body with the flight model and the rigid body.
    eng::Handle<eng::SceneObject> vehicleScript;
    // Activated on boarding; the player is parented to it while aboard.
    eng::Handle<eng::SceneObject> vehicle;
    eng::Handle<eng::SceneObject> fpCamera;
    bool waitTime = false;
    eng::Handle<eng::SceneObject> getOutPosition;
    eng::SoundClipRef startEngine, handbrake;
    std::string TargetName = "PlayerController";

    // 1 board, 2 leave; any other value ends with `waitTime` left set.
    eng::Routine Action(int useVehicle);

    void onFirstFrame() override;
    void onFrame() override;
    static void answers(eng::AnswerTable& t);

private:
    // The player named `TargetName`, looked up again while there is none.
    eng::SceneObject* player();
};
