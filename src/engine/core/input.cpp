/*
 * Turns input written at any moment into a state that holds still for one frame. Writers change
 * pending values or queue key and button changes, and latch copies these into the state that
 * readers see, working out the edges on the way. Pending values persist between latches, so a held
 * button stays held until something releases it.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace eng {

namespace {
const std::array<std::string_view, static_cast<std::size_t>(Key::Count)>& keyNames() {
    // Indexed by the numeric value of Key, so the order here must match the enumeration exactly.
    static const std::array<std::string_view, static_cast<std::size_t>(Key::Count)> names = {
        "None",        "A",
        "B",           "C",
        "D",           "E",
        "F",           "G",
        "H",           "I",
        "J",           "K",
        "L",           "M",
        "N",           "O",
        "P",           "Q",
        "R",           "S",
        "T",           "U",
        "V",           "W",
        "X",           "Y",
        "Z",           "Alpha0",
        "Alpha1",      "Alpha2",
        "Alpha3",      "Alpha4",
        "Alpha5",      "Alpha6",
        "Alpha7",      "Alpha8",
        "Alpha9",      "Space",
        "Escape",      "Return",
        "Tab",         "Backspace",
        "LeftShift",   "RightShift",
        "LeftControl", "RightControl",
        "LeftAlt",     "UpArrow",
        "DownArrow",   "LeftArrow",
        "RightArrow",  "F1",
        "F2",          "F3",
        "F4",          "F5",
        "F6",          "F7",
        "F8",          "F9",
        "F10",         "F11",
        "F12",         "Mouse0",
        "Mouse1",      "Mouse2"};
    return names;
}
}  // namespace

Key keyFromName(std::string_view name) {
    const auto& names = keyNames();
    for (std::size_t i = 1; i < names.size(); ++i)
        if (names[i] == name) return static_cast<Key>(i);
    return Key::None;
}

std::string_view keyName(Key key) { return keyNames()[static_cast<std::size_t>(key)]; }

float Input::axis(Name name) const {
    auto it = axes_.find(name);
    float value = it == axes_.end() ? 0.f : it->second;
    // A written 0.5 plus a pressed positive key gives 1.5, clamped to 1. With no bound key pressed
    // the written value passes unclamped, so a mouse axis may read beyond 1.
    for (const AxisKeys& b : axisKeys_)
        if (b.axis == name && b.pressed != 0.f) value = std::clamp(value + b.pressed, -1.f, 1.f);
    return value;
}

// An unknown name reads as released, without adding an entry to the map.
const Input::Edge& Input::state(Name name) const {
    static const Edge none;
    auto it = buttons_.find(name);
    return it == buttons_.end() ? none : it->second;
}

void Input::releaseAll() {
    for (auto& [name, v] : pendingAxes_) v = 0.f;
    for (auto& [name, held] : pendingButtons_) held = false;
    std::fill(std::begin(pendingKeys_), std::end(pendingKeys_), false);
}

void Input::bindAxisKeys(Name axis, Key negative, Key positive) {
    for (const AxisKeys& b : axisKeys_)
        if (b.axis == axis && b.negative == negative && b.positive == positive) return;
    axisKeys_.push_back({axis, negative, positive});
}

void Input::addSource(InputSource& source) { sources_.push_back(&source); }

void Input::removeSource(InputSource& source) { std::erase(sources_, &source); }

// Sources run first so that what they write or queue counts in this same latch. Bound axis keys
// are worked out after the keys advance, because key() reads the new state.
void Input::latch(double frameEndTime) {
    for (InputSource* s : sources_) s->feed(*this, frameEndTime);
    takeQueued();
    for (const auto& [name, value] : pendingAxes_) axes_[name] = value;
    for (auto& [name, held] : pendingButtons_) buttons_[name].advance(held);
    for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) keys_[i].advance(pendingKeys_[i]);
    for (AxisKeys& b : axisKeys_) b.pressed = (key(b.positive) ? 1.f : 0.f) - (key(b.negative) ? 1.f : 0.f);
    pointer_ = pendingPointer_;
    latchedText_.clear();
    // Text entries nobody took since the last latch have just been dropped; the swap leaves the
    // pending list empty for new ones.
    std::swap(latchedText_, pendingText_);
}

// With A down, A up and B down queued, this latch applies A down and B down, and A up waits for
// the next.
void Input::takeQueued() {
    taken_.clear();
    std::size_t kept = 0;
    for (const Queued& q : queued_) {
        // A control already changed this latch keeps its later changes, in order, for the next.
        if (std::any_of(taken_.begin(), taken_.end(), [&](const Queued& t) { return t.sameControl(q); })) {
            // Compacts in place: kept never passes the entry being read, so no unread entry is
            // overwritten.
            queued_[kept++] = q;
            continue;
        }
        taken_.push_back(q);
        if (q.key != Key::None) pendingKeys_[index(q.key)] = q.held;
        else pendingButtons_[q.button] = q.held;
    }
    queued_.resize(kept);
}

std::span<const EnumName> enumNames(Key) {
    static const std::vector<EnumName> names = [] {
        std::vector<EnumName> n;
        // The names are string literals, so data() is null-terminated and outlives the list.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) n.push_back({keyName(static_cast<Key>(k)).data(), k});
        return n;
    }();
    return names;
}

}  // namespace eng
