// Particle emitters, kept as state: whether a run is on, how far it is, and
// how many particles it has sent out. Nothing is simulated or drawn.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace eng {

class ParticleEmitter : public Component {
public:
    static void fields(FieldTable& t);
    // --- Settings ----------------------------------------------------------
    float duration = 5;        // seconds of one run
    bool loop = true;          // start the run over at its end instead of stopping
    float emissionRate = 10;   // particles per second while playing
    bool playOnCreate = true;  // a spawned effect starts by itself

    // --- Playback (scaled time) ----------------------------------------------
    // Starts a run from its beginning; does nothing while one plays.
    void play();
    // Ends the run; the count emitted so far stays.
    void stop();
    bool isPlaying() const { return playing_; }
    // Sends out `count` particles at once, playing or not.
    void emit(int count);
    // Seconds into the current run.
    double time() const { return time_; }
    std::int64_t emittedCount() const { return emitted_; }

    void onCreate() override;
    void onFrame() override;

private:
    bool playing_ = false;
    double time_ = 0;
    double carry_ = 0;  // fraction of a particle owed by the rate
    std::int64_t emitted_ = 0;
};

}  // namespace eng
