// A person at the keyboard and mouse, as a source of the input service:
// the same axes, buttons and keys the autopilot and scripts write.
//
//   W A S D        keys W A S D, bound to "Vertical" and "Horizontal"
//   mouse motion   "Mouse X" and "Mouse Y", while the pointer is held by
//                  the window (click the view; Escape lets it go)
//   wheel          "Mouse ScrollWheel"
//   left, right    "Fire1", "Fire2" (while held), keys Mouse0, Mouse1
//   Space          "Jump" and key Space
//   Left Shift     "Sprint" and key LeftShift
//   C, X           "Crouch", "GoProne"
//   R E G Q F H    those keys; 1 to 4 keys Alpha1 to Alpha4
//   Escape         key Escape (the pause)
// A click on a shown button taps it; on a button that answers "press" (an
// on-screen control) the button stays pressed while the mouse button is
// down. The pointer is set in the engine's screen pixels, from the bottom
// left. Presses and releases are queued (eng::Input::queueKey), so one
// shorter than a frame still reaches the game once.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

union SDL_Event;

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace viewer {

class Window;

class DeviceInput : public eng::InputSource {
public:
    // Binds W A S D to the movement axes of the engine's input service.
    DeviceInput(eng::Engine& engine, Window& window);

    // Takes one window event; the next feed writes what it changed.
    void handle(const SDL_Event& event);
    // Whether a click taps a button that is not an on-screen control (the
    // menu, the panels); it does unless something else taps them.
    void setTapsButtons(bool taps) { tapsButtons_ = taps; }
    void feed(eng::Input& input, double time) override;

private:
    void key(int sym, bool down);
    void touch(eng::Vec2 at, bool down, bool pressedThisFeed);

    eng::Engine& engine_;
    Window& window_;
    float lookX_ = 0, lookY_ = 0, scroll_ = 0;
    std::optional<eng::Vec2> pointer_;
    // The mouse buttons held as "Fire1" and "Fire2".
    bool fire1_ = false, fire2_ = false;
    // Keys and buttons that changed since the last feed, in order.
    struct Change {
        eng::Key key;
        const char* button;
        bool down;
    };
    std::vector<Change> changes_;
    // The left button going down and up on the display since the last feed, in order.
    struct Touch {
        eng::Vec2 at;
        bool down;
    };
    std::vector<Touch> touches_;
    bool tapsButtons_ = true;
    // The on-screen control the left button holds down.
    eng::Handle<eng::SceneObject> pressed_;
};

}  // namespace viewer
