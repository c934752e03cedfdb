// A marker whose position the two head-look rigs (the vehicle's, the
// helicopter's) turn their heads toward: handed over after every frame.
#pragma once

#include "engine/core/handle.h"
#include "engine/scene/component.h"

class HeadLookController;

class CursorHit : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::Handle<HeadLookController> headLookVehicle;
    eng::Handle<HeadLookController> headLookHelicopter;

    void onAfterFrame() override;
};
