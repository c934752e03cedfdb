// A skull pickup: the player walking into its trigger volume tells the
// display (which does nothing with it), hears the pickup sound at a slightly
// random pitch, and the skull is gone.
#pragma once

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/scene/component.h"

namespace eng {
class Collider;
}
class HUDManager;

class PickUpSkullsNew : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    eng::SoundClipRef pickUpSound;
    // The first display of the scene, looked up on the first frame.
    eng::Handle<HUDManager> HUD;

    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
};
