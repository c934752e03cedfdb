/*
 * Parses a text of timed events into a list, then plays that list into the input service frame by
 * frame. Parsing checks names, numbers and time order up front and stops at the first faulty line,
 * so playback has no errors of its own to report. Playback keeps a position that only moves
 * forward, plus the taps it must release at the next feed. Feeding therefore expects times that do
 * not go back, once before each latch.
 */
#include "engine/core/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

namespace {

std::string quoted(std::string_view s) { return "'" + printable(s) + "'"; }

// The name, when the game polls one of that kind by it.
template <std::size_t N>
Name known(const std::string_view (&names)[N], std::string_view name, const char* kind, std::size_t lineNo) {
    // Checked against the fixed list while parsing, so a misspelt name is an error instead of an
    // event that does nothing.
    for (std::string_view n : names)
        if (n == name) return Name(name);
    throw InputScriptError(lineNo, std::string("unknown ") + kind + " " + quoted(name));
}

// Splits one line into fields; a comment ends it, double quotes keep spaces.
std::vector<std::string_view> fields(std::string_view line, std::size_t lineNo) {
    // The fields are views into the line, so the script text must outlive them.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There are no escapes inside quotes: the next quote ends the field, and a pair with
            // nothing between gives an empty field.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) throw InputScriptError(lineNo, "unterminated quote");
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // A quote or # also ends a bare word, so ab"c d" gives two fields, ab and c d.
            std::size_t end = line.find_first_of(" \t\r#\"", i);
            if (end == std::string_view::npos) end = line.size();
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

template <class T>
T number(std::string_view text, std::size_t lineNo, const char* what) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole field must be a number: "1.5x" fails because characters are left over. The finite
    // test is needed since from_chars accepts "inf" and "nan".
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
        throw InputScriptError(lineNo, std::string("bad ") + what + " " + quoted(text));
    return v;
}

}  // namespace

namespace {
std::string errorText(std::size_t line, const std::string& reason, std::string_view source) {
    std::string text;
    if (!source.empty()) text.append(source).append(": ");
    if (line) text.append("line ").append(std::to_string(line)).append(": ");
    return text + reason;
}
}  // namespace

// The base class is initialised first, so the message is built from reason before it is moved into
// reason_.
InputScriptError::InputScriptError(std::size_t line, std::string reason, std::string_view source)
    : std::runtime_error(errorText(line, reason, source)), line_(line), reason_(std::move(reason)) {}

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    double previous = 0;
    std::size_t lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        std::size_t eol = text.find('\n');
        // Without a newline eol is npos, and substr then takes all that is left, so a last line
        // needs no line end.
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Measured before splitting, so comments and a trailing carriage return count towards the
        // limit.
        if (line.size() > kMaxScriptLineBytes)
            throw InputScriptError(lineNo, "longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");

        auto f = fields(line, lineNo);
        if (f.empty()) continue;
        if (f.size() < 2) throw InputScriptError(lineNo, "expected a time and an action");

        Event e{};
        e.time = number<double>(f[0], lineNo, "time");
        if (e.time < 0) throw InputScriptError(lineNo, "negative time " + quoted(f[0]));
        // Equal times pass. The order matters because feed stops at the first event that is not
        // yet due.
        if (e.time < previous)
            throw InputScriptError(lineNo, "time " + std::string(f[0]) + " is earlier than the line before");
        previous = e.time;

        std::string_view action = f[1];
        auto expect = [&](std::size_t count, const char* shape) {
            // The count includes the time and the action, so an axis line has 4 fields: time,
            // axis, name and value.
            if (f.size() != count) throw InputScriptError(lineNo, std::string(action) + " wants " + shape);
        };
        if (action == "axis") {
            expect(4, "a name and a value");
            e.action = Action::Axis;
            e.name = known(kAxisNames, f[2], "axis", lineNo);
            e.value.x = number<float>(f[3], lineNo, "axis value");
        } else if (action == "hold" || action == "release" || action == "tap") {
            expect(3, "a button name");
            e.action = action == "hold" ? Action::Hold : action == "release" ? Action::Release : Action::Tap;
            e.name = known(kButtonNames, f[2], "button", lineNo);
        } else if (action == "key") {
            expect(4, "a key name and down, up or tap");
            e.key = keyFromName(f[2]);
            if (e.key == Key::None) throw InputScriptError(lineNo, "unknown key " + quoted(f[2]));
            if (f[3] == "down") e.action = Action::KeyDown;
            else if (f[3] == "up") e.action = Action::KeyUp;
            else if (f[3] == "tap") e.action = Action::KeyTap;
            else throw InputScriptError(lineNo, "key wants down, up or tap, not " + quoted(f[3]));
        } else if (action == "pointer") {
            expect(4, "x and y");
            e.action = Action::Pointer;
            e.value = {number<float>(f[2], lineNo, "pointer x"), number<float>(f[3], lineNo, "pointer y")};
        } else if (action == "type") {
            expect(4, "a field name and a text");
            e.action = Action::Type;
            // Copied into strings, because the event outlives the parsed text.
            e.field = f[2];
            e.text = f[3];
        } else if (action == "submit") {
            expect(3, "a field name");
            e.action = Action::Submit;
            e.field = f[2];
        } else {
            throw InputScriptError(lineNo, "unknown action " + quoted(action));
        }
        script.events_.push_back(std::move(e));
    }
    return script;
}

InputScript InputScript::parseFile(const std::filesystem::path& path) {
    // A directory opens as a stream that reads nothing, which would play as an empty script.
    std::error_code error;
    // If the check itself fails it reports false through the error code, and opening the file
    // below decides.
    if (std::filesystem::is_directory(path, error)) throw InputScriptError(0, "is a directory", path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputScriptError(0, "cannot be read", path.string());
    // Read no further than the limit: a device such as /dev/zero never ends.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail flags on a normal read, so only bad()
    // means an error here.
    if (in.bad()) throw InputScriptError(0, "cannot be read", path.string());
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes)
        throw InputScriptError(0, "is larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB",
                               path.string());
    try {
        return parse(text);
    } catch (const InputScriptError& e) {
        // Rebuilt from the bare reason, so the line prefix is not written twice once the path is
        // added.
        throw InputScriptError(e.line(), e.reason(), path.string());
    }
}

void InputScript::feed(Input& input, double time) {
    // Releases come before the events now due, so a hold of the same control due in this frame
    // wins over the release.
    for (std::size_t i : tapped_) {
        const Event& e = events_[i];
        if (e.action == Action::Tap) input.setButton(e.name, false);
        else input.setKey(e.key, false);
    }
    tapped_.clear();

    // The tolerance lets an event apply on time when summed frame times fall a hair short of it.
    // All due events apply in one feed: with frames ending at 0.49 and 0.52, a hold at 0.50 and a
    // release at 0.51 leave the button released, and the game never sees it held. A tap in the
    // same place stays down until the next feed.
    for (; next_ < events_.size() && events_[next_].time <= time + kTimeEpsilon; ++next_) {
        const Event& e = events_[next_];
        switch (e.action) {
            case Action::Axis: input.setAxis(e.name, e.value.x); break;
            case Action::Hold: input.setButton(e.name, true); break;
            case Action::Release: input.setButton(e.name, false); break;
            case Action::Tap:
                input.setButton(e.name, true);
                tapped_.push_back(next_);
                break;
            case Action::KeyDown: input.setKey(e.key, true); break;
            case Action::KeyUp: input.setKey(e.key, false); break;
            case Action::KeyTap:
                input.setKey(e.key, true);
                tapped_.push_back(next_);
                break;
            case Action::Pointer: input.setPointer(e.value); break;
            case Action::Type: input.typeText(e.field, e.text); break;
            case Action::Submit: input.submitText(e.field); break;
        }
    }
}

}  // namespace eng
