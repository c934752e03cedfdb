// The player's use ray: whatever usable vehicle is in front of the player
// within `maxRayDistance` lights the "use" hint, and the use key (E) sends it
// "Action" with 1 (to the hit object and all below it), which every
// vehicle's boarding component answers.
#pragma once

#include "engine/core/handle.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

class HUDManager;

class UseVehicleScriptNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    float maxRayDistance = 2;
    // Layers of usable vehicles.
    eng::LayerMask layerMask = eng::kDefaultQueryLayers;
    bool showGui = false;
    // The scene's display, when not set.
    eng::Handle<HUDManager> HUD;

    void onFirstFrame() override;
    void onFrame() override;
};
