/*
 * Gathers window events between frames and writes them out once per frame. handle sums mouse
 * motion and wheel steps, appends key and button changes to changes_ and left clicks on the
 * display to touches_; feed passes all of it to the input service and empties it, except the
 * pointer's place, which stays. Whether a mouse button fires or clicks the display depends on
 * whether the window holds the pointer: touch takes hold of it, Escape lets it go.
 */
#include "viewer/device_input.h"

#include <SDL2/SDL.h>

#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "viewer/display_layout.h"
#include "viewer/shown_parts.h"
#include "viewer/window.h"

namespace viewer {

namespace {

// Look input per pixel of mouse motion.
constexpr float kLookPerPixel = 0.05f;
const eng::Name kPress{"press"}, kRelease{"release"}, kTap{"tap"};

// One component with the message in its answer table is enough. touch uses this to tell a control
// that can be held from a button that is only clicked.
bool answers(const eng::SceneObject& o, eng::Name message) {
    for (const auto& c : o.components())
        if (c->answerTable().find(message)) return true;
    return false;
}

struct Binding {
    SDL_Keycode sym;
    eng::Key key;
    const char* button;
};

// A row with a null button queues its key alone; a key in no row is ignored.
constexpr Binding kBindings[] = {
    {SDLK_SPACE, eng::Key::Space, "Jump"},    {SDLK_LSHIFT, eng::Key::LeftShift, "Sprint"},
    {SDLK_c, eng::Key::C, "Crouch"},          {SDLK_x, eng::Key::X, "GoProne"},
    {SDLK_r, eng::Key::R, nullptr},           {SDLK_e, eng::Key::E, nullptr},
    {SDLK_g, eng::Key::G, nullptr},           {SDLK_q, eng::Key::Q, nullptr},
    {SDLK_f, eng::Key::F, nullptr},           {SDLK_h, eng::Key::H, nullptr},
    {SDLK_1, eng::Key::Alpha1, nullptr},      {SDLK_2, eng::Key::Alpha2, nullptr},
    {SDLK_3, eng::Key::Alpha3, nullptr},      {SDLK_4, eng::Key::Alpha4, nullptr},
    {SDLK_ESCAPE, eng::Key::Escape, nullptr}, {SDLK_w, eng::Key::W, nullptr},
    {SDLK_a, eng::Key::A, nullptr},           {SDLK_s, eng::Key::S, nullptr},
    {SDLK_d, eng::Key::D, nullptr},
};

}  // namespace

DeviceInput::DeviceInput(eng::Engine& engine, Window& window) : engine_(engine), window_(window) {
    engine.input().bindAxisKeys(eng::Name("Vertical"), eng::Key::S, eng::Key::W);
    engine.input().bindAxisKeys(eng::Name("Horizontal"), eng::Key::A, eng::Key::D);
}

void DeviceInput::key(int sym, bool down) {
    for (const Binding& b : kBindings)
        if (b.sym == sym) changes_.push_back({b.key, b.button, down});
    // The pointer is freed here and not in feed, so later events of the same frame already move
    // the pointer instead of the look.
    if (sym == SDLK_ESCAPE && down) window_.grabPointer(false);
}

void DeviceInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the key-down event while a key is held; without this test each repeat
            // would queue another press.
            if (event.key.repeat == 0) key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (window_.pointerGrabbed()) {
                lookX_ += static_cast<float>(event.motion.xrel) * kLookPerPixel;
                // SDL counts y downwards, so subtracting makes an upward motion positive: 20
                // pixels up add 1.
                lookY_ -= static_cast<float>(event.motion.yrel) * kLookPerPixel;
            } else {
                pointer_ = window_.toScreen(engine_, event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEWHEEL: scroll_ += static_cast<float>(event.wheel.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const bool left = event.button.button == SDL_BUTTON_LEFT, right = event.button.button == SDL_BUTTON_RIGHT;
            // A fire button let go after the pointer was freed (Escape while firing) still lets go.
            bool& firing = left ? fire1_ : fire2_;
            // With the pointer free, a press belongs to the display, and so does a release unless
            // its flag says the button is still firing. For other buttons `firing` refers to
            // fire2_, but the left and right test keeps them from changing it.
            if ((left || right) && (window_.pointerGrabbed() || (!down && firing))) {
                firing = down;
                changes_.push_back(left ? Change{eng::Key::Mouse0, "Fire1", down}
                                        : Change{eng::Key::Mouse1, "Fire2", down});
                break;
            }
            pointer_ = window_.toScreen(engine_, event.button.x, event.button.y);
            // The place is stored with the click, because pointer_ may move on before the next
            // feed.
            if (left) touches_.push_back({*pointer_, down});
            break;
        }
        default: break;
    }
}

void DeviceInput::feed(eng::Input& input, double) {
    // The axes are written every feed, zeros included, so the look stops in the first frame
    // without motion.
    input.setAxis(eng::Name("Mouse X"), lookX_);
    input.setAxis(eng::Name("Mouse Y"), lookY_);
    input.setAxis(eng::Name("Mouse ScrollWheel"), scroll_);
    lookX_ = lookY_ = scroll_ = 0;
    for (const Change& c : changes_) {
        input.queueKey(c.key, c.down);
        if (c.button) input.queueButton(eng::Name(c.button), c.down);
    }
    changes_.clear();
    if (pointer_) input.setPointer(*pointer_);
    bool pressedThisFeed = false;
    for (const Touch& t : touches_) {
        touch(t.at, t.down, pressedThisFeed);
        // True only right after a press that a control took. Down and up in one feed therefore
        // send "press" then "tap"; an up in a later feed sends "release".
        pressedThisFeed = t.down && pressed_;
    }
    touches_.clear();
}

// A press on an on-screen control holds it until the button comes up; one
// that comes up in the same frame taps it, so it is held for a frame. A
// click on another button taps it, as a finger would; elsewhere in a level
// it hands the pointer to the look.
void DeviceInput::touch(eng::Vec2 at, bool down, bool pressedThisFeed) {
    // The message goes to the control that took the press, wherever the pointer is by now, and to
    // nobody if the handle no longer yields an object.
    if (!down) {
        if (eng::SceneObject* held = pressed_.get()) held->send(pressedThisFeed ? kTap : kRelease);
        pressed_ = {};
        return;
    }
    eng::UiButton* button = buttonAt(engine_, at);
    if (!button) {
        if (viewingCamera(engine_)) window_.grabPointer(true);
        return;
    }
    eng::SceneObject& o = button->object();
    if (!answers(o, kPress)) {
        if (tapsButtons_) button->click();
        return;
    }
    pressed_ = eng::Handle<eng::SceneObject>(&o);
    o.send(kPress);
}

}  // namespace viewer
