/*
 * Schedules an object's delayed removal on its first frame, in one case after starting a random
 * sound.
 */
#include "world/self_removal.h"

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "world/random_pick.h"

void SelfDestroy::onFirstFrame() {
    aSource = getComponent<eng::SoundEmitter>();
    // The first clip is never played.
    if (eng::SoundClipRef clip = randomEntry(engine().random(), crashsound, 1); clip && aSource) {
        aSource->clip = std::move(clip);
        aSource->play();
    }
    // Outside the sound's condition, so an object with no emitter or too few clips is removed as
    // well.
    engine().destroy(object(), 10);
}

// The delay counts from this call, not from the object's creation.
void DestryAfterNew::onFirstFrame() { engine().destroy(object(), destroyAfter); }

void SelfDestroy::fields(eng::FieldTable& t) {
    t.field<&SelfDestroy::aSource>("aSource");
    t.field<&SelfDestroy::crashsound>("crashsound");
}

void DestryAfterNew::fields(eng::FieldTable& t) { t.field<&DestryAfterNew::destroyAfter>("destroyAfter"); }
