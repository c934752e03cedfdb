// `shooter watch`: plays the game as `shooter play` does, in a window that
// shows the 3D scene from the viewing camera and the display over it.
//
//   shooter watch [the options of play] [--manual] [--frames N]
//                 [--screenshot FILE] [--font FILE] [--reload]
//
//   --manual           the person at the keyboard and mouse plays and taps
//                      the menu (viewer/device_input.h lists the controls);
//                      the autopilot only counts the kills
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

#include "app/command_line.h"

namespace app {

int runWatch(CommandArgs args, std::ostream& out, std::ostream& err);

}  // namespace app
