#include "app/watch_command.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <thread>

#include "app/content_watch.h"
#include "app/options.h"
#include "app/play_command.h"
#include "app/play_run.h"
#include "viewer/device_input.h"
#include "viewer/window.h"

namespace app {

namespace {

// Plays the frames in the window: a frame, then its picture, each at its
// time unless a screenshot is asked for.
class WindowFrames : public PlayFrames {
public:
    WindowFrames(viewer::Window& window, bool manual, std::optional<std::int64_t> frames, std::string screenshot,
                 SceneReload* reload)
        : window_(window), manual_(manual), frames_(frames), screenshot_(std::move(screenshot)), reload_(reload) {}

    Ended play(PlayRun& run, const PlayRun::StopCheck& mustStop, const std::function<void()>& eachFrame) override {
        viewer::DeviceInput person(run.engine(), window_);
        if (manual_) run.handOver(person);
        run.begin(mustStop);
        const bool paced = screenshot_.empty();
        const auto started = std::chrono::steady_clock::now();
        std::int64_t stepped = 0;
        bool playing = true, closed = false;
        while (!closed) {
            closed = !window_.poll([&](const SDL_Event& event) {
                if (manual_) person.handle(event);
            });
            if (closed) break;
            if (playing) {
                if (reload_) reload_->poll(run.engine());
                playing = run.step();
                ++stepped;
                if (playing && eachFrame) eachFrame();
            }
            window_.draw(run.engine());
            const bool enough = frames_ && stepped >= *frames_;
            if (!paced && (enough || !playing)) break;
            window_.present();
            if (enough) break;
            if (!playing) {
                // The level is over: the last frame stays up until the window closes.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                continue;
            }
            if (paced)
                std::this_thread::sleep_until(started +
                                              std::chrono::duration<double>(static_cast<double>(stepped) * kPlayFrame));
        }
        run.end();
        Ended ended;
        if (closed) ended.by = "window closed";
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
    bool manual_;
    std::optional<std::int64_t> frames_;
    std::string screenshot_;
    SceneReload* reload_;
};

}  // namespace

int runWatch(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    bool manual = false, reload = false;
    std::optional<std::int64_t> frames;
    std::string screenshot, font;
    OptionParser options("shooter watch");
    addPlayOptions(options, o);
    options.flag("--manual", manual, "play with the keyboard and mouse instead of the autopilot")
        .number("--frames", frames, "N", "stop after N frames")
        .path("--screenshot", screenshot, "FILE", "draw without waiting for real time and write the last frame as a PNG")
        .path("--font", font, "FILE", "the display's font (default: an installed font with Chinese glyphs)")
        .flag("--reload", reload, "on every save under the content directory, load it again and restart the scene");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    auto refuse = [&](const std::string& why) {
        err << "shooter watch: " << why << '\n' << options.usage() << '\n';
        return kUsageExit;
    };
    if (frames && *frames <= 0) return refuse("--frames wants a whole number above 0");
    if (auto why = checkSettings(o)) return refuse(*why);

    std::optional<viewer::Window> window;
    try {
        window.emplace(viewer::WindowSettings{.font = font});
    } catch (const viewer::ViewerError& e) {
        err << "shooter watch: " << e.what() << '\n';
        return kUsageExit;
    }
    std::optional<SceneReload> reloading;
    if (reload) reloading.emplace(o.content, err);
    WindowFrames inTheWindow(*window, manual, frames, screenshot, reloading ? &*reloading : nullptr);
    return runPlayWith(o, options, out, err, "shooter watch", inTheWindow);
}

}  // namespace app
