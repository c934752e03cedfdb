#include "player/components.h"

#include "engine/component_registry.h"
#include "player/animations_camera.h"
#include "player/character_control.h"
#include "player/cursor_hit.h"
#include "player/damage_player.h"
#include "player/foot_steps_controller.h"
#include "player/head_look_controller.h"
#include "player/health_controller_player.h"
#include "player/js_mouse_look_new.h"
#include "player/look_at.h"
#include "player/look_sensitivity.h"
#include "player/mouse_look_new.h"
#include "player/player_controller.h"

void registerPlayerComponents(eng::ComponentRegistry& r) {
    r.add<AnimationsCamera>("AnimationsCamera");
    r.add<CharacterControl>("CharacterControl");
    r.add<CursorHit>("CursorHit");
    r.add<DamagePlayer>("DamagePlayer");
    r.add<FootStepsController>("FootStepsController");
    r.add<HeadLookController>("HeadLookController");
    r.add<HealthControllerPlayer>("HealthControllerPlayer");
    r.add<JSmouseLookNew>("JSmouseLookNew");
    r.add<lookAt>("lookAt");
    r.add<LookSensitivity>("LookSensitivity");
    r.add<MouseLookNew>("MouseLookNew");
    r.add<PlayerController>("PlayerController");
}
