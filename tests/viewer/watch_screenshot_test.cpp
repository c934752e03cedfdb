// The picture `shooter watch --seed 7 --frames 900 --screenshot FILE` wrote
// (tests/viewer/watch_screenshot.sh makes it and names it in
// SHOOTER_SCREENSHOT): it shows the display's wave label where the layout
// puts it, and the zombies in front of the camera. The run is replayed
// headless to know the state the picture was drawn from; the zombies'
// pixels are those that change when the same frame is drawn without them.
// Beside it, the window's own picture of a camera that draws into a corner.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>
#include <utility>

#include "app/play_run.h"
#include "enemies/zombie.h"
#include "engine/core/store.h"
#include "engine/media/render.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "engine/ui/ui.h"
#include "flow/enemy_creator.h"
#include "game_content.h"
#include "test_folder.h"
#include "viewer/display_layout.h"
#include "viewer/shown_parts.h"
#include "viewer/window.h"

namespace {

using Picture = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Picture load(const std::filesystem::path& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    return {rgba, SDL_FreeSurface};
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb at(const SDL_Surface& p, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(p.pixels) + static_cast<std::ptrdiff_t>(y) * p.pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
}

class WatchScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("SHOOTER_SCREENSHOT");
        if (!path) GTEST_SKIP() << "run by tests/viewer/watch_screenshot.sh, which makes the picture";
        shot_ = load(path);
        ASSERT_TRUE(shot_) << "cannot read " << path << ": " << IMG_GetError();
        // The picture's run, on a fresh store as the script's.
        app::PlaySettings settings;
        settings.seed = 7;
        run_ = std::make_unique<app::PlayRun>(game_content::content(), settings, eng::Store::inMemory(), std::nullopt);
        run_->begin({});
        for (int frame = 0; frame < 900; ++frame) ASSERT_TRUE(run_->step()) << "the run ended at frame " << frame;
    }

    // Engine screen pixels (from the bottom left) to the picture's (from the top left).
    std::pair<int, int> pixel(eng::Vec2 p) {
        const eng::Screen& s = run_->engine().screen();
        return {static_cast<int>(p.x * static_cast<float>(shot_->w) / static_cast<float>(s.width)),
                static_cast<int>(static_cast<float>(shot_->h) * (1 - p.y / static_cast<float>(s.height)))};
    }

    Picture shot_{nullptr, SDL_FreeSurface};
    std::unique_ptr<app::PlayRun> run_;
};

TEST_F(WatchScreenshot, ShowsTheWaveLabelWhereTheLayoutPutsIt) {
    eng::Engine& engine = run_->engine();
    const EnemyCreator* spawner = EnemyCreator::Instance.get();
    ASSERT_TRUE(spawner && spawner->wave_txt);
    const eng::UiText& label = *spawner->wave_txt;
    ASSERT_FALSE(label.text.empty());
    std::optional<viewer::Box> box;
    viewer::ShownParts shown;
    viewer::findShown(engine, shown);
    viewer::layOut(engine, shown.canvases, [&](const viewer::Placed& p) {
        if (p.object == &label.object()) box = p.box;
    });
    ASSERT_TRUE(box) << "the label is not shown";
    // Its text is light on the sky: count the light pixels in a line's height around its centre.
    const auto [cx, cy] = pixel(box->centre);
    int light = 0;
    for (int y = cy - 12; y <= cy + 12; ++y)
        for (int x = cx - 80; x <= cx + 80; ++x) {
            const Rgb c = at(*shot_, x, y);
            light += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(light, 60) << "no text at (" << cx << ", " << cy << ") for \"" << label.text << "\"";
}

TEST_F(WatchScreenshot, ShowsTheZombiesInFrontOfTheCamera) {
    eng::Engine& engine = run_->engine();
    std::vector<zombie*> zombies = engine.findComponents<zombie>();
    ASSERT_FALSE(zombies.empty());
    // In front of the viewing camera and inside its view: its chest, in the camera's frame.
    const eng::Camera* camera = viewer::viewingCamera(engine);
    ASSERT_TRUE(camera);
    const float tanHalf = std::tan(camera->fieldOfView * eng::kDeg2Rad / 2);
    const bool inView = std::any_of(zombies.begin(), zombies.end(), [&](const zombie* z) {
        const eng::Vec3 p = camera->transform().toLocalPoint(z->transform().position() + eng::Vec3{0, 1.15f, 0});
        return p.z > camera->nearClip && std::fabs(p.y) < p.z * tanHalf &&
               std::fabs(p.x) < p.z * tanHalf * camera->aspect();
    });
    EXPECT_TRUE(inView) << "no zombie in the camera's view";
    viewer::Window window({});
    const auto with = test_folder::path("with.png");
    const auto without = test_folder::path("without.png");
    window.draw(engine);
    window.savePng(with);
    std::vector<eng::Renderer*> hidden;
    for (zombie* z : zombies)
        for (eng::Renderer* r : z->object().getComponentsInChildren<eng::Renderer>())
            if (r->enabled()) {
                r->setEnabled(false);
                hidden.push_back(r);
            }
    window.draw(engine);
    window.savePng(without);
    for (eng::Renderer* r : hidden) r->setEnabled(true);
    const Picture a = load(with), b = load(without);
    std::filesystem::remove(with);
    std::filesystem::remove(without);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, shot_->w);
    ASSERT_EQ(a->h, shot_->h);
    int zombiePixels = 0, shownInShot = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            if (at(*a, x, y) == at(*b, x, y)) continue;
            ++zombiePixels;
            shownInShot += at(*shot_, x, y) == at(*a, x, y);
        }
    // Wave 2's zombies are still some 20 m off, partly behind the display.
    EXPECT_GT(zombiePixels, 10) << "no zombie drawn in front of the camera";
    EXPECT_GT(shownInShot, zombiePixels * 9 / 10) << "the screenshot does not show the zombies where they stand";
}

// A camera with a corner of the screen shows there while it runs, or in a
// frame the game drew it at once (as the minimap does), over the main view.
TEST(WindowInset, ShowsACornerCameraInTheFramesTheGameDrawsIt) {
#ifdef SHOOTER_SANITIZED
    GTEST_SKIP() << "sanitized build: the graphics driver's own leaks would fail it";
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    viewer::Window window({});
    eng::Engine engine;
    engine.screen().width = 1280;
    engine.screen().height = 720;
    // The main camera looks at a red wall, the corner one (bottom left, 320
    // by 180) at a green one behind it.
    auto wall = [&](float z, eng::Color c) {
        eng::SceneObject& o = engine.createObject("Wall");
        o.transform().setPosition({0, 0, z});
        o.addComponent<eng::BoxCollider>().setSize({100, 100, 1});
        o.addComponent<eng::Renderer>().material().color = c;
    };
    wall(10, {1, 0, 0, 1});
    wall(-10, {0, 1, 0, 1});
    engine.createObject("Main Camera").addComponent<eng::Camera>();
    eng::SceneObject& corner = engine.createObject("Corner Camera");
    corner.transform().setRotation(eng::Quat::euler(0, 180, 0));
    auto& inset = corner.addComponent<eng::Camera>();
    inset.setViewport({0, 0, 320, 180});
    inset.setEnabled(false);
    const std::filesystem::path file = test_folder::path("inset.png");
    auto cornerAndMiddle = [&] {
        window.draw(engine);
        window.savePng(file);
        const Picture p = load(file);
        std::filesystem::remove(file);
        EXPECT_TRUE(p);
        return p ? std::pair{at(*p, 160, 630), at(*p, 640, 360)} : std::pair{Rgb{}, Rgb{}};
    };
    auto green = [](Rgb c) { return c.g > 100 && c.r < 50; };
    auto red = [](Rgb c) { return c.r > 100 && c.g < 50; };
    window.draw(engine);  // the window learns the corner camera's draw count
    auto [cornerPixel, middle] = cornerAndMiddle();
    EXPECT_TRUE(red(cornerPixel) && red(middle)) << "switched off and not drawn: the main view only";
    inset.drawNow();
    std::tie(cornerPixel, middle) = cornerAndMiddle();
    EXPECT_TRUE(green(cornerPixel)) << "drawn at once this frame: the corner shows its view";
    EXPECT_TRUE(red(middle));
    std::tie(cornerPixel, middle) = cornerAndMiddle();
    EXPECT_TRUE(red(cornerPixel)) << "not drawn again: gone";
    inset.setEnabled(true);
    std::tie(cornerPixel, middle) = cornerAndMiddle();
    EXPECT_TRUE(green(cornerPixel)) << "running: shown every frame";
}

}  // namespace
