// A scripted input timeline: a text of timed input events that feeds the
// input service, for tests and command-line runs.
//
// One event per line; `#` starts a comment that runs to the end of the line;
// blank lines are skipped. Fields are separated by spaces or tabs; a name
// with spaces is written in double quotes ("Mouse X").
//
//   # time(s)  action   what            [value]
//   0.0        axis     Vertical        1         # axis value from now on
//   0.0        axis     "Mouse X"       -0.25
//   0.5        hold     Fire1                     # button held from now on
//   1.2        release  Fire1
//   2.0        tap      Jump                      # held for one frame
//   2.5        key      R               down      # key by name: down, up or tap
//   2.6        key      R               up
//   3.0        pointer  960 540                   # pointer position in pixels
//   4.0        type     Command_Input   "TimeScale"  # replaces a text field's text
//   4.1        submit   Command_Input                # the keyboard's submit action
//
// Times are seconds of unscaled time, not negative, and never earlier than
// the line before; events of the same time apply in file order. An event is
// applied in the first frame whose end time reaches it, so a button held at
// 0.5 is down in the frame that ends at 0.5. A tap holds the button (or key)
// in that frame and releases it in the next, so it shows exactly one
// went-down and one went-up. Key names are those of keyFromName. A text
// field is named by its object's name (see Input::typeText).
//
// A script holds at most kMaxScriptBytes and each line at most
// kMaxScriptLineBytes; a longer one (say /dev/zero) is refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/name.h"

namespace eng {

// A line that does not follow the format: "line 3: unknown action 'jump'";
// from a file, the path comes first: "fire.txt: line 3: ...".
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(std::size_t line, std::string reason, std::string_view source = {});
    // The 1-based line at fault; 0 when the whole script is (a file that cannot be read).
    std::size_t line() const { return line_; }
    // The message without the path and line.
    const std::string& reason() const { return reason_; }

private:
    std::size_t line_;
    std::string reason_;
};

inline constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

class InputScript : public InputSource {
public:
    // Throws InputScriptError naming the first faulty line.
    static InputScript parse(std::string_view text);
    // As parse; messages start with the path. A file that cannot be read throws with line 0.
    static InputScript parseFile(const std::filesystem::path& path);

    // Applies every event due by `time` (the end time of the frame about to run).
    void feed(Input& input, double time) override;

    // The events not applied yet, and the time of the first of them.
    std::size_t pending() const { return events_.size() - next_; }
    double nextTime() const { return next_ < events_.size() ? events_[next_].time : 0; }

private:
    enum class Action : std::uint8_t { Axis, Hold, Release, Tap, KeyDown, KeyUp, KeyTap, Pointer, Type, Submit };
    struct Event {
        double time;
        Action action;
        Name name;
        Key key;
        Vec2 value;               // axis value in x, or the pointer position
        std::string field, text;  // a text field's object name and what is typed
    };

    std::vector<Event> events_;
    std::size_t next_ = 0;
    // Indices of the taps held this frame, released at the next feed.
    std::vector<std::size_t> tapped_;
};

}  // namespace eng
