/*
 * Counts emitted particles over timed runs instead of simulating them. Each frame of a run turns
 * scaled time into whole particles, carries the fraction over to the next frame, and then moves
 * the playhead, which ends a run that does not loop.
 */
#include "engine/media/particles.h"
#include "engine/scene/field_table.h"

#include <algorithm>
#include <cmath>

#include "engine/core/playhead.h"
#include "engine/scene/engine.h"

namespace eng {

void ParticleEmitter::play() {
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    carry_ = 0;
}

void ParticleEmitter::stop() {
    playing_ = false;
    time_ = 0;
}

void ParticleEmitter::emit(int count) { emitted_ += std::max(count, 0); }

void ParticleEmitter::onCreate() {
    if (playOnCreate) play();
}

void ParticleEmitter::onFrame() {
    if (!playing_) return;
    double dt = engine().time().deltaTime;
    // A run that ends inside this frame emits only up to its end.
    if (!loop) dt = std::min(dt, std::max(static_cast<double>(duration) - time_, 0.0));
    carry_ += dt * std::max(emissionRate, 0.f);
    // At 10 per second, a 0.25 s frame gives 2.5: 2 go out and 0.5 stays, so the next such frame
    // sends 3. The tolerance can round up, hence the clamp of carry_ at 0.
    const double whole = std::floor(carry_ + kPlayheadEndTolerance);
    emitted_ += static_cast<std::int64_t>(whole);
    carry_ = std::max(carry_ - whole, 0.0);
    if (!advancePlayhead(time_, dt, duration, loop ? Wrap::Loop : Wrap::Once)) stop();
}

void ParticleEmitter::fields(FieldTable& t) {
    t.field<&ParticleEmitter::duration>("duration").atLeast(0).unit("s");
    t.field<&ParticleEmitter::loop>("loop");
    t.field<&ParticleEmitter::emissionRate>("emissionRate");
    t.field<&ParticleEmitter::playOnCreate>("playOnCreate");
}

}  // namespace eng
