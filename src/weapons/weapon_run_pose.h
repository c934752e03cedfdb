// The run and crawl pose of a held item on its pivot's local pose, shared by
// the firearm's (ControllerWeapon) and the remote-charge gadget's
// (ControllerGadget) view sway.
//
// Every frame, by the motor `codcontroller`:
//   running             ease toward the run pose (`moveTo`, `rotateTo`) by
//                       `movementSpeed`, the `sway` clip at `animSpeed`:
//                       the item counts as running;
//   prone, crawling     (with `withWeapon`, moving faster than 0.1 m/s on
//                       the ground, a movement axis held) ease toward the
//                       crawl pose: it counts as running;
//   prone, moving with no movement input
//                       ease to rest (twice `movementSpeed`), the `idle`
//                       clip: stopped running, every frame;
//   otherwise           the same easing and clip: stopped running, once
//                       (`callOnce`) until the player runs or crawls again.
// Both clips loop (set on the first frame). Without the motor nothing is
// done; without `anim` the clips are skipped.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"

namespace eng {
class ClipPlayer;
class SceneObject;
}  // namespace eng
class PlayerController;

class WeaponRunPose : public eng::Component {
public:
    static void fields(eng::FieldTable& t);
    // The run pose: local position and Euler angles.
    eng::Vec3 moveTo;
    eng::Vec3 rotateTo;
    // Easing rate toward the run pose (twice this toward rest).
    float movementSpeed = 0;
    // Clip played while running, and otherwise.
    eng::Name sway{"AnimationName"};
    eng::Name idle{"AnimationName"};
    // Carries the clip player.
    eng::Handle<eng::SceneObject> anim;
    // Speed of the `sway` clip.
    float animSpeed = 1;
    eng::Handle<PlayerController> codcontroller;
    // Copy of the motor's `running`.
    bool runStatus = false;
    // The stop-running notice has been sent.
    bool callOnce = false;
    // The crawl pose is used.
    bool withWeapon = true;

    void onFirstFrame() override;

protected:
    enum class Notice { Running, StopRunning, None };
    // Moves the pivot and the clips for this frame; says what a firearm would be told.
    Notice pose(const PlayerController& motor, float dt);

private:
    void easeToRest(float dt);
    eng::ClipPlayer* clips() const;
};

// The gadget's view sway: the pose alone, enabled by the gadget while drawn.
class ControllerGadget : public WeaponRunPose {
public:
    void onFrame() override;
};
