#include "app/watch_command.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <thread>

#include "app/options.h"
#include "app/play_run.h"
#include "viewer/device_input.h"
#include "viewer/window.h"

namespace app {

int runWatch(CommandArgs args, std::ostream& out, std::ostream& err) {
    PlayOptions o;
    bool manual = false;
    std::optional<std::int64_t> frames;
    std::string screenshot, font;
    OptionParser options("shooter watch");
    addPlayOptions(options, o);
    options.flag("--manual", manual, "play with the keyboard and mouse instead of the autopilot")
        .number("--frames", frames, "N", "stop after N frames")
        .path("--screenshot", screenshot, "FILE", "draw without waiting for real time and write the last frame as a PNG")
        .path("--font", font, "FILE", "the display's font (default: an installed font with Chinese glyphs)");
    if (auto exit = options.parseForCommand(args, out, err)) return *exit;
    if (frames && *frames <= 0) {
        err << "shooter watch: --frames wants a whole number above 0\n" << options.usage() << '\n';
        return kUsageExit;
    }
    PlayRun run(o, out, err, "shooter watch");
    if (auto exit = run.check(options.usage())) return *exit;

    std::optional<viewer::Window> window;
    try {
        window.emplace(viewer::WindowSettings{.font = font});
    } catch (const viewer::ViewerError& e) {
        err << "shooter watch: " << e.what() << '\n';
        return kUsageExit;
    }
    if (auto exit = run.start(options.usage())) return *exit;
    viewer::DeviceInput person(run.engine(), *window);
    if (manual) run.handOver(person);

    const bool paced = screenshot.empty();
    const auto started = std::chrono::steady_clock::now();
    std::int64_t stepped = 0;
    bool playing = true, closed = false;
    while (!closed) {
        closed = !window->poll([&](const SDL_Event& event) {
            if (manual) person.handle(event);
        });
        if (closed) break;
        if (playing) {
            playing = run.step();
            ++stepped;
        }
        window->draw(run.engine());
        const bool enough = frames && stepped >= *frames;
        if (!paced && (enough || !playing)) break;
        window->present();
        if (enough) break;
        if (!playing) {
            // The level is over: the last frame stays up until the window closes.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            continue;
        }
        if (paced)
            std::this_thread::sleep_until(started + std::chrono::duration<double>(static_cast<double>(stepped) * kPlayFrame));
    }
    if (!screenshot.empty()) {
        try {
            window->savePng(screenshot);
        } catch (const viewer::ViewerError& e) {
            err << "shooter watch: " << e.what() << '\n';
            run.finish();
            return 1;
        }
    }
    return run.finish(closed ? std::optional<std::string>("window closed") : std::nullopt);
}

}  // namespace app
