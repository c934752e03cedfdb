// The window's own behaviours, which need a display: a person's keys,
// mouse and clicks reach the input service, and a watched run is the
// headless run. tests/viewer/watch_screenshot.sh runs these under a
// virtual display; elsewhere, and in sanitized builds, they are skipped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/run_program.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/on_screen_controls.h"
#include "test_folder.h"
#include "viewer/device_input.h"
#include "viewer/window.h"

namespace {

using namespace eng;

// Sanitized builds leave the window alone: the graphics driver's own
// leaks would fail them.
bool haveDisplay() {
#ifdef SHOOTER_SANITIZED
    return false;
#else
    const char* display = std::getenv("DISPLAY");
    // A DISPLAY that is set but empty counts as no display.
    return display && *display;
#endif
}

// Fills in only the type and the key symbol. The rest stays zero, the repeat flag included, so a
// key-down reads as a fresh press and not as auto-repeat.
SDL_Event keyEvent(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    return e;
}

// The position is in window pixels from the top left, y downwards, while the engine's pointer
// counts y from the bottom.
SDL_Event clickEvent(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Gives each test its own engine, window and input device. Members are destroyed in reverse order,
// so the device goes before the window and the engine it was built from; keep the declarations in
// this order.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveDisplay()) GTEST_SKIP() << "no display, or a sanitized build";
        // The window is an optional made only here, after the skip, so a machine without a display
        // never opens one.
        window.emplace(viewer::WindowSettings{});
        engine.screen().width = 1280;
        engine.screen().height = 720;
        engine.input().addSource(device.emplace(engine, *window));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no device. Otherwise the engine
        // must drop the source before the device is destroyed.
        if (device) engine.input().removeSource(*device);
    }

    Engine engine;
    std::optional<viewer::Window> window;
    std::optional<viewer::DeviceInput> device;
};

TEST_F(WindowInput, KeysReachTheAxesButtonsAndKeysTheGamePolls) {
    // The events only queue up state for the device; the game sees them in the next engine.frame,
    // so each check below follows a frame. Space is read both as the Jump button and as a key.
    for (SDL_Keycode sym : {SDLK_w, SDLK_d, SDLK_SPACE, SDLK_c, SDLK_2}) device->handle(keyEvent(sym, true));
    engine.frame(1.f / 60);
    const Input& in = engine.input();
    EXPECT_EQ(in.axis(Name("Vertical")), 1);
    EXPECT_EQ(in.axis(Name("Horizontal")), 1);
    EXPECT_TRUE(in.buttonDown(Name("Jump")));
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.button(Name("Crouch")));
    EXPECT_TRUE(in.keyDown(Key::Alpha2));
    device->handle(keyEvent(SDLK_w, false));
    device->handle(keyEvent(SDLK_SPACE, false));
    engine.frame(1.f / 60);
    EXPECT_EQ(in.axis(Name("Vertical")), 0);
    EXPECT_TRUE(in.buttonUp(Name("Jump")));
    EXPECT_TRUE(in.key(Key::Alpha2)) << "still held";
}

// Both events arrive before the frame, so the key is already up when the game polls. The tap must
// still count as -1 for one frame and be back at 0 in the next.
TEST_F(WindowInput, AMovementKeyTappedWithinOneFrameMovesTheAxisForThatFrame) {
    device->handle(keyEvent(SDLK_a, true));
    device->handle(keyEvent(SDLK_a, false));
    engine.frame(1.f / 60);
    const Input& in = engine.input();
    EXPECT_EQ(in.axis(Name("Horizontal")), -1);
    EXPECT_TRUE(in.keyDown(Key::A));
    engine.frame(1.f / 60);
    EXPECT_EQ(in.axis(Name("Horizontal")), 0);
}

TEST_F(WindowInput, AClickTapsTheButtonUnderThePointerInScreenPixels) {
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& play = engine.createObject("Play", &canvas.transform());
    // An offset from the middle of the screen: 640 - 300 = 340 across and 360 + 200 = 560 up,
    // which is 720 - 560 = 160 down from the window's top.
    play.addComponent<UiRect>().anchoredPosition = {-300, 200};
    int taps = 0;
    play.addComponent<UiButton>().onClick.add([&] { ++taps; });
    window->draw(engine);
    // The window shows the 1280 by 720 screen whole: the button's centre is
    // (340, 560) from the bottom left, (340, 160) from the window's top left.
    device->handle(clickEvent(340, 160, true));
    device->handle(clickEvent(340, 160, false));
    engine.frame(1.f / 60);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(engine.input().pointer(), Vec2(340, 560));
    // This press lands 260 pixels right of the button's centre, so the count must stay at 1.
    device->handle(clickEvent(600, 160, true));
    engine.frame(1.f / 60);
    EXPECT_EQ(taps, 1) << "beside the button";
}

TEST_F(WindowInput, APressShorterThanAFrameReachesTheGameOnce) {
    device->handle(keyEvent(SDLK_SPACE, true));
    device->handle(keyEvent(SDLK_SPACE, false));
    device->handle(keyEvent(SDLK_r, true));
    device->handle(keyEvent(SDLK_r, false));
    const Input& in = engine.input();
    int jumps = 0, reloads = 0;
    // Summing over four frames catches a press that is lost (0) as well as one that is repeated (2
    // or more), without fixing the frame it arrives in.
    for (int frame = 0; frame < 4; ++frame) {
        engine.frame(1.f / 60);
        jumps += in.buttonDown(Name("Jump"));
        reloads += in.keyDown(Key::R);
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(in.button(Name("Jump")));
}

TEST_F(WindowInput, AnOnScreenControlStaysHeldWhileTheMouseButtonIsDown) {
    SceneObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& fire = engine.createObject("Fire", &canvas.transform());
    fire.addComponent<UiRect>().anchoredPosition = {-300, 200};
    fire.addComponent<UiButton>();
    // Ties the control to Fire1, so the click reaches the game as a held button by way of the
    // display.
    fire.addComponent<OnScreenControl>().button = Name("Fire1");
    window->draw(engine);
    const Input& in = engine.input();
    device->handle(clickEvent(340, 160, true));
    // No event comes in during these five frames; the single press must keep the button held until
    // the release.
    for (int frame = 0; frame < 5; ++frame) {
        engine.frame(1.f / 60);
        EXPECT_TRUE(in.button(Name("Fire1"))) << "frame " << frame;
    }
    device->handle(clickEvent(340, 160, false));
    engine.frame(1.f / 60);
    EXPECT_FALSE(in.button(Name("Fire1")));
    // Down and up within one frame: held for one frame, then let go.
    device->handle(clickEvent(340, 160, true));
    device->handle(clickEvent(340, 160, false));
    engine.frame(1.f / 60);
    EXPECT_TRUE(in.buttonDown(Name("Fire1")));
    engine.frame(1.f / 60);
    engine.frame(1.f / 60);
    EXPECT_FALSE(in.button(Name("Fire1")));
}

// While the pointer is grabbed a mouse press means Fire1 itself, with no control in the scene. The
// release comes after Escape has freed the pointer and must still end that press, or Fire1 would
// stay held.
TEST_F(WindowInput, FireLetGoAfterThePointerIsFreedLetsGo) {
    window->grabPointer(true);
    if (!window->pointerGrabbed()) GTEST_SKIP() << "the display cannot hold the pointer";
    SDL_Event down = clickEvent(640, 360, true), up = clickEvent(640, 360, false);
    device->handle(down);
    engine.frame(1.f / 60);
    EXPECT_TRUE(engine.input().button(Name("Fire1")));
    device->handle(keyEvent(SDLK_ESCAPE, true));  // frees the pointer
    ASSERT_FALSE(window->pointerGrabbed());
    device->handle(up);
    engine.frame(1.f / 60);
    EXPECT_FALSE(engine.input().button(Name("Fire1")));
}

TEST(WatchRun, IsTheHeadlessRunFrameForFrame) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    const std::filesystem::path& dir = test_folder::folder();
    // 600 frames at 60 a second are the 10 seconds the headless run is given. Each run has a store
    // of its own, so neither starts from what the other saved.
    const app::Outcome watched = app::runProgram({"watch", "--seed", "3", "--frames", "600", "--store",
                                                  (dir / "a.db").string(), "--screenshot", (dir / "a.png").string()});
    const app::Outcome played =
        app::runProgram({"play", "--seed", "3", "--seconds", "10", "--store", (dir / "b.db").string()});
    ASSERT_EQ(watched.code, 0) << watched.err;
    ASSERT_EQ(played.code, 0) << played.err;
    // Everything but the wall time, the last line.
    auto withoutWallTime = [](const std::string& out) { return out.substr(0, out.rfind("wall time: ")); };
    EXPECT_EQ(withoutWallTime(watched.out), withoutWallTime(played.out));
    EXPECT_EQ(app::field(watched.out, "simulated time"), "10 s");
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string, not an error.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A person at the window while it plays: keys, the pointer and clicks on the
// display come in as window events, at whatever frames they fall on.
TEST(WatchRecord, ARecordedSessionReplaysHeadlessWithTheSameLog) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    const std::filesystem::path& dir = test_folder::folder();
    // Atomic because this thread sets it while the person's thread reads it.
    std::atomic<bool> done = false;
    std::thread person([&] {
        // SDL copies the event into its queue and lets other threads push, so the by-value
        // parameter may end with the call.
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        // Until the run ends: it is not paced, and the game scene comes up when it comes.
        for (int round = 0; !done; ++round) {
            // The two keys take turns over 20 rounds: D goes down at round 0 and up at 6, W goes
            // down at 10 and up at 16.
            if (round % 10 == 0) push(keyEvent(round % 20 ? SDLK_w : SDLK_d, true));
            if (round % 10 == 6) push(keyEvent(round % 20 > 10 ? SDLK_w : SDLK_d, false));
            push(keyEvent(SDLK_SPACE, round % 2 == 0));
            // The fire control, bottom right, held for a few rounds.
            push(clickEvent(1190, 640, round % 5 < 3));
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.x = 200 + round % 300;
            motion.motion.y = 300;
            push(motion);
            // Down and up back to back, so that presses shorter than a frame are in the recording
            // too.
            if (round % 7 == 0) push(keyEvent(SDLK_r, true)), push(keyEvent(SDLK_r, false));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    const std::string timeline = (dir / "session.txt").string();
    const app::Outcome watched = app::runProgram({"watch", "--manual", "--record", timeline, "--seed", "5", "--frames",
                                                  "900", "--store", (dir / "a.db").string(), "--log",
                                                  (dir / "a.log").string(), "--screenshot", (dir / "a.png").string()});
    // Set only once the watched run has returned, so events keep coming throughout it; the join
    // then waits for the last round to finish.
    done = true;
    person.join();
    // Replays the recorded timeline with the same seed and 15 seconds, which are 900 frames at 60
    // a second.
    const app::Outcome replayed =
        app::runProgram({"play", "--input", timeline, "--seed", "5", "--seconds", "15", "--store",
                         (dir / "b.db").string(), "--log", (dir / "b.log").string()});
    const std::string recorded = contents(timeline), a = contents(dir / "a.log"), b = contents(dir / "b.log");
    ASSERT_EQ(watched.code, 0) << watched.err;
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    // Shows that the clicks and keys really reached the recording; without input the two logs
    // could agree and prove nothing about replay.
    EXPECT_NE(recorded.find(" hold Fire1"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" axis Vertical 1"), std::string::npos) << recorded;
    // Two unreadable logs would both be empty and compare equal, so one is checked for content
    // first.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
