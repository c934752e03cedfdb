// What the speakers hear of the engine's sound emitters, read back from the
// samples SDL's disk audio driver writes: a shot is heard when fired, and
// louder near the listener than far. Skipped in sanitized builds (the audio
// thread's library leaks) and where the mixer cannot open the disk driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/assets.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/ui/camera.h"
#include "test_folder.h"
#include "viewer/speakers.h"

namespace {

using namespace eng;

// The loudness of what was written: the root mean square of the 16-bit samples.
double loudness(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
    double sum = 0;
    for (std::int16_t v : samples) sum += static_cast<double>(v) * v;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

class SpeakersTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef SHOOTER_SANITIZED
        GTEST_SKIP() << "a sanitized build";
#endif
        dir_ = test_folder::folder();
    }

    // Plays a scene for a fifth of a second of real time: a listener at the
    // origin and, when `at` is given, a shot fired there in the first frame.
    double heard(std::optional<float> at, const char* name) {
        const auto file = dir_ / name;
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        {
            Engine engine;
            engine.createObject("Listener").addComponent<Camera>();
            SoundEmitter* gun = nullptr;
            if (at) {
                SceneObject& o = engine.createObject("Gun");
                o.transform().setPosition({0, 0, *at});
                gun = &o.addComponent<SoundEmitter>();
                gun->spatialBlend = 1;
                gun->maxDistance = 100;
            }
            viewer::Speakers speakers;
            if (!speakers.open()) return -1;
            const SoundClipRef shot = makeSound("WeaponFire", 0.4f);
            for (int frame = 0; frame < 12; ++frame) {
                if (frame == 1 && gun) gun->playOneShot(shot);
                engine.frame(1.f / 60);
                speakers.hear(engine);
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        return loudness(file);
    }

    std::filesystem::path dir_;
};

TEST_F(SpeakersTest, AShotIsHeardWhenFiredAndLouderNearTheListenerThanFar) {
    const double silence = heard(std::nullopt, "silence.raw");
    if (silence < 0) GTEST_SKIP() << "the mixer cannot open SDL's disk audio driver";
    const double near = heard(3.f, "near.raw");
    const double far = heard(40.f, "far.raw");
    EXPECT_LT(silence, 1) << "nothing played, nothing heard";
    EXPECT_GT(near, 300) << "a shot 3 m away";
    EXPECT_GT(far, silence + 10) << "a shot 40 m away is still heard";
    EXPECT_GT(near, 3 * far) << "nearer is louder";
}

}  // namespace
