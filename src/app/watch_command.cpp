/*
 * Runs one play session in a window. runWatch checks the options, opens the window, and the
 * speakers and reloader when wanted, then passes a WindowFrames to runPlayWith. Its loop hands
 * window events over first, steps the run once, then lets the speakers, the recorder and the
 * picture take what the step left. SessionRecorder learns the frame's time in feed and writes in
 * afterFrame, so feed has to come first. The timeline and the screenshot are written after the
 * loop, and a failure travels back in Ended.
 */
#include "app/watch_command.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <thread>

#include "app/content_watch.h"
#include "app/options.h"
#include "app/play_command.h"
#include "app/play_run.h"
#include "app/run_output.h"
#include "app/scene_indices.h"
#include "engine/core/store.h"
#include "engine/scene/engine.h"
#include "viewer/device_input.h"
#include "viewer/speakers.h"
#include "viewer/window.h"

namespace app {

namespace {

template <class T>
std::string shortest(T v) {
    char text[40];
    // With no precision given, to_chars writes the fewest digits that read back as the same value
    // of type T. A float 0.1 therefore becomes "0.1", where widening it to double first would give
    // "0.10000000149011612".
    const auto written = std::to_chars(text, text + sizeof text, v);
    return std::string(text, written.ptr);
}

// A name as a timeline line holds it: in double quotes when it has a space.
std::string asWord(std::string_view name) {
    return name.find(' ') == std::string_view::npos ? std::string(name) : '"' + std::string(name) + '"';
}

}  // namespace

void SessionRecorder::feed(eng::Input&, double time) {
    // Cleared before the scene test, so afterFrame writes nothing for a frame outside the game
    // scene. start_ is set once and kept: a later return to that scene goes on counting from the
    // first entry.
    frameTime_.reset();
    if (engine_.activeScene() != kGameScene) return;
    // As the timeline's player counts: from the first frame of the game scene.
    if (!start_) start_ = engine_.time().unscaledTime;
    frameTime_ = time - *start_;
}

void SessionRecorder::line(std::string_view action, std::string_view what, std::string_view value) {
    // Needs frameTime_ set, which afterFrame checks before calling. A pointer at 0.25, 0.5 after
    // 2.5 seconds gives "2.5 pointer 0.25 0.5"; hold and release pass no value and end after the
    // name.
    timeline_ += shortest(*frameTime_);
    timeline_ += ' ';
    timeline_ += action;
    timeline_ += ' ';
    timeline_ += what;
    if (!value.empty()) {
        timeline_ += ' ';
        timeline_ += value;
    }
    timeline_ += '\n';
}

void SessionRecorder::afterFrame() {
    if (!frameTime_) return;
    // The arrays hold the state last written and start at rest, so an untouched control gives no
    // line. They are not updated outside the game scene, so a button already held when it starts
    // is written on its first recorded frame.
    const eng::Input& in = engine_.input();
    for (std::size_t i = 0; i < std::size(eng::kAxisNames); ++i) {
        const float v = in.axis(eng::Name(eng::kAxisNames[i]));
        if (v == axes_[i]) continue;
        axes_[i] = v;
        line("axis", asWord(eng::kAxisNames[i]), shortest(v));
    }
    for (std::size_t i = 0; i < std::size(eng::kButtonNames); ++i) {
        const bool held = in.button(eng::Name(eng::kButtonNames[i]));
        if (held == buttons_[i]) continue;
        buttons_[i] = held;
        line(held ? "hold" : "release", asWord(eng::kButtonNames[i]));
    }
    for (std::size_t k = 1; k < static_cast<std::size_t>(eng::Key::Count); ++k) {
        const bool held = in.key(static_cast<eng::Key>(k));
        if (held == keys_[k]) continue;
        keys_[k] = held;
        line("key", eng::keyName(static_cast<eng::Key>(k)), held ? "down" : "up");
    }
    if (in.pointer() != pointer_) {
        pointer_ = in.pointer();
        line("pointer", shortest(pointer_.x), shortest(pointer_.y));
    }
}

namespace {

// Plays the frames in the window: a frame, then its picture, each at its
// time unless a screenshot is asked for.
class WindowFrames : public PlayFrames {
public:
    WindowFrames(viewer::Window& window, viewer::Speakers* speakers, bool manual, std::optional<std::int64_t> frames,
                 std::string screenshot, std::string record, SceneReload* reload)
        : window_(window),
          speakers_(speakers),
          manual_(manual),
          frames_(frames),
          screenshot_(std::move(screenshot)),
          record_(std::move(record)),
          reload_(reload) {}

    Ended play(PlayRun& run, const PlayRun::StopCheck& mustStop, const std::function<void()>& eachFrame) override {
        viewer::DeviceInput person(run.engine(), window_);
        std::optional<SessionRecorder> recorder;
        if (manual_) {
            // A recorded session leaves the menu and the panels to the autopilot, as its replay will.
            person.setTapsButtons(record_.empty());
            run.handOver(person, record_.empty());
        }
        // Added after the person's source is handed over and before begin, so no frame is missed.
        // The input refers to this local recorder, which is why it is removed again before play
        // returns.
        if (!record_.empty()) run.engine().input().addSource(recorder.emplace(run.engine()));
        run.begin(mustStop);
        const bool paced = screenshot_.empty();
        // Taken after begin, so time spent starting the run does not count against the first
        // frames.
        const auto started = std::chrono::steady_clock::now();
        std::int64_t stepped = 0;
        bool playing = true, closed = false;
        while (!closed) {
            closed = !window_.poll([&](const SDL_Event& event) {
                if (manual_) person.handle(event);
            });
            if (closed) break;
            if (playing) {
                // Content is swapped between steps, never in the middle of one.
                if (reload_) reload_->poll(run.engine());
                playing = run.step();
                ++stepped;
                if (speakers_) speakers_->hear(run.engine());
                if (recorder) recorder->afterFrame();
                // Skipped for the step that ends the run.
                if (playing && eachFrame) eachFrame();
            }
            window_.draw(run.engine());
            const bool enough = frames_ && stepped >= *frames_;
            // Without pacing the loop leaves between draw and present, so savePng follows directly
            // on the last draw. With pacing, the last of N frames is still presented before the
            // loop ends.
            if (!paced && (enough || !playing)) break;
            window_.present();
            if (enough) break;
            if (!playing) {
                // The level is over: the last frame stays up until the window closes.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                continue;
            }
            // The deadline is counted from the start, not from the previous frame: frame 100 is
            // due at 100 * kPlayFrame however late frame 99 was. A slow frame is caught up and
            // delays do not add up.
            if (paced)
                std::this_thread::sleep_until(started +
                                              std::chrono::duration<double>(static_cast<double>(stepped) * kPlayFrame));
        }
        run.end();
        Ended ended;
        if (closed) ended.by = "window closed";
        if (recorder) {
            run.engine().input().removeSource(*recorder);
            std::ofstream file(record_, std::ios::binary | std::ios::trunc);
            file << recorder->timeline();
            // Closed before the test, so that a write failing only when the buffer is flushed is
            // reported too. A session cut short by closing the window is written as well.
            file.close();
            if (!file) ended.failure = "cannot write the session to '" + record_ + "'";
        }
        if (!screenshot_.empty()) {
            try {
                window_.savePng(screenshot_);
            } catch (const viewer::ViewerError& e) {
                ended.failure = e.what();
            }
        }
        return ended;
    }

private:
    viewer::Window& window_;
    viewer::Speakers* speakers_;
    bool manual_;
    std::optional<std::int64_t> frames_;
    std::string screenshot_;
    std::string record_;
    SceneReload* reload_;
};

}  // namespace

int runWatch(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    bool manual = false, mute = false, reload = false;
    std::optional<std::int64_t> frames;
    std::string screenshot, font, record;
    OptionParser options("shooter watch");
    addPlayOptions(options, o);
    options.flag("--manual", manual, "play with the keyboard and mouse instead of the autopilot")
        .flag("--mute", mute, "play no sound")
        .path("--record", record, "FILE", "with --manual: write the controls played as an input timeline")
        .number("--frames", frames, "N", "stop after N frames")
        .path("--screenshot", screenshot, "FILE",
              "draw without waiting for real time and write the last frame as a PNG")
        .path("--font", font, "FILE", "the display's font (default: an installed font with Chinese glyphs)")
        .flag("--reload", reload, "on every save under the content directory, load it again and restart the scene");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    auto refuse = [&](const std::string& why) {
        err << "shooter watch: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    if (frames && *frames <= 0) return refuse("--frames wants a whole number above 0");
    if (!record.empty() && !manual) return refuse("--record wants --manual: it writes what the person played");
    if (!record.empty() && !o.input.empty()) return refuse("--record and --input cannot go together");
    // The recording replaces its file's whole content at the end, so a path shared with the store,
    // the log or the screenshot would destroy one of them. The default store path is compared even
    // when no store option is given.
    if (!record.empty()) {
        const std::filesystem::path store =
            o.store.empty() ? eng::Store::defaultPath() : std::filesystem::path(o.store);
        if (sameFile(record, store)) return refuse("the record file '" + record + "' is the store");
        if (!o.log.empty() && sameFile(record, o.log))
            return refuse("the record file '" + record + "' is the log file");
        if (!screenshot.empty() && sameFile(record, screenshot))
            return refuse("the record file '" + record + "' is the screenshot");
    }
    if (auto why = checkSettings(o)) return refuse(*why);

    // Opened only once all options are accepted, so a refused command line shows no window. The
    // optional lets it outlive the try block.
    std::optional<viewer::Window> window;
    try {
        window.emplace(viewer::WindowSettings{.font = font});
    } catch (const viewer::ViewerError& e) {
        err << "shooter watch: " << e.what() << '\n';
        return kUsageExit;
    }
    // A screenshot is drawn faster than real time: it is not heard.
    std::optional<viewer::Speakers> speakers;
    if (!mute && screenshot.empty()) {
        speakers.emplace();
        // Missing sound is only reported; the run goes on.
        if (!speakers->open())
            err << "shooter watch: no sound (" << speakers->whyNot() << "); --mute plays without trying\n";
    }
    std::optional<SceneReload> reloading;
    if (reload) reloading.emplace(o.content, err);
    // Borrows the window, speakers and reloader, which have to stay alive until runPlayWith
    // returns.
    WindowFrames inTheWindow(*window, speakers ? &*speakers : nullptr, manual, frames, screenshot, record,
                             reloading ? &*reloading : nullptr);
    return runPlayWith(o, options, out, err, "shooter watch", inTheWindow);
}

}  // namespace app
