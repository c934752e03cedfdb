// The clip player: named animation clips, each with a play state, mixed by
// weight.
//
// Nothing is posed: the player keeps which clips play, where in each clip,
// at which speed and weight. Every frame each playing clip advances by the
// scaled frame time × its speed and the running fades move weights linearly.
// A disabled player (setEnabled(false)) is frozen where it is; enabling it
// again goes on from there.
//
// Clips of one layer compete: play and crossFade stop or fade out the others
// of the same layer; blend touches only the clip it names. Names are
// interned, so keep them in statics (or Name fields) on hot paths.
#pragma once

#include <deque>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/name.h"
#include "engine/scene/component.h"

namespace eng {

class ClipPlayer;
class SceneObject;

// One clip's play state; the references ClipPlayer hands out stay valid for
// the player's life.
struct ClipState {
    Name name;
    AnimationClipRef clip;
    double time = 0;  // seconds into the clip
    float speed = 1;
    float weight = 0;
    Wrap wrap = Wrap::Once;  // the clip's own, until changed
    int layer = 0;
    // The bone the clip is limited to, with its children; empty: the whole body.
    Handle<SceneObject> mixingTransform;
    bool enabled = false;  // playing (also while fading out)

    float length() const { return clip ? clip->length : 0.f; }
    // time ÷ length (0 for a clip of no length); past 1 on a ClampForever clip.
    float normalizedTime() const;
    // The time set here stays until the clip plays on from it or is stopped
    // or rewound on purpose: a fade-out that stops the clip meanwhile keeps it.
    void setNormalizedTime(float t) {
        time = static_cast<double>(t) * length();
        timeHeld_ = true;
    }

private:
    friend class ClipPlayer;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second; 0 when not fading
    bool stopWhenFaded_ = false;
    bool timeHeld_ = false;
};

class ClipPlayer : public Component {
public:
    static void fields(FieldTable& t);
    // The default blend time.
    static constexpr float kDefaultFade = 0.3f;

    // Adds a clip under its own name or under `name`; a second clip of the
    // same name replaces the first (its state starts over).
    ClipState& addClip(const AnimationClipRef& clip);
    ClipState& addClip(const AnimationClipRef& clip, Name name);
    // Content files list clips to add in order, under their own names or
    // under names of their own.
    void addClips(std::vector<AnimationClipRef> clips);
    struct NamedClip {
        AnimationClipRef clip;
        Name name;
        static void fields(FieldTable& t);
    };
    void addNamedClips(std::vector<NamedClip> clips);
    // The clips as a content file lists them: those under their own names,
    // and those under names of their own, in the order added.
    std::vector<AnimationClipRef> clips() const;
    std::vector<NamedClip> namedClips() const;
    // The clip a content file plays as soon as the player is built ("" for
    // none), and the one playing: what a file wrote, read back.
    void playOnBuild(Name name);
    Name playingClip() const;

    // Plays the clip at full weight and stops the others of its layer. It
    // goes on from its current time (rewind to restart). An unknown name
    // writes one log line (once per name) and does nothing; so for all below.
    bool play(Name name);
    // Fades the clip in to weight 1 and the others of its layer out (they
    // stop at weight 0), linearly over `fadeLength` seconds; 0 acts as play.
    // Asking again for a fade that is already running leaves it running, so
    // a behaviour may ask every frame.
    void crossFade(Name name, float fadeLength = kDefaultFade);
    // Fades only this clip toward `targetWeight`, starting it if needed.
    void blend(Name name, float targetWeight = 1, float fadeLength = kDefaultFade);
    // Plays the clip from its start once every clip of its layer has
    // stopped, cross-fading over `fadeLength` (0 plays it outright). Queued
    // clips start in order, one after another ends; at most kMaxQueued wait,
    // further requests are dropped.
    void queue(Name name, float fadeLength = 0);
    static constexpr std::size_t kMaxQueued = 16;

    // Stops every clip (and drops the queue), or one; a stopped clip rewinds
    // (a clip that fades out rewinds too, unless its time was just set).
    void stop();
    void stop(Name name);
    void rewind();
    void rewind(Name name);

    bool isPlaying() const;
    bool isPlaying(Name name) const;

    void setSpeed(Name name, float speed);
    // The state of a clip, or null when unknown.
    ClipState* findState(Name name);
    const ClipState* findState(Name name) const;
    // The same, throwing std::out_of_range when unknown (the fault boundary logs it).
    ClipState& state(Name name);
    const std::deque<ClipState>& states() const { return states_; }

    void onFrame() override;

private:
    struct Queued {
        ClipState* state;
        float fade;
    };
    ClipState* require(Name name);
    static void stopState(ClipState& s);
    // A stop that a fade-out brought about, not one asked for: a held time stays.
    static void fadedOut(ClipState& s);
    static void fadeTo(ClipState& s, float target, float fadeLength, bool stopWhenFaded);
    bool layerBusy(int layer) const;
    void startQueued();

    std::deque<ClipState> states_;
    std::vector<Queued> queue_;
    std::vector<Name> reportedMissing_;
};

}  // namespace eng
