// Retained UI state: buttons call their listeners only when shown and
// interactable, sliders clamp, the progress bar holds 0..1.
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/ui/ui.h"

using namespace eng;

namespace {

struct Wave : Component {
    int started = 0;
    std::vector<float> volumes;
    void StartWave() { ++started; }
    void SetVolume(float v) { volumes.push_back(v); }
    // Maps names to methods. A listener bound by name, such as "StartWave", reaches its method
    // through this table, so a method left out here cannot be bound that way.
    static void answers(AnswerTable& t) {
        t.on<&Wave::StartWave>("StartWave");
        t.on<&Wave::SetVolume>("SetVolume");
    }
};

TEST(UiTest, ButtonCallsBoundOperationsAndFunctionsWhenShown) {
    Engine engine;
    auto& wave = engine.createObject("creator").addComponent<Wave>();
    auto& buttonObject = engine.createObject("StartWaveBtn");
    auto& button = buttonObject.addComponent<UiButton>();
    int plain = 0;
    // Two kinds of listener on one event: a method named on a component held by handle, and a
    // plain function.
    button.onClick.add(Handle<Component>(wave), "StartWave");
    button.onClick.add([&] { ++plain; });

    EXPECT_TRUE(button.click());
    EXPECT_EQ(wave.started, 1);
    EXPECT_EQ(plain, 1);

    button.interactable = false;
    EXPECT_FALSE(button.click());
    button.interactable = true;
    buttonObject.setActive(false);
    EXPECT_FALSE(button.click());
    buttonObject.setActive(true);
    engine.destroy(wave.object());
    engine.frame(0.02f);
    EXPECT_TRUE(button.click()) << "a listener whose component is gone is skipped";
    // One call from the first click and one from the last: the two refused clicks in between
    // called nothing.
    EXPECT_EQ(plain, 2);
}

TEST(UiTest, SliderAndProgressBarHoldTheirRanges) {
    Engine engine;
    auto& o = engine.createObject("o");
    auto& slider = o.addComponent<UiSlider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> seen;
    slider.onValueChanged.add([&] { seen.push_back(slider.value()); });
    // 3.6 rounds to 4. Then 4.2 rounds to 4 as well, which is no change and calls no listener, and
    // 25 is held at the maximum of 10. So three sets give two calls.
    slider.setValue(3.6f);
    slider.setValue(4.2f);
    slider.setValue(25);
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));

    // Bound operations get the new value unless bound with one of their own.
    auto& wave = o.addComponent<Wave>();
    // Otherwise 2.5 would be rounded before the listeners saw it.
    slider.wholeNumbers = false;
    slider.onValueChanged.clear();
    slider.onValueChanged.add(Handle<Component>(wave), "SetVolume");
    slider.onValueChanged.add(Handle<Component>(wave), "SetVolume", {Payload::Kind::Float, 0.5, {}});
    slider.onValueChanged.add(Handle<Component>(wave), "StartWave");
    slider.setValue(2.5f);
    // The first binding passes on the slider's 2.5, the second its own 0.5. StartWave takes no
    // argument and is simply called.
    EXPECT_EQ(wave.volumes, (std::vector<float>{2.5f, 0.5f}));
    EXPECT_EQ(wave.started, 1);

    auto& bar = o.addComponent<ProgressBar>();
    bar.setValue(1.5f);
    EXPECT_EQ(bar.value(), 1);
    bar.setValue(-0.2f);
    EXPECT_EQ(bar.value(), 0);
}

}  // namespace
