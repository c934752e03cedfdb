/*
 * Moves whatever enters the trigger volume to the destination, then plays the sound from the
 * teleporter's own emitter.
 */
#include "world/teleporter_new.h"

#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"

void TeleporterNew::onTriggerEnter(eng::Collider& other) {
    // With no destination nothing is moved, yet the sound still plays.
    if (eng::SceneObject* destination = target.get())
        other.transform().setPosition(destination->transform().position());
    // Without an emitter the move is silent.
    if (auto* emitter = getComponent<eng::SoundEmitter>()) emitter->playOneShot(teleportSound, 0.7f);
}

void TeleporterNew::fields(eng::FieldTable& t) {
    t.field<&TeleporterNew::target>("target");
    t.field<&TeleporterNew::teleportSound>("teleportSound");
    t.field<&TeleporterNew::rotation>("rotation");
}
