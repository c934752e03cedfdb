// Sound emitters and the one-shot sound object.
//
// Nothing is heard: an emitter keeps what plays, where in the clip, at which
// volume and pitch. Playback runs in real time, like a mixer: each frame the
// position advances by the unscaled frame time × pitch, so a change of the
// global time scale slows a sound only through its pitch (which is how the
// game slows sounds in slow motion), and a paused game (time scale 0) does
// not freeze sounds. A negative pitch holds the position still.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {

class Engine;
class SceneObject;

// One entry of an emitter's record of what it played.
struct PlayedSound {
    SoundClipRef clip;
    float volume = 1;  // the emitter's volume for a play, the volume scale for a one-shot
    float pitch = 1;
    double time = 0;  // game time (scaled seconds) when it started
    bool oneShot = false;
};

class SoundEmitter : public Component {
public:
    static void fields(FieldTable& t);
    // --- Settings, as the level editor or the behaviours set them ----------
    SoundClipRef clip;
    // Kept as written; heard clamped to 0..1 (see heardVolume).
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;  // 0 flat .. 1 fully positional
    float maxDistance = 500;
    // Plays `clip` when the emitter is created on an active object.
    bool playOnCreate = false;

    // --- Playback ----------------------------------------------------------
    // Starts `clip` from its beginning (restarts it if playing). Does nothing
    // without a clip or while the emitter is not enabled on an active object.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    // Holds the clip and the one-shots where they are; resume() goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Plays `sound` once over whatever plays, at volume × volumeScale; it
    // keeps isPlaying() true until it ends. An empty sound does nothing.
    void playOneShot(const SoundClipRef& sound, float volumeScale = 1);
    // True while the clip plays (its length ÷ pitch; looping until stopped)
    // or any one-shot does; false while paused.
    bool isPlaying() const;
    // Position in the clip, seconds.
    double time() const { return time_; }
    // volume × the engine's global volume, each clamped to 0..1.
    float heardVolume() const;

    // --- Record of what was played (tests, the run summary) ----------------
    static constexpr std::size_t kHistorySize = 16;
    // The last kHistorySize plays and one-shots, oldest first.
    std::vector<PlayedSound> history() const;
    // Every play and one-shot since creation.
    std::int64_t playCount() const { return playCount_; }

    void onCreate() override;
    void onDisable() override;
    void onFrame() override;

private:
    struct Voice {
        double time;
        double length;
    };
    void record(const SoundClipRef& sound, float vol, bool oneShot);

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    std::vector<Voice> oneShots_;
    std::array<PlayedSound, kHistorySize> history_{};
    std::int64_t playCount_ = 0;
};

// The one-shot sound: a new scene object named "One shot audio" at
// `position` with an emitter playing `clip` at `volume` and `pitch`, removed
// after the clip's length in scaled seconds (with pitch = the time scale that
// is when the sound ends). Returns the emitter; an empty clip makes nothing
// and returns null.
SoundEmitter* playClipAt(Engine& engine, const SoundClipRef& clip, Vec3 position, float volume = 1, float pitch = 1);

}  // namespace eng
