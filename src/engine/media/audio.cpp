/*
 * Keeps the playback state of sound emitters: a main clip and overlapping one-shots, which share
 * one pitch and one pause flag. Starting either appends to a ring of recent sounds, and onFrame
 * then moves the positions until each sound reaches its end.
 */
#include "engine/media/audio.h"
#include "engine/scene/field_table.h"

#include <algorithm>

#include "engine/core/playhead.h"
#include "engine/scene/engine.h"

namespace eng {

void SoundEmitter::play() {
    if (!clip || !isRunning()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    record(clip, volume, false);
}

void SoundEmitter::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    oneShots_.clear();
}

// Holds later one-shots too: a paused emitter still takes and records them, but they advance only
// after resume() or play().
void SoundEmitter::pause() { paused_ = true; }

void SoundEmitter::resume() { paused_ = false; }

void SoundEmitter::playOneShot(const SoundClipRef& sound, float volumeScale) {
    if (!sound || !isRunning()) return;
    oneShots_.push_back({0, sound->length});
    record(sound, volumeScale, true);
}

bool SoundEmitter::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float SoundEmitter::heardVolume() const { return clamp01(volume) * clamp01(engine().globalVolume()); }

std::vector<PlayedSound> SoundEmitter::history() const {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(playCount_), kHistorySize);
    std::vector<PlayedSound> out;
    out.reserve(n);
    // With 20 sounds recorded and 16 slots, i runs from 4 to 19 and reads slots 4..15, then 0..3,
    // which is oldest first.
    for (std::size_t i = static_cast<std::size_t>(playCount_) - n; i < static_cast<std::size_t>(playCount_); ++i)
        out.push_back(history_[i % kHistorySize]);
    return out;
}

void SoundEmitter::record(const SoundClipRef& sound, float vol, bool oneShot) {
    history_[static_cast<std::size_t>(playCount_) % kHistorySize] =
        PlayedSound{sound, vol, pitch, engine().time().time, oneShot};
    ++playCount_;
}

void SoundEmitter::onCreate() {
    if (playOnCreate) play();
}

// A disabled emitter is silent, and stays so when enabled again.
void SoundEmitter::onDisable() { stop(); }

void SoundEmitter::onFrame() {
    if (paused_) return;
    // Real time, not game time; a negative pitch counts as 0, so nothing moves or ends.
    const double dt = static_cast<double>(engine().time().unscaledDeltaTime) * std::max(pitch, 0.f);
    if (playing_) {
        if (!clip || !advancePlayhead(time_, dt, clip->length, loop ? Wrap::Loop : Wrap::Once)) {
            playing_ = false;
            time_ = 0;
        }
    }
    // The predicate also does the advancing: each voice moves once per frame and is dropped when
    // it reaches its end.
    std::erase_if(oneShots_, [dt](Voice& v) { return !advancePlayhead(v.time, dt, v.length, Wrap::Once); });
}

SoundEmitter* playClipAt(Engine& engine, const SoundClipRef& clip, Vec3 position, float volume, float pitch) {
    if (!clip) return nullptr;
    SceneObject& object = engine.createObject("One shot audio");
    object.transform().setPosition(position);
    auto& emitter = object.addComponent<SoundEmitter>();
    emitter.clip = clip;
    emitter.volume = volume;
    emitter.pitch = pitch;
    // Clip, volume and pitch must be set before this call, since play() does nothing without a
    // clip and records the other two as they are now.
    emitter.play();
    engine.destroy(object, clip->length);
    return &emitter;
}

void SoundEmitter::fields(FieldTable& t) {
    t.field<&SoundEmitter::clip>("clip");
    t.field<&SoundEmitter::volume>("volume");
    t.field<&SoundEmitter::pitch>("pitch");
    t.field<&SoundEmitter::loop>("loop");
    t.field<&SoundEmitter::spatialBlend>("spatialBlend");
    t.field<&SoundEmitter::maxDistance>("maxDistance");
    t.field<&SoundEmitter::playOnCreate>("playOnCreate");
}

}  // namespace eng
