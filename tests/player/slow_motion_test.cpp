// The game's slow-motion toggle driven by its on-screen control, which emits
// the middle mouse button key: the time scale, the physics step, the pitch
// of every sound present and the cue.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/on_screen_controls.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/slow_motion_new.h"

namespace {

constexpr float kFrame = 0.02f;

class SlowMotionScene : public GameScene {
public:
    SlowMotionScene() : GameScene(kFrame) {
        slowMotion = engine.spawn(game_content::named("player/slow_motion"), {1, 2, 3}, eng::Quat::identity())
                         .getComponent<SlowMotionNew>();
        control = &engine.createObject("Slow Motion Button").addComponent<OnScreenControl>();
        control->key = eng::Key::Mouse2;
        for (const char* name : {"Music", "Engine Hum", "Rain"}) emitters.push_back(&emitter(name));
        engine.frame(kFrame);
    }

    eng::SoundEmitter& emitter(const char* name, float pitch = 1) {
        auto& e = engine.createObject(name).addComponent<eng::SoundEmitter>();
        e.pitch = pitch;
        return e;
    }
    // A tap on the control: the key is down in the next frame.
    void tap() {
        control->tap();
        engine.frame(kFrame);
        engine.frame(kFrame);
    }
    // The cues played so far, by clip name, with their pitch.
    std::vector<std::pair<std::string, float>> cues() const {
        std::vector<std::pair<std::string, float>> out;
        for (eng::SoundEmitter* s : engine.findComponents<eng::SoundEmitter>())
            if (s->object().name() == "One shot audio") {
                EXPECT_EQ(s->transform().position(), (eng::Vec3{1, 2, 3}));
                EXPECT_EQ(s->volume, 1);
                out.emplace_back(s->clip->name, s->pitch);
            }
        return out;
    }

    SlowMotionNew* slowMotion = nullptr;
    OnScreenControl* control = nullptr;
    std::vector<eng::SoundEmitter*> emitters;
};

TEST(SlowMotion, EachPressTogglesTheTimeScaleAndPitchesEverySoundPresent) {
    struct Press {
        float scaleBefore;  // as something else left it
        float scale, step;
        const char* cue;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
    } cases[] = {
        // Entering keeps the step as it is; leaving sets it back to 0.02 s.
        {"in and out", {{1, 0.3f, 0.01f, "SlowMoIn"}, {0.3f, 1, 0.02f, "SlowMoOut"}}},
        {"from another behaviour's 0.5", {{0.5f, 1, 0.02f, "SlowMoOut"}}},
        {"from a pause", {{0, 1, 0.02f, "SlowMoOut"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SlowMotionScene s;
        s.engine.time().fixedDeltaTime = 0.01f;
        std::vector<std::pair<std::string, float>> cues;
        for (const Press& p : k.presses) {
            s.engine.time().timeScale = p.scaleBefore;
            s.tap();
            EXPECT_EQ(s.engine.time().timeScale, p.scale);
            EXPECT_EQ(s.engine.time().fixedDeltaTime, p.step);
            for (eng::SoundEmitter* e : s.emitters) EXPECT_EQ(e->pitch, p.scale) << e->object().name();
            cues.emplace_back(p.cue, 1.f);
            EXPECT_EQ(s.cues(), cues);
            // Nothing more happens until the next press.
            s.engine.frame(kFrame);
            EXPECT_EQ(s.engine.time().timeScale, p.scale);
        }
    }
}

TEST(SlowMotion, SoundsMadeAfterAPressKeepTheirOwnPitch) {
    SlowMotionScene s;
    s.tap();
    ASSERT_EQ(s.engine.time().timeScale, 0.3f);
    eng::SoundEmitter& shot = s.emitter("Shot", 1);
    eng::SoundEmitter& high = s.emitter("Whistle", 1.5f);
    for (int i = 0; i < 20; ++i) s.engine.frame(kFrame);
    EXPECT_EQ(shot.pitch, 1);
    EXPECT_EQ(high.pitch, 1.5f);
    s.tap();
    EXPECT_EQ(shot.pitch, 1);
    EXPECT_EQ(high.pitch, 1);
}

// The game scene's controls, tapped on the wave level: the slow-motion
// button toggles the scene's slow motion, and the jump button holds Space
// (the key the vault and the wall jump read) together with "Jump".
TEST(SlowMotion, TheGameScenesButtonTogglesItAndTheJumpButtonAlsoHoldsSpace) {
    GameScene s(kFrame);
    s.engine.store().setInt("SelectedLevel", 9);
    s.loadGameScene(1, "Game");
    s.frames();
    auto button = [&](const char* name) -> eng::UiButton& {
        return *game_content::componentAt<eng::UiButton>(s.engine, std::string("Level Canvas/Controls Panel/") + name);
    };

    for (float scale : {0.3f, 1.f}) {
        ASSERT_TRUE(button("Slow Motion").click());
        s.frames(2);
        EXPECT_EQ(s.engine.time().timeScale, scale);
    }
    // Held in the frame after the tap, let go after it.
    ASSERT_TRUE(button("Jump").click());
    s.frames();
    EXPECT_TRUE(s.engine.input().key(eng::Key::Space));
    EXPECT_TRUE(s.engine.input().button("Jump"));
    s.frames();
    s.frames();
    EXPECT_FALSE(s.engine.input().key(eng::Key::Space));
    EXPECT_EQ(s.engine.log().countStartingWith("Fault in"), 0u);
}

}  // namespace
