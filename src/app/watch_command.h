// `shooter watch`: plays the game as `shooter play` does, in a window that
// shows the 3D scene from the viewing camera and the display over it.
//
//   shooter watch [the options of play] [--manual [--record FILE]] [--mute] [--frames N]
//                 [--screenshot FILE] [--font FILE] [--reload]
//
//   --manual           the person at the keyboard and mouse plays and taps
//                      the menu (viewer/device_input.h lists the controls);
//                      the autopilot only counts the kills
//   --record FILE      with --manual: writes the controls played as an input
//                      timeline; the autopilot taps the menu and the panels,
//                      as it does for `play --input`, so `play --input FILE`
//                      with the same seed, store and content replays the run
//                      with the same log, and `watch --input FILE` shows it
//   --mute             play no sound (viewer/speakers.h says what is heard)
//   --frames N         stop after N frames
//   --screenshot FILE  draw the frames as fast as they come, without waiting
//                      for real time, and write the last one as a PNG file
//   --font FILE        the display's font (default: Debian's first installed
//                      font with Chinese glyphs)
//   --reload           on every save under the content directory, load it
//                      again and start the scene over (app/content_watch.h);
//                      content that does not load leaves the scene playing
//
// Frames are kPlayFrame seconds of game time each, as in play, so a watched
// run and its log are the same as the headless one; the window waits for
// real time between frames unless a screenshot is asked for. When the level
// ends, the window stays on its last frame until it is closed. The summary
// is play's; closing the window first makes the outcome "window closed".
//
// Exit codes as play's; also 2 when no window can open (no display: the
// message says to run `shooter play` instead; no OpenGL context; no font)
// and 1 when the screenshot cannot be written.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "engine/core/input.h"
#include "engine/core/math.h"

namespace eng {
class Engine;
}

namespace app {

// Writes what reached the game's controls as an input timeline (the format
// of engine/core/input_script.h), timed from the game scene's load as `play
// --input` plays one: added as the last input source, it notes each frame's
// time; after the frame, it writes the axes, buttons, keys and pointer the
// frame latched that differ from the frame before. Values are written in
// their shortest exact form, so the timeline replays them bit for bit.
class SessionRecorder : public eng::InputSource {
public:
    explicit SessionRecorder(eng::Engine& engine) : engine_(engine) {}
    void feed(eng::Input& input, double time) override;
    void afterFrame();
    const std::string& timeline() const { return timeline_; }

private:
    void line(std::string_view action, std::string_view what, std::string_view value = {});

    eng::Engine& engine_;
    std::optional<double> start_;
    std::optional<double> frameTime_;
    float axes_[std::size(eng::kAxisNames)] = {};
    bool buttons_[std::size(eng::kButtonNames)] = {};
    bool keys_[static_cast<std::size_t>(eng::Key::Count)] = {};
    eng::Vec2 pointer_;
    std::string timeline_ = "# shooter watch --record: the controls played, timed from the game scene's load\n";
};

int runWatch(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
