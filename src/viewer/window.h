// The window the game is watched in: an SDL window with an OpenGL context
// and the display's font, drawing the engine's state each frame.
//
//   viewer::Window window({.font = fontPath});     // throws ViewerError
//   while (window.poll([&](const SDL_Event& e) { person.handle(e); })) {
//       window.draw(engine);
//       window.present();                           // or savePng(path)
//   }
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/math.h"

union SDL_Event;

namespace eng {
class Engine;
}

namespace viewer {

// A window that cannot open (no display, no OpenGL context, no font) or a
// picture that cannot be written; the message says what to do instead.
class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    int width = 1280;
    int height = 720;
    std::string title = "shooter";
    // A font with Chinese glyphs; empty: the first of Debian's that is installed.
    std::filesystem::path font;
};

// Debian's fonts with Chinese glyphs, in the order they are tried.
std::filesystem::path findChineseFont();

class Window {
public:
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws the scene from the viewing camera and the display over it into
    // the back buffer.
    void draw(eng::Engine& engine);
    // Shows what was drawn.
    void present();
    // Writes what was last drawn as a PNG file; throws ViewerError.
    void savePng(const std::filesystem::path& path) const;

    // A window pixel (from the top left, as SDL counts) as an engine screen
    // pixel (from the bottom left), through the picture's place in the window.
    eng::Vec2 toScreen(eng::Engine& engine, int x, int y) const;
    // Hands each waiting window event to `each`; false once the window was
    // asked to close.
    bool poll(const std::function<void(const SDL_Event&)>& each);

    // Hides the pointer and reports its motion only (looking), or frees it.
    void grabPointer(bool grab);
    bool pointerGrabbed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace viewer
