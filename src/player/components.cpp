/*
 * Ties the player's component classes to the string names they are registered under. Each string
 * repeats its class name letter for letter, and all of the work happens in one call that fills the
 * registry passed in.
 */
#include "player/components.h"

#include "engine/content/component_registry.h"
#include "player/animations_camera.h"
#include "player/animations_new.h"
#include "player/animations_shadow_new.h"
#include "player/camera_bob_ladders_prone.h"
#include "player/character_control.h"
#include "player/cursor_hit.h"
#include "player/damage_player.h"
#include "player/foot_steps_controller.h"
#include "player/head_look_controller.h"
#include "player/health_controller_player.h"
#include "player/js_mouse_look_new.h"
#include "player/ladder_entity.h"
#include "player/ladder_use.h"
#include "player/look_at.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"
#include "player/parkour_config_new.h"
#include "player/parkour_controller_new.h"
#include "player/player_controller.h"
#include "player/slow_motion_new.h"

// A new component needs its header included above and one `add` line here. Both groups are kept in
// alphabetical order, ignoring case. The template argument picks the class and the string is what
// a lookup by name sees, so renaming a class leaves its string as it was until that is changed
// too.
void registerPlayerComponents(eng::ComponentRegistry& r) {
    r.add<AnimationsCamera>("AnimationsCamera");
    r.add<CharacterControl>("CharacterControl");
    r.add<CursorHit>("CursorHit");
    r.add<DamagePlayer>("DamagePlayer");
    r.add<FootStepsController>("FootStepsController");
    r.add<HeadLookController>("HeadLookController");
    r.add<HealthControllerPlayer>("HealthControllerPlayer");
    r.add<JSmouseLookNew>("JSmouseLookNew");
    // The class name itself starts with a small letter, and the string follows it.
    r.add<lookAt>("lookAt");
    r.add<LookSensitivity>("LookSensitivity");
    r.add<MouseLookNew>("MouseLookNew");
    r.add<PlayerController>("PlayerController");
    // The movement's parts: vaults, ladders, the camera bob, the bodies, slow motion.
    r.add<AnimationsNew>("AnimationsNew");
    r.add<AnimationsShadowNew>("AnimationsShadowNew");
    r.add<CameraBobLaddersProne>("CameraBobLaddersProne");
    r.add<LadderEntity>("LadderEntity");
    r.add<LadderUse>("LadderUse");
    r.add<ParkourConfigNew>("ParkourConfigNew");
    r.add<ParkourControllerNew>("ParkourControllerNew");
    r.add<SlowMotionNew>("SlowMotionNew");
}
