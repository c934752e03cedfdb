/*
 * Plays clips by name and works out the time and blend weight of each per frame. The calls that
 * start or fade a clip set flags, weights and fade rates in its ClipState, and onFrame then moves
 * time and weight on. play and crossFade displace the other clips of the same layer and leave
 * other layers alone. Queued clips wait until their layer has no enabled state; queue_ holds
 * pointers to states, so a state must keep its address.
 */
#include "engine/media/animation.h"
#include "engine/scene/field_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/playhead.h"
#include "engine/scene/engine.h"

namespace eng {

float ClipState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time / len) : 0.f;
}

ClipState& ClipPlayer::addClip(const AnimationClipRef& clip) { return addClip(clip, Name(clip ? clip->name : "")); }

ClipState& ClipPlayer::addClip(const AnimationClipRef& clip, Name name) {
    // A name already in use keeps its state and gets the new clip, with speed, wrap and layer
    // reset, so pointers in queue_ still point to it.
    ClipState* s = findState(name);
    if (!s) s = &states_.emplace_back();
    stopState(*s);
    s->name = name;
    s->clip = clip;
    s->speed = 1;
    s->wrap = clip ? clip->wrap : Wrap::Once;
    s->layer = 0;
    return *s;
}

bool ClipPlayer::play(Name name) {
    ClipState* s = require(name);
    if (!s) return false;
    for (ClipState& other : states_)
        if (&other != s && other.layer == s->layer) stopState(other);
    // Time is left as it is: a clip already running goes on from where it was, and needs rewind to
    // start over.
    s->enabled = true;
    s->weight = 1;
    s->fadeRate_ = 0;
    s->stopWhenFaded_ = false;
    return true;
}

void ClipPlayer::crossFade(Name name, float fadeLength) {
    if (fadeLength <= 0) {
        play(name);
        return;
    }
    ClipState* s = require(name);
    if (!s) return;
    // The others stay enabled, and so keep the layer busy, until their weight reaches 0.
    for (ClipState& other : states_)
        if (&other != s && other.enabled && other.layer == s->layer) fadeTo(other, 0, fadeLength, true);
    s->enabled = true;
    fadeTo(*s, 1, fadeLength, false);
}

void ClipPlayer::blend(Name name, float targetWeight, float fadeLength) {
    ClipState* s = require(name);
    if (!s) return;
    // Unlike crossFade, this leaves the rest of the layer alone, and the clip stays enabled even
    // at a target weight of 0.
    s->enabled = true;
    fadeTo(*s, targetWeight, fadeLength, false);
}

void ClipPlayer::queue(Name name, float fadeLength) {
    ClipState* s = require(name);
    // A full queue drops the request without a log line.
    if (!s || queue_.size() >= kMaxQueued) return;
    queue_.push_back({s, fadeLength});
    startQueued();
}

void ClipPlayer::stop() {
    for (ClipState& s : states_) stopState(s);
    // Without this, the next onFrame would start a waiting clip. Stopping by name leaves the queue
    // alone.
    queue_.clear();
}

void ClipPlayer::stop(Name name) {
    if (ClipState* s = require(name)) stopState(*s);
}

void ClipPlayer::rewind() {
    for (ClipState& s : states_) s.time = 0, s.timeHeld_ = false;
}

void ClipPlayer::rewind(Name name) {
    if (ClipState* s = require(name)) s->time = 0, s->timeHeld_ = false;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.enabled; });
}

bool ClipPlayer::isPlaying(Name name) const {
    const ClipState* s = findState(name);
    return s && s->enabled;
}

void ClipPlayer::setSpeed(Name name, float speed) {
    if (ClipState* s = require(name)) s->speed = speed;
}

ClipState* ClipPlayer::findState(Name name) {
    for (ClipState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const ClipState* ClipPlayer::findState(Name name) const { return const_cast<ClipPlayer*>(this)->findState(name); }

ClipState& ClipPlayer::state(Name name) {
    // Throws on an unknown name, where require logs and returns null.
    if (ClipState* s = findState(name)) return *s;
    throw std::out_of_range("ClipPlayer on \"" + object().name() + "\" has no clip \"" + name.str() + "\"");
}

void ClipPlayer::onFrame() {
    const double dt = engine().time().deltaTime;
    for (ClipState& s : states_) {
        if (!s.enabled) continue;
        s.timeHeld_ = false;
        if (!advancePlayhead(s.time, dt * s.speed, s.length(), s.wrap)) {
            stopState(s);
            continue;
        }
        if (s.fadeRate_ > 0) {
            // Fades run on scaled time but not on the clip's speed, so a clip at speed 2 fades no
            // faster.
            s.weight = moveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * static_cast<float>(dt));
            if (s.weight == s.fadeTarget_) {
                s.fadeRate_ = 0;
                if (s.stopWhenFaded_) fadedOut(s);
            }
        }
    }
    // Runs after the loop so that a clip ending in this frame frees its layer for the next one at
    // once.
    startQueued();
}

// Unknown names are reported once each, so a behaviour asking every frame
// for a clip the content lacks does not flood the log.
ClipState* ClipPlayer::require(Name name) {
    if (ClipState* s = findState(name)) return s;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) == reportedMissing_.end()) {
        reportedMissing_.push_back(name);
        engine().log("ClipPlayer on \"" + object().name() + "\" has no clip \"" + name.str() + "\"");
    }
    return nullptr;
}

void ClipPlayer::stopState(ClipState& s) {
    // Cleared first so that fadedOut resets the time; a fade that ends inside fadeTo keeps a held
    // time.
    s.timeHeld_ = false;
    fadedOut(s);
}

void ClipPlayer::fadedOut(ClipState& s) {
    s.enabled = false;
    if (!s.timeHeld_) s.time = 0;
    s.weight = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

void ClipPlayer::fadeTo(ClipState& s, float target, float fadeLength, bool stopWhenFaded) {
    // Asked again for the fade already running (behaviours ask every frame): let it run its course.
    if (s.fadeRate_ > 0 && s.fadeTarget_ == target && s.stopWhenFaded_ == stopWhenFaded) return;
    // Already at the target with nothing to do, except that a fade-out from weight 0 must still
    // disable the state.
    if (s.fadeRate_ == 0 && s.weight == target && !(stopWhenFaded && target == 0)) return;
    s.fadeTarget_ = target;
    s.stopWhenFaded_ = stopWhenFaded;
    // Weight per second, from the current weight: 0.25 to 1 over 0.5 s gives 0.75 / 0.5 = 1.5.
    s.fadeRate_ = fadeLength > 0 ? std::abs(target - s.weight) / fadeLength : 0;
    // No distance or no fade length: finish here, because onFrame only completes fades with a rate
    // above 0.
    if (s.fadeRate_ == 0) {
        s.weight = target;
        if (stopWhenFaded && target == 0) fadedOut(s);
    }
}

bool ClipPlayer::layerBusy(int layer) const {
    return std::any_of(states_.begin(), states_.end(),
                       [layer](const ClipState& s) { return s.enabled && s.layer == layer; });
}

// Starting a queued clip makes its layer busy, so later entries of that
// layer keep waiting their turn.
void ClipPlayer::startQueued() {
    for (std::size_t i = 0; i < queue_.size();) {
        // Copied because the erase below invalidates references into queue_. After it, i stays
        // put, since the next entry has moved into its place.
        Queued q = queue_[i];
        if (layerBusy(q.state->layer)) {
            ++i;
            continue;
        }
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        q.state->time = 0;
        // The layer is idle here, so crossFade has nothing to fade out and only fades this clip
        // in.
        if (q.fade > 0) crossFade(q.state->name, q.fade);
        else play(q.state->name);
    }
}

void ClipPlayer::NamedClip::fields(FieldTable& t) {
    t.field<&NamedClip::clip>("clip");
    t.field<&NamedClip::name>("name");
}

void ClipPlayer::fields(FieldTable& t) {
    t.property<&ClipPlayer::addClips, &ClipPlayer::clips>("clips");
    t.property<&ClipPlayer::addNamedClips, &ClipPlayer::namedClips>("namedClips");
    // A clip to play as soon as the player is built.
    t.property<&ClipPlayer::playOnBuild, &ClipPlayer::playingClip>("play");
}

void ClipPlayer::addClips(std::vector<AnimationClipRef> clips) {
    for (const AnimationClipRef& c : clips)
        if (c) addClip(c);
}

void ClipPlayer::addNamedClips(std::vector<NamedClip> clips) {
    for (const NamedClip& c : clips)
        if (c.clip) addClip(c.clip, c.name);
}

void ClipPlayer::playOnBuild(Name name) {
    // The clip must have been added by now, or require logs it as missing and nothing plays.
    if (!name.empty()) play(name);
}

Name ClipPlayer::playingClip() const {
    // With several clips enabled, the first one added is reported.
    for (const ClipState& s : states_)
        if (s.enabled) return s.name;
    return {};
}

std::vector<AnimationClipRef> ClipPlayer::clips() const {
    std::vector<AnimationClipRef> out;
    // States named after their clip are listed here and renamed ones in namedClips, so no state
    // appears in both. States without a clip appear in neither.
    for (const ClipState& s : states_)
        if (s.clip && s.name.str() == s.clip->name) out.push_back(s.clip);
    return out;
}

std::vector<ClipPlayer::NamedClip> ClipPlayer::namedClips() const {
    std::vector<NamedClip> out;
    for (const ClipState& s : states_)
        if (s.clip && s.name.str() != s.clip->name) out.push_back({s.clip, s.name});
    return out;
}

}  // namespace eng
