/*
 * Turns what the sound emitters played into sounds on mixer channels. The constructor opens the
 * audio device and fills a table of synthesized chunks, one per kind and pitch. After that `hear`
 * compares an emitter's play count with the one remembered in `heard_`, starts what is new from
 * that table, and keeps the emitter's loop in step with its pitch and place. If the device did not
 * open, `hear` and the destructor return at once.
 */
#include "viewer/speakers.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "viewer/shown_parts.h"

namespace viewer {

namespace {

// Used both to open the device and to synthesize: Mix_QuickLoad_RAW converts nothing, so the
// samples must already have the device's rate, format and two channels.
constexpr int kRate = 44100;
// How many sounds can play at once. With all of them busy, Mix_PlayChannel returns -1 and the new
// sound is dropped.
constexpr int kChannels = 32;
// The pitches each sound is made at; a play takes the nearest.
constexpr std::array<float, 5> kPitches = {0.5f, 0.75f, 1.f, 1.25f, 1.5f};
// Nearer than this a positional sound is heard whole, metres.
constexpr float kWholeWithin = 2;

// The order counts: a value indexes `kSeconds` and the table of chunks. Count must stay last, as
// it is the number of kinds and no sound.
enum class Kind { Shot, Reload, Explosion, Footstep, Zombie, Engine, Rotor, Impact, Click, Count };

// The kind a clip's name says, by the first of these words in it (any case).
struct Word {
    // Lower case, because `kindOf` lowers the clip's name before it searches.
    std::string_view word;
    Kind kind;
};
// A word matches anywhere in the name, and the earlier entry wins: "EmptyFire" is a Shot, since
// "fire" stands before "empty".
constexpr Word kWords[] = {
    {"fire", Kind::Shot},           {"shot", Kind::Shot},           {"reload", Kind::Reload},
    {"shell", Kind::Reload},        {"pump", Kind::Reload},         {"draw", Kind::Reload},
    {"empty", Kind::Reload},        {"explosion", Kind::Explosion}, {"crash", Kind::Explosion},
    {"detonator", Kind::Explosion}, {"step", Kind::Footstep},       {"land", Kind::Footstep},
    {"ground", Kind::Footstep},     {"crawl", Kind::Footstep},      {"ladder", Kind::Footstep},
    {"jump", Kind::Footstep},       {"vault", Kind::Footstep},      {"climb", Kind::Footstep},
    {"groan", Kind::Zombie},        {"roar", Kind::Zombie},         {"die", Kind::Zombie},
    {"zombie", Kind::Zombie},       {"engine", Kind::Engine},       {"skid", Kind::Engine},
    {"handbrake", Kind::Engine},    {"rotor", Kind::Rotor},         {"wind", Kind::Rotor},
    {"impact", Kind::Impact},       {"hit", Kind::Impact},          {"knife", Kind::Impact},
    {"glass", Kind::Impact},        {"bounce", Kind::Impact},       {"breath", Kind::Rotor},
};

Kind kindOf(std::string_view name) {
    std::string lower(name);
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes
    // outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const Word& w : kWords)
        if (lower.find(w.word) != std::string::npos) return w.kind;
    // A name with none of the words, an empty one too, gets the click.
    return Kind::Click;
}

// A few seconds of one kind at `pitch`, mono, -1..1.
std::vector<float> synthesize(Kind kind, float pitch) {
    // Seconds at pitch 1, in the order of Kind; a new kind needs its entry here.
    constexpr float kSeconds[] = {0.25f, 0.4f, 1.0f, 0.12f, 0.7f, 0.5f, 0.5f, 0.08f, 0.04f};
    // A higher pitch is also shorter: an explosion lasts 2 s at pitch 0.5 (88200 samples) and 1 s
    // at pitch 1.
    const float length = kSeconds[static_cast<int>(kind)] / pitch;
    std::vector<float> out(static_cast<std::size_t>(length * kRate));
    // A fixed seed per kind, so the noise is the same at each start.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(kind);
    auto noise = [&] {
        // The product wraps at 32 bits by design. The upper 24 bits divided by 2^23 give 0 to just
        // under 2, so the result lies from -1 to just under 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.f;
    };
    float low = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate * pitch;  // the sound's own time
        const float n = noise();
        // A low-pass filter: `low` moves 6% of the way to the noise at each sample. That leaves a
        // quiet rumble, which the kinds that use it amplify.
        low += 0.06f * (n - low);
        float v = 0;
        switch (kind) {
            case Kind::Shot:
                // A burst of noise fading faster than the 90 Hz thump beneath it.
                v = n * std::exp(-t / 0.04f) + 0.8f * std::sin(2 * eng::kPi * 90 * t) * std::exp(-t / 0.06f);
                break;
            // Two clicks of noise, 12 ms each, a quarter of a second apart.
            case Kind::Reload: v = (t < 0.012f || (t > 0.25f && t < 0.262f)) ? n : 0; break;
            case Kind::Explosion: v = 3.f * low * std::exp(-t / 0.35f); break;
            case Kind::Footstep: v = 2.5f * low * std::exp(-t / 0.03f); break;
            case Kind::Zombie: {
                const float f = 75 + 8 * std::sin(2 * eng::kPi * 5 * t);
                // A sawtooth of wavering frequency under half a sine wave, which rises from
                // silence and returns to it at 0.7 s, this kind's length in `kSeconds`.
                v = 0.6f * (2 * std::fmod(f * t, 1.f) - 1) * std::sin(eng::kPi * t / 0.7f);
                break;
            }
            case Kind::Engine:
                v = 0.35f * (2 * std::fmod(55 * t, 1.f) - 1) + 0.2f * std::sin(2 * eng::kPi * 110 * t);
                break;
            case Kind::Rotor: {
                // Twelve beats a second make six whole ones in this kind's half second, so the
                // beat carries on evenly when the clip loops.
                const float chop = 0.5f + 0.5f * std::sin(2 * eng::kPi * 12 * t);
                v = 1.5f * low * chop * chop;
                break;
            }
            case Kind::Impact: v = n * std::exp(-t / 0.02f); break;
            case Kind::Click: v = 0.6f * std::sin(2 * eng::kPi * 1200 * t) * std::exp(-t / 0.01f); break;
            case Kind::Count: break;
        }
        // The sums above can pass 1; unclamped, they could overflow the 16-bit samples made from
        // them.
        out[i] = std::clamp(v, -1.f, 1.f);
    }
    return out;
}

}  // namespace

struct Speakers::Sounds {
    // Stereo 16-bit samples per kind and pitch, and the chunks over them.
    std::vector<std::vector<Sint16>> samples;
    // They point into `samples` and do not own that memory. An entry is null where the mixer could
    // not make the chunk.
    std::vector<Mix_Chunk*> chunks;

    Sounds() {
        // Kinds outside, pitches inside: `chunk` computes its index from this order.
        for (int k = 0; k < static_cast<int>(Kind::Count); ++k)
            for (float pitch : kPitches) {
                const std::vector<float> mono = synthesize(static_cast<Kind>(k), pitch);
                std::vector<Sint16> stereo(mono.size() * 2);
                for (std::size_t i = 0; i < mono.size(); ++i)
                    stereo[2 * i] = stereo[2 * i + 1] = static_cast<Sint16>(mono[i] * 30000);
                // Moving a vector keeps its heap buffer, so the pointers given to earlier chunks
                // stay valid when `samples` grows.
                samples.push_back(std::move(stereo));
                std::vector<Sint16>& s = samples.back();
                chunks.push_back(
                    Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.data()), static_cast<Uint32>(s.size() * 2)));
            }
    }
    ~Sounds() {
        // Frees the chunk headers only; the sample memory goes with `samples`.
        for (Mix_Chunk* c : chunks)
            if (c) Mix_FreeChunk(c);
    }
    // For an explosion (kind 2) at pitch 1.3 the nearest pitch is 1.25, index 3, so the chunk is 2
    // * 5 + 3 = 13. A pitch halfway between two takes the lower one.
    Mix_Chunk* chunk(std::string_view clip, float pitch) const {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < kPitches.size(); ++i)
            if (std::fabs(kPitches[i] - pitch) < std::fabs(kPitches[nearest] - pitch)) nearest = i;
        return chunks[static_cast<std::size_t>(kindOf(clip)) * kPitches.size() + nearest];
    }
};

Speakers::Speakers() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot_ = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        whyNot_ = Mix_GetError();
        // Undone here because the destructor does nothing while `open_` is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    // Only after the device is open: the mixer makes no chunks before that.
    sounds_ = std::make_unique<Sounds>();
    open_ = true;
}

Speakers::~Speakers() {
    if (!open_) return;
    // Channels stop first, as they read the sample buffers freed next; the chunks go while the
    // mixer is still open.
    Mix_HaltChannel(-1);
    sounds_.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// How loud and where: the volume 0..1 and the left and right gains 0..255.
struct Placement {
    float volume;
    Uint8 left, right;
};

Placement place(const eng::SoundEmitter& e, float volume, const eng::Camera* listener) {
    Placement p{std::clamp(volume, 0.f, 1.f), 255, 255};
    // A flat sound, or one without a listener, plays at its own volume on both sides.
    if (!listener || e.spatialBlend <= 0) return p;
    const eng::Vec3 to = e.transform().position() - listener->transform().position();
    const float d = to.length();
    // Kept above the near distance, so the division by `reach` is never by zero.
    const float reach = std::max(e.maxDistance, kWholeWithin + 0.01f);
    // Inverse distance times a straight fade to zero at `reach`: at 8 m with a maximum distance of
    // 32 m it is 0.25 * 0.75 = 0.1875.
    const float fall =
        d <= kWholeWithin ? 1 : std::clamp(kWholeWithin / d, 0.f, 1.f) * std::clamp(1 - d / reach, 0.f, 1.f);
    const float blend = std::clamp(e.spatialBlend, 0.f, 1.f);
    p.volume *= 1 - blend + blend * fall;
    // A sound exactly at the listener has no direction and stays centred.
    if (d > 0) {
        // The inverse rotation turns the offset into the listener's own axes, where x points
        // right.
        const float side = (listener->transform().rotation().inverse() * to).x / d * blend;  // -1 left .. 1 right
        // Only the far side gets quieter: a `side` of 0.5 gives left 127 and right 255.
        p.left = static_cast<Uint8>(255 * std::clamp(1 - side, 0.f, 1.f));
        p.right = static_cast<Uint8>(255 * std::clamp(1 + side, 0.f, 1.f));
    }
    return p;
}

void apply(int channel, const Placement& p) {
    // No channel was free. The mixer would take -1 in Mix_Volume to mean all channels.
    if (channel < 0) return;
    Mix_Volume(channel, static_cast<int>(p.volume * MIX_MAX_VOLUME));
    Mix_SetPanning(channel, p.left, p.right);
}

}  // namespace

void Speakers::hear(eng::Engine& engine) {
    if (!open_) return;
    const eng::Camera* listener = viewingCamera(engine);
    // Entries still unmarked after the pass belong to emitters that are gone, and are dropped at
    // the end.
    for (auto& [_, h] : heard_) h.seen = false;
    for (const auto& o : engine.allObjects()) {
        // Its emitters stay unmarked, so their loops stop in this same call.
        if (o->destroyRequested()) continue;
        for (const auto& component : o->components()) {
            if (typeid(*component) != typeid(eng::SoundEmitter)) continue;
            const auto& e = static_cast<const eng::SoundEmitter&>(*component);
            Heard& h = heard_[&e];
            h.seen = true;
            // Another emitter where a gone one was counts from its own start.
            if (e.playCount() < h.plays) h.plays = 0;
            // The history keeps only so many plays; older ones cannot be started any more.
            const std::int64_t fresh = std::min<std::int64_t>(e.playCount() - h.plays, eng::SoundEmitter::kHistorySize);
            h.plays = e.playCount();
            if (fresh > 0) {
                const std::vector<eng::PlayedSound> played = e.history();
                // The newest plays stand last: when the count went from 5 to 7, the last two
                // entries are started.
                for (std::size_t i = played.size() - static_cast<std::size_t>(fresh); i < played.size(); ++i) {
                    const eng::PlayedSound& s = played[i];
                    if (!s.clip || s.pitch <= 0) continue;
                    const bool looping = !s.oneShot && e.loop;
                    const float volume = (s.oneShot ? s.volume * e.heardVolume() : e.heardVolume());
                    // An emitter has one looping channel at most; without this the old loop would
                    // play on with nothing left to stop it.
                    if (looping && h.loopChannel >= 0) Mix_HaltChannel(h.loopChannel);
                    Mix_Chunk* sound = sounds_->chunk(s.clip->name, s.pitch);
                    const int channel = Mix_PlayChannel(-1, sound, looping ? -1 : 0);
                    apply(channel, place(e, volume, listener));
                    if (looping) {
                        h.loopChannel = channel;
                        h.loopSound = sound;
                    }
                }
            }
            if (h.loopChannel >= 0) {
                if (!e.isPlaying()) {
                    Mix_HaltChannel(h.loopChannel);
                    h.loopChannel = -1;
                } else {
                    // The loop follows its emitter's pitch, as the slow motion sets it.
                    Mix_Chunk* sound = e.clip && e.pitch > 0 ? sounds_->chunk(e.clip->name, e.pitch) : nullptr;
                    // Compares chunks, not pitches: a small change that keeps the same nearest
                    // pitch does not restart the loop.
                    if (sound && sound != h.loopSound) {
                        Mix_HaltChannel(h.loopChannel);
                        h.loopChannel = Mix_PlayChannel(-1, sound, -1);
                        h.loopSound = sound;
                    }
                    // Loops are placed anew each frame as emitter and listener move; a one-shot
                    // keeps the placement it started with.
                    apply(h.loopChannel, place(e, e.heardVolume(), listener));
                }
            }
        }
    }
    // Without this the map would keep pointers to destroyed emitters as keys, and their loops
    // would go on.
    for (auto it = heard_.begin(); it != heard_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.loopChannel >= 0) Mix_HaltChannel(it->second.loopChannel);
        it = heard_.erase(it);
    }
}

}  // namespace viewer
