/*
 * Reacts only to a collider tagged as the player, then reports, sounds and removes the skull in
 * one call.
 */
#include "world/pick_up_skulls_new.h"

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "flow/hud_manager.h"
#include "game/damage.h"

void PickUpSkullsNew::onFirstFrame() { HUD = engine().findComponent<HUDManager>(); }

void PickUpSkullsNew::onTriggerEnter(eng::Collider& other) {
    if (!other.object().hasTag(tag::Player)) return;
    // A missing display skips only the report; the sound and the removal still follow.
    if (HUDManager* hud = HUD.get()) hud->addPoints();
    // Full volume, with the pitch up to 5 % lower or higher.
    eng::playClipAt(engine(), pickUpSound, transform().position(), 1, engine().random().range(0.95f, 1.05f));
    engine().destroy(object());
}

void PickUpSkullsNew::fields(eng::FieldTable& t) {
    t.field<&PickUpSkullsNew::pickUpSound>("pickUpSound");
    t.field<&PickUpSkullsNew::HUD>("HUD");
}
