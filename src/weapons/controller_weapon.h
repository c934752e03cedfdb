// The run and crawl pose of the drawn firearm, on its pivot's local pose,
// and the firearm's running notices. The inventory enables it only while
// its weapon is drawn.
//
// Every frame, by the motor `codcontroller`:
//   running             ease toward the run pose (`moveTo`, `rotateTo`) by
//                       `movementSpeed`, the `sway` clip at `animSpeed`,
//                       and the firearm told Running();
//   prone, crawling     (with `withWeapon`, moving faster than 0.1 m/s on
//                       the ground, a movement axis held) ease toward the
//                       crawl pose, and Running(): a crawling player
//                       cannot fire;
//   prone, moving with no movement input
//                       ease to rest (twice `movementSpeed`), the `idle`
//                       clip, and StopRunning() every frame;
//   otherwise           the same easing and clip, and StopRunning() once
//                       (`callOnce`) until the player runs or crawls again.
// Both clips loop (set on the first frame). Without the motor nothing is
// done; without `anim` or the firearm those steps are skipped.
#pragma once

#include "engine/animation.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/name.h"

namespace eng {
class ClipPlayer;
class SceneObject;
}  // namespace eng
class PlayerController;
class ScriptWeapon;

class ControllerWeapon : public eng::Component {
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
    eng::Handle<ScriptWeapon> weaponScript;
    // Copy of the motor's `running`.
    bool runStatus = false;
    // The stop-running notice has been sent.
    bool callOnce = false;
    // The crawl pose is used.
    bool withWeapon = true;

    void onFirstFrame() override;
    void onFrame() override;

private:
    enum class Notice { Running, StopRunning, None };
    // Moves the pivot and the clips for this frame; says what the firearm is told.
    Notice pose(const PlayerController& motor, float dt);
    void easeToRest(float dt);
    eng::ClipPlayer* clips() const;

};
