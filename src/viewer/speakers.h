// What the engine's sound emitters hold, heard through SDL's mixer. The
// engine keeps sounds as state only (engine/media/audio.h); each frame the
// speakers start what began since the last, and keep looping clips going
// while their emitters play. No recording of the game exists, so each clip
// is a short sound synthesized at start by the kind its name says (a shot,
// a reload, an explosion, a footstep, a zombie, an engine, a rotor, an
// impact, a click of the display).
//
//   viewer::Speakers speakers;          // silent when no audio device opens
//   ... engine.frame(dt); speakers.hear(engine);
//
// A sound is heard at its emitter's volume (times the one-shot's scale and
// the engine's global volume) and pitch (the slow motion lowers it), and,
// as far as its spatial blend says, quieter with its distance from the
// listener (the viewing camera) up to its emitter's maximum distance, and
// panned to the side it is on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace eng {
class Engine;
class SoundEmitter;
}  // namespace eng

namespace viewer {

class Speakers {
public:
    Speakers();
    ~Speakers();
    Speakers(const Speakers&) = delete;
    Speakers& operator=(const Speakers&) = delete;

    // Whether an audio device opened; without one nothing is heard, and
    // `whyNot` says what the audio library said.
    bool open() const { return open_; }
    const std::string& whyNot() const { return whyNot_; }
    // After each frame.
    void hear(eng::Engine& engine);

private:
    struct Sounds;
    struct Heard {
        std::int64_t plays = 0;
        int loopChannel = -1;
        // The sound the loop plays: another pitch (the slow motion) takes another.
        const void* loopSound = nullptr;
        bool seen = false;
    };
    bool open_ = false;
    std::string whyNot_;
    std::unique_ptr<Sounds> sounds_;
    std::unordered_map<const eng::SoundEmitter*, Heard> heard_;
};

}  // namespace viewer
