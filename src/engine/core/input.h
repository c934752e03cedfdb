// The virtual-controls input service.
//
// Behaviours poll axes, buttons and keys by name. Writers (a scripted
// timeline, the autopilot, a test) set the state a touch screen would set;
// it takes effect when the engine latches input at the start of the next
// frame, which is also when went-down and went-up edges are computed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"
#include "engine/core/name.h"

namespace eng {

enum class Key : std::uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    Count
};

// The axes and buttons the game polls the input service by; a script that
// names another is refused, as it would move nothing.
inline constexpr std::string_view kAxisNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
inline constexpr std::string_view kButtonNames[] = {
    "Fire1", "Fire2", "Jump", "Sprint", "Crouch", "GoProne", "Select Next Weapon"};

// "A", "Alpha1", "Escape", "LeftShift"...; Key::None for an unknown name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
// The same names for content files (engine/core/enum_names.h).
std::span<const EnumName> enumNames(Key);

class Input;

// Something that writes input each frame before it is latched.
class InputSource {
public:
    virtual ~InputSource() = default;
    // `time` is the unscaled time the frame about to run will reach.
    virtual void feed(Input& input, double time) = 0;
};

class Input {
public:
    // --- Reading ----------------------------------------------------------
    float axis(Name name) const;
    bool button(Name name) const { return state(name).held; }
    bool buttonDown(Name name) const { return state(name).down; }
    bool buttonUp(Name name) const { return state(name).up; }
    bool key(Key k) const { return keys_[index(k)].held; }
    bool keyDown(Key k) const { return keys_[index(k)].down; }
    bool keyUp(Key k) const { return keys_[index(k)].up; }
    Vec2 pointer() const { return pointer_; }

    // --- Writing (takes effect at the next latch) ------------------------
    void setAxis(Name name, float value) { pendingAxes_[name] = value; }
    void setButton(Name name, bool held) { pendingButtons_[name] = held; }
    void setKey(Key k, bool held) { pendingKeys_[index(k)] = held; }
    void setPointer(Vec2 p) { pendingPointer_ = p; }
    // Releases every button and key and zeroes every axis.
    void releaseAll();

    // --- Queued edges (a device's presses and releases) ------------------
    // Each latch takes at most one queued change per key or button, in the
    // order they came, so a press and release that both came between two
    // latches still reach the game: down and held for one frame, up the next.
    // A queued change is applied over what setKey or setButton wrote.
    void queueKey(Key k, bool held) { queued_.push_back({Name{}, k, held}); }
    void queueButton(Name name, bool held) { queued_.push_back({name, Key::None, held}); }
    // Makes two keys drive an axis, as W and S drive "Vertical": the axis
    // reads what was written plus one for the positive key and minus one for
    // the negative, kept within -1 to 1. Queued key changes thus reach the
    // axis too: a tap within one frame moves it for that frame.
    // Binding the same keys again changes nothing.
    void bindAxisKeys(Name axis, Key negative, Key positive);

    // --- Text fields ------------------------------------------------------
    // What a keyboard does to a UI input field, found by its object's name:
    // typing replaces the field's text; submitting is the keyboard's submit
    // action. The engine delivers both in the input step of the next frame,
    // in the order written (see Engine::frame).
    struct TextEntry {
        std::string field;
        std::string text;
        bool submit = false;
    };
    void typeText(std::string field, std::string text) { pendingText_.push_back({std::move(field), std::move(text)}); }
    void submitText(std::string field) { pendingText_.push_back({std::move(field), {}, true}); }
    // The entries latched this frame, in order; the engine takes them.
    std::vector<TextEntry> takeText() { return std::move(latchedText_); }

    void addSource(InputSource& source);
    void removeSource(InputSource& source);

    // Engine frame step 1.
    void latch(double frameEndTime);

private:
    struct Edge {
        bool held = false, down = false, up = false;
        void advance(bool nowHeld) {
            down = nowHeld && !held;
            up = !nowHeld && held;
            held = nowHeld;
        }
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    const Edge& state(Name name) const;
    void takeQueued();

    std::unordered_map<Name, float> pendingAxes_, axes_;
    std::unordered_map<Name, bool> pendingButtons_;
    std::unordered_map<Name, Edge> buttons_;
    bool pendingKeys_[static_cast<std::size_t>(Key::Count)] = {};
    Edge keys_[static_cast<std::size_t>(Key::Count)];
    Vec2 pendingPointer_, pointer_;
    std::vector<TextEntry> pendingText_, latchedText_;
    std::vector<InputSource*> sources_;
    struct Queued {
        Name button;
        Key key;
        bool held;
        bool sameControl(const Queued& q) const { return key == q.key && button == q.button; }
    };
    struct AxisKeys {
        Name axis;
        Key negative, positive;
        float pressed = 0;  // what the keys add, as of the last latch
    };
    std::vector<AxisKeys> axisKeys_;
    // Waiting changes in order; the ones one latch applied (kept for their room).
    std::vector<Queued> queued_, taken_;
};

}  // namespace eng
