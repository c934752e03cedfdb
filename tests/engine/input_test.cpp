// The scripted input timeline, read back through the input service after
// engine frames, and the lines it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/input_script.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "test_folder.h"

namespace eng {
namespace {

// Quarter-second frames add up exactly, so frame k ends at k / 4 s.
constexpr float kFrame = 0.25f;

// "v" went down, "H" held, "^" went up, "." none of them.
std::string edges(bool down, bool held, bool up) {
    // The marks keep a fixed order, so a control pressed in this frame reads "vH" and one let go
    // reads "^" without "H".
    std::string s = std::string(down ? "v" : "") + (held ? "H" : "") + (up ? "^" : "");
    return s.empty() ? "." : s;
}

// A line takes effect in the first frame whose end reaches its time. With frames ending at 0.25,
// 0.5, 0.75 and 1 s, a release at 0.6 s shows in the third frame, and a tap at 0.3 s goes down in
// the second and up in the third.
TEST(InputScriptTest, ButtonsAndKeysShowHeldStateAndEdgesFrameByFrame) {
    struct Case {
        const char* script;
        const char* button;  // or null for key R
        std::vector<std::string> frames;
    } cases[] = {
        {"0.25 hold Fire1\n0.75 release Fire1", "Fire1", {"vH", "H", "^", "."}},
        // Due at its time exactly, or in the first frame that passes it.
        {"0 hold Fire1\n0.6 release Fire1", "Fire1", {"vH", "H", "^", "."}},
        {"0.5 tap Jump   # held for one frame", "Jump", {".", "vH", "^", "."}},
        {"0.3 tap Jump", "Jump", {".", "vH", "^", "."}},
        // A tap of a button already held still lets it go.
        {"0 hold Fire1\n0.5 tap Fire1", "Fire1", {"vH", "H", "^", "."}},
        {"0.25 hold \"Select Next Weapon\"", "Select Next Weapon", {"vH", "H", "H", "H"}},
        {"0.25 key R down\n0.5 key R up", nullptr, {"vH", "^", ".", "."}},
        {"\t0.5\tkey\tR\ttap\n", nullptr, {".", "vH", "^", "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new engine for each case, so no button stays held from the case before.
        Engine e;
        InputScript s = InputScript::parse(c.script);
        e.input().addSource(s);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // Edges last for one frame, so they are read after each frame and not once at the end.
            e.frame(kFrame);
            const Input& in = e.input();
            // A null button name selects key R, the one key these scripts use.
            seen.push_back(c.button ? edges(in.buttonDown(c.button), in.button(c.button), in.buttonUp(c.button))
                                    : edges(in.keyDown(Key::R), in.key(Key::R), in.keyUp(Key::R)));
        }
        EXPECT_EQ(seen, c.frames);
    }
}

// A device that queues the changes it was given for one frame, as a window
// hands over the presses and releases that came since the last frame.
class QueuingDevice : public InputSource {
public:
    std::vector<std::vector<std::pair<const char*, bool>>> frames;  // key or button and held, per frame
    // Each call hands over one entry of the list, so entry i belongs to the i-th frame. The second
    // argument goes unused, as this device works by frame count and not by time.
    void feed(Input& input, double) override {
        // Past the end of the list nothing is queued, and the controls stay as they were last set.
        if (next_ >= frames.size()) return;
        // The name decides the kind of control: "R" is the name of a key, while "Fire1" and "Jump"
        // name no key and are queued as buttons.
        for (const auto& [control, held] : frames[next_])
            if (Key k = keyFromName(control); k != Key::None) input.queueKey(k, held);
            else input.queueButton(Name(control), held);
        // Moves on even when the entry was empty, which is how a table row leaves a frame without
        // changes.
        ++next_;
    }

private:
    std::size_t next_ = 0;
};

// A control takes at most one queued change per frame and the rest wait their turn. Two taps in
// one frame are four changes and so spread over four frames: down, up, down, up. A release and
// press queued together in the second frame show as "^" there and "vH" in the third.
TEST(InputQueueTest, EveryQueuedPressReachesTheGameOnceHoweverShort) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<const char*, bool>>> given;
        const char* control;
        std::vector<std::string> frames;
    } cases[] = {
        {"a tap within one frame", {{{"R", true}, {"R", false}}}, "R", {"vH", "^", "."}},
        {"a button tap within one frame", {{{"Fire1", true}, {"Fire1", false}}}, "Fire1", {"vH", "^", "."}},
        {"two taps within one frame",
         {{{"R", true}, {"R", false}, {"R", true}, {"R", false}}},
         "R",
         {"vH", "^", "vH", "^", "."}},
        {"a press held over frames", {{{"Jump", true}}, {}, {{"Jump", false}}}, "Jump", {"vH", "H", "^", "."}},
        {"a release and press within one frame",
         {{{"R", true}}, {{"R", false}, {"R", true}}},
         "R",
         {"vH", "^", "vH", "H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        QueuingDevice device;
        device.frames = c.given;
        e.input().addSource(device);
        // Reading back needs the same split between keys and buttons as feeding, and "R" is the
        // only key in this table.
        const bool key = std::string(c.control) == "R";
        std::vector<std::string> seen;
        // Runs for as many frames as are expected, often more than the device has entries, so that
        // the waiting changes can come out.
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            e.frame(kFrame);
            const Input& in = e.input();
            seen.push_back(
                key ? edges(in.keyDown(Key::R), in.key(Key::R), in.keyUp(Key::R))
                    : edges(in.buttonDown(Name(c.control)), in.button(Name(c.control)), in.buttonUp(Name(c.control))));
        }
        EXPECT_EQ(seen, c.frames);
        // The device was declared after the engine and is destroyed before it, so it is taken off
        // while both still exist.
        e.input().removeSource(device);
    }
}

// Other controls queued the same frame are not held back by one that waits.
TEST(InputQueueTest, ControlsQueuedTogetherChangeTogether) {
    Engine e;
    QueuingDevice device;
    // R's release has to wait for the second frame because its press takes the first. Jump has a
    // single change and must not wait with it.
    device.frames = {{{"R", true}, {"R", false}, {"Jump", true}}};
    e.input().addSource(device);
    e.frame(kFrame);
    EXPECT_TRUE(e.input().keyDown(Key::R));
    EXPECT_TRUE(e.input().buttonDown(Name("Jump")));
    e.frame(kFrame);
    // One frame later R's release arrives, while Jump, which was never released, is still held.
    EXPECT_TRUE(e.input().keyUp(Key::R));
    EXPECT_TRUE(e.input().button(Name("Jump")));
    e.input().removeSource(device);
}

// Keys bound to an axis move it by what the queue latched, over what a
// writer set, so a tap within one frame moves it for that frame.
TEST(InputQueueTest, KeysBoundToAnAxisMoveItEvenForATapWithinOneFrame) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<const char*, bool>>> given;
        float written;
        std::vector<float> frames;
    } cases[] = {
        {"a tap within one frame", {{{"W", true}, {"W", false}}}, 0, {1, 0, 0}},
        {"two taps within one frame", {{{"S", true}, {"S", false}, {"S", true}, {"S", false}}}, 0, {-1, 0, -1, 0}},
        {"a press held over frames", {{{"W", true}}, {}, {{"W", false}}}, 0, {1, 1, 0, 0}},
        {"both keys held", {{{"W", true}, {"S", true}}}, 0, {0, 0}},
        {"a key over what a writer set", {{{"W", true}}, {}, {{"W", false}}}, 0.5f, {1, 1, 0.5f}},
        {"a key against what a writer set", {{{"S", true}}}, 0.5f, {-0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        // The first key pulls the axis down and the second pushes it up.
        e.input().bindAxisKeys(Name("Vertical"), Key::S, Key::W);
        e.input().bindAxisKeys(Name("Vertical"), Key::S, Key::W);  // bound twice, counted once
        QueuingDevice device;
        device.frames = c.given;
        e.input().addSource(device);
        // Written once, before the first frame. When the key is let go the axis returns to this
        // value, so the keys must not overwrite it.
        e.input().setAxis(Name("Vertical"), c.written);
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            e.frame(kFrame);
            seen.push_back(e.input().axis(Name("Vertical")));
        }
        // Exact comparison of floats works here, since 0, 0.5 and 1 have exact binary forms.
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(e.input().axis(Name("Horizontal")), 0.f) << "an unbound axis";
        e.input().removeSource(device);
    }
}

TEST(InputScriptTest, AxesAndThePointerKeepTheirLastValue) {
    Engine engine;
    InputScript script = InputScript::parse(R"(
        # time  action   name       value
        0       axis     Vertical   1
        0.5     axis     "Mouse X"  -0.25
        0.5     axis     Vertical   0
        0.75    pointer  960 540.5
    )");
    engine.input().addSource(script);
    // This frame ends at 0.25 s, so only the line at 0 has taken effect and "Mouse X" still reads
    // 0.
    engine.frame(kFrame);
    EXPECT_EQ(engine.input().axis("Vertical"), 1.f);
    EXPECT_EQ(engine.input().axis("Mouse X"), 0.f);
    engine.frame(kFrame);
    EXPECT_EQ(engine.input().axis("Vertical"), 0.f);
    EXPECT_EQ(engine.input().axis("Mouse X"), -0.25f);
    // The pointer line is due at 0.75 s, one frame later; until then the pointer has its default
    // value.
    EXPECT_EQ(engine.input().pointer(), Vec2());
    // The third frame brings the pointer line and the fourth brings nothing, so the values read
    // afterwards show that an axis and the pointer hold without being repeated.
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_EQ(engine.input().axis("Mouse X"), -0.25f);
    EXPECT_EQ(engine.input().pointer(), Vec2(960, 540.5f));
}

// A field that counts its submits and what it held at each.
class CountingField : public UiInputField {
public:
    std::vector<std::string> submitted;
    // The base decides whether the submit counts, and a refused one is not recorded. The text is
    // read after the base has run, so the record shows what the field held at that point.
    bool submit() override {
        if (!UiInputField::submit()) return false;
        submitted.push_back(text);
        return true;
    }
};

TEST(InputScriptTest, TextIsTypedIntoAndSubmittedFromTheShownFieldOfThatName) {
    Engine engine;
    // A hidden field of the same name comes first; the typing skips it.
    SceneObject& hidden = engine.createObject("Command_Input");
    auto& hiddenField = hidden.addComponent<CountingField>();
    // It keeps its name and its field but is not shown, so a look-up by name alone would pick it
    // first.
    hidden.setActive(false);
    auto& field = engine.createObject("Command_Input").addComponent<CountingField>();
    int listened = 0;
    // Counts the listeners' calls separately from the override, to show that one submit reaches
    // both.
    field.onSubmit.add([&] { ++listened; });
    InputScript script = InputScript::parse(
        "0.25 type Command_Input \"Time Scale\"\n"
        "0.5  submit Command_Input\n"
        "0.5  type Command_Input \"\"\n"
        "0.75 submit Nowhere\n");
    engine.input().addSource(script);

    // Ends at 0.25 s: the text is typed, but the submit is not due yet.
    engine.frame(kFrame);
    EXPECT_EQ(field.text, "Time Scale");
    EXPECT_TRUE(field.submitted.empty());
    // In file order within a frame: the submit sees the text typed before it.
    engine.frame(kFrame);
    // Two lines share the time 0.5 s, the submit and then the typing of an empty text. Had they
    // run in the other order, an empty text would have been submitted.
    EXPECT_EQ(field.submitted, std::vector<std::string>{"Time Scale"});
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(field.text, "");
    EXPECT_EQ(hiddenField.text, "");
    EXPECT_TRUE(hiddenField.submitted.empty());
    engine.frame(kFrame);
    // A name without a shown field is reported in the log when the line falls due; neither parsing
    // the script nor running the frame throws.
    EXPECT_TRUE(engine.log().contains("No input field \"Nowhere\" on screen to submit"));

    // A field that is not shown takes nothing.
    field.setEnabled(false);
    // Typed through the input service directly, without a script; the frame that follows carries
    // it out and logs the miss.
    engine.input().typeText("Command_Input", "x");
    engine.frame(kFrame);
    EXPECT_EQ(field.text, "");
    EXPECT_TRUE(engine.log().contains("No input field \"Command_Input\" on screen to type into"));
    engine.input().removeSource(script);
}

TEST(InputScriptErrorTest, MalformedLinesNameTheirLineAndReason) {
    struct Case {
        const char* script;
        std::size_t line;
        const char* message;
    } cases[] = {
        {"0 hold Fire1\n\n# just a comment\n1 jump Fire1", 4, "line 4: unknown action 'jump'"},
        {"abc hold Fire1", 1, "line 1: bad time 'abc'"},
        {"nan hold Fire1", 1, "line 1: bad time 'nan'"},
        {"1s hold Fire1", 1, "line 1: bad time '1s'"},
        {"-1 hold Fire1", 1, "line 1: negative time '-1'"},
        {"2 hold Fire1\n1 release Fire1", 2, "line 2: time 1 is earlier than the line before"},
        {"1", 1, "line 1: expected a time and an action"},
        {"1 hold", 1, "line 1: hold wants a button name"},
        {"1 hold Fire1 Fire2", 1, "line 1: hold wants a button name"},
        {"1 axis Vertical", 1, "line 1: axis wants a name and a value"},
        {"1 axis Vertical fast", 1, "line 1: bad axis value 'fast'"},
        {"1 key Q7 down", 1, "line 1: unknown key 'Q7'"},
        {"1 key R sideways", 1, "line 1: key wants down, up or tap, not 'sideways'"},
        {"1 pointer 3", 1, "line 1: pointer wants x and y"},
        {"1 hold \"Fire1", 1, "line 1: unterminated quote"},
        {"0 hold Fire1\n1 hold Fire3", 2, "line 2: unknown button 'Fire3'"},
        {"1 tap \"Select  Next Weapon\"", 1, "line 1: unknown button 'Select  Next Weapon'"},
        {"1 axis \"Mouse Z\" 1", 1, "line 1: unknown axis 'Mouse Z'"},
        {"1 axis Fire1 1", 1, "line 1: unknown axis 'Fire1'"},
        // Bytes quoted from the file are shown with their control characters written out.
        {"1 release \"Fire\x1b[2J\t1\"", 1, "line 1: unknown button 'Fire\\x1b[2J\\t1'"},
        {"1 k\x07y R down", 1, "line 1: unknown action 'k\\x07y'"},
        {"1 type Command_Input", 1, "line 1: type wants a field name and a text"},
        {"1 submit", 1, "line 1: submit wants a field name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            // The result is dropped because the errors come from parsing itself. No engine is
            // involved, so even unknown buttons, keys and axes are found before a script runs.
            InputScript::parse(c.script);
            // Reached only when nothing was thrown; without it, a bad line that parsed would pass
            // unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(InputScriptFileTest, FileErrorsStartWithThePath) {
    const std::filesystem::path& dir = test_folder::folder();
    auto path = dir / "fire.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is parsed.
    std::ofstream(path) << "0 hold Fire1\n1 fire Fire1\n";
    try {
        InputScript::parseFile(path);
        ADD_FAILURE() << "parsed";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.line(), 2u);
        // The path goes in front of the same text that parsing from a string gives. One side is a
        // std::string, so contents are compared and not pointers.
        EXPECT_EQ(e.what(), path.string() + ": line 2: unknown action 'fire'");
    }
    try {
        InputScript::parseFile(dir / "missing.txt");
        ADD_FAILURE() << "parsed";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.line(), 0u);
        EXPECT_EQ(e.what(), (dir / "missing.txt").string() + ": cannot be read");
    }
    try {
        // On Linux a directory can be opened for reading and fails only when read, so it gets a
        // message of its own.
        InputScript::parseFile(dir);
        ADD_FAILURE() << "a directory parsed";
    } catch (const InputScriptError& e) {
        EXPECT_EQ(e.what(), dir.string() + ": is a directory");
    }
}

// A timeline past the limits is refused before it is all read: an endless
// device, a file one byte too large, a line one byte too long.
TEST(InputScriptFileTest, AFileOrLinePastTheLimitIsRefused) {
    const std::filesystem::path big = test_folder::path("big.txt"), wide = test_folder::path("wide.txt");
    // Only line breaks, so every line is empty and the limit on the length of a line cannot be
    // what refuses the file.
    std::ofstream(big) << std::string(kMaxScriptBytes + 1, '\n');
    std::ofstream(wide) << "0 axis Vertical 1 "
                        << "#" << std::string(kMaxScriptLineBytes - 19, 'x') << "\n"
                        << "1 axis Vertical 0 "
                        << "#" << std::string(kMaxScriptLineBytes - 18, 'x') << "\n";
    struct Case {
        std::filesystem::path file;
        std::size_t line;
        std::string message;
    } cases[] = {
        {"/dev/zero", 0, "/dev/zero: is larger than 16 MiB"},
        {big, 0, big.string() + ": is larger than 16 MiB"},
        {wide, 2, wide.string() + ": line 2: longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            // "/dev/zero" never ends and never holds a line break, so the size has to be checked
            // while reading; waiting for the end of the file or of a line would never finish.
            InputScript::parseFile(c.file);
            ADD_FAILURE() << "parsed";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace eng
