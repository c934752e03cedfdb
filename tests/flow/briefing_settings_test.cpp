// The pieces around the pause and menu screens: the mission briefing of the
// chosen level, the rushing-air sound of fast falls and rises, and the
// pause window's settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/store.h"
#include "engine/media/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/pause_menu.h"
#include "flow/renwu.h"
#include "flow/volume_controller_new.h"
#include "game_scene.h"

namespace {

// Seconds per frame, so 50 frames make a second.
constexpr float kFrame = 0.02f;

TEST(RenwuTest, TheObjectiveShowsTheChosenLevelsBriefingWithItsLineBreaks) {
    GameScene s(kFrame);
    eng::SceneObject& window = s.engine.createObject("Briefing");
    auto& briefing = window.addComponent<renwu>();
    briefing.Iamgeobj = &window;
    // In these literals "\\n" is a backslash and the letter n, two characters that have to become
    // one line break. The third text ends in a lone backslash, with no character after it to look
    // at.
    briefing.LevelStatements = {"Drop in.\\nFind the car.", "Reach the city\\n\\nand board", "a \\\\ b\\"};
    auto& objective = s.engine.createObject("Objective", &window.transform()).addComponent<eng::UiText>();
    briefing.MissionObjectiveText = &objective;

    // No level has been chosen yet, and the first briefing is shown.
    s.frames();
    EXPECT_EQ(objective.text, "Drop in.\nFind the car.");
    // The key is followed at once.
    s.engine.store().setInt("SelectedLevel", 1);
    s.frames();
    EXPECT_EQ(objective.text, "Reach the city\n\nand board");
    // Only a backslash followed by n is a line break.
    s.engine.store().setInt("SelectedLevel", 2);
    s.frames();
    EXPECT_EQ(objective.text, "a \\\\ b\\");
    // A level without a briefing leaves the text as it is.
    s.engine.store().setInt("SelectedLevel", 9);
    s.frames();
    EXPECT_EQ(objective.text, "a \\\\ b\\");

    briefing.closebtn();
    EXPECT_FALSE(window.activeSelf());
}

// Moves its character mover vertically at `speed` units a second.
class Lift : public eng::Component {
public:
    float speed = 0;
    // At a speed of -6 and frames of 0.02 s this is a step of -0.12 units a frame. The mover is
    // looked up on each frame, so it may be added after this component.
    void onFrame() override { getComponent<eng::CharacterMover>()->move({0, speed * engine().time().deltaTime, 0}); }
};

struct AirScene : GameScene {
    // These are set up after the GameScene base, whose engine they need, and before the
    // constructor body, which adds the mover and the sound.
    eng::SceneObject& player = engine.createObject("Player");
    Lift& lift = player.addComponent<Lift>();
    eng::SoundEmitter* emitter = nullptr;
    VolumeControllerNew* air = nullptr;

    AirScene() : GameScene(kFrame) {
        // High enough to fall freely: 1000 frames at 6 units a second are a drop of 120.
        player.transform().setPosition({0, 500, 0});
        auto& mover = player.addComponent<eng::CharacterMover>();
        eng::SceneObject& sound = engine.createObject("Air Sound");
        emitter = &sound.addComponent<eng::SoundEmitter>();
        air = &sound.addComponent<VolumeControllerNew>();
        air->controller = &mover;
    }
    // Seconds until the air sound's `vol` crosses `level` (upward or downward).
    float secondsUntil(float level, bool rising) {
        // Gives up after 1000 frames, 20 seconds, and returns -1, which callers must check. A
        // frame runs before each look, so the shortest answer is 0.02.
        for (int k = 1; k <= 1000; ++k) {
            frames();
            if (rising ? air->vol >= level : air->vol <= level) return k * kFrame;
        }
        return -1;
    }
};

TEST(VolumeControllerNewTest, TheAirSwellsOnlyBeyondFiveUnitsASecondAndSettlesFasterThanItRose) {
    const struct {
        float speed;
        bool swells;
    } cases[] = {{-6, true}, {6, true}, {-4, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        AirScene s;
        s.lift.speed = c.speed;
        // Three seconds, enough for the sound to come within 0.01 of its full values.
        s.frames(150);
        if (c.swells) {
            EXPECT_NEAR(s.emitter->volume, 1.25f, 0.01f);
            EXPECT_NEAR(s.emitter->pitch, 2, 0.01f);
        } else {
            // Compared exactly: at 5 units a second or less the sound must not have begun to move
            // at all.
            EXPECT_EQ(s.emitter->volume, 0.25f);
            EXPECT_EQ(s.emitter->pitch, 1);
        }
    }

    AirScene s;
    s.lift.speed = -6;
    const float rise = s.secondsUntil(0.5f, true);
    // Lets the sound rise almost fully first, so that the fall to 0.5 covers about the same
    // distance as the rise to 0.5 did.
    s.secondsUntil(0.99f, true);
    s.lift.speed = 0;
    const float settle = s.secondsUntil(0.5f, false);
    // Rules out the -1 of a level never reached, which would otherwise pass the comparison below.
    EXPECT_GT(rise, 0);
    EXPECT_GT(settle, 0);
    EXPECT_LT(settle, rise / 2);
    s.frames(100);
    EXPECT_NEAR(s.emitter->volume, 0.25f, 0.01f);
    EXPECT_NEAR(s.emitter->pitch, 1, 0.01f);
}

TEST(VolumeControllerNewTest, AtAnotherTimeScaleOnlyThePitchFollowsIt) {
    AirScene s;
    s.lift.speed = -6;
    s.frames(20);
    const float vol = s.air->vol;
    const float volume = s.emitter->volume;
    s.engine.time().timeScale = 0.3f;
    s.frames(20);
    // The pitch becomes the time scale itself, while the swell stops where it was although the
    // player keeps falling.
    EXPECT_EQ(s.emitter->pitch, 0.3f);
    EXPECT_EQ(s.air->vol, vol);
    EXPECT_EQ(s.emitter->volume, volume);
}

TEST(PauseMenuTest, HoldsItsDefaultsAndPlacesItsWindowsOnTheFirstFrame) {
    GameScene s(kFrame);
    auto& menu = s.engine.createObject("Pause Menu").addComponent<PauseMenu>();
    EXPECT_EQ(menu.speed, 700);
    EXPECT_EQ(menu.graphicsQual, 5);
    EXPECT_EQ(menu.sensitivity, 2);
    EXPECT_EQ(menu.soundVol, 1);
    EXPECT_EQ(menu.FPSstatus, 1);
    EXPECT_EQ(menu.Fullscreen, (std::vector<std::string>{"On", "OFF"}));
    EXPECT_EQ(menu.Aliasing.front(), " No AA Filtering ");
    EXPECT_EQ(menu.Anisotropic, (std::vector<std::string>{" Disable ", "Enable", "Force Enable"}));
    EXPECT_TRUE(menu.entries.empty());
    EXPECT_EQ(PauseMenu::SkillConfig{}.maxSkillLevel, 50);
    EXPECT_EQ(PauseMenu::SkillConfig{}.priceForOneLevel, 1);

    // Set before the first frame, which places the settings window 200 beyond the right edge: 1280
    // + 200 = 1480. The menu waits 200 to the left, at -200.
    s.engine.screen().width = 1280;
    s.frames();
    EXPECT_EQ(menu.menuWinPos, -200);
    EXPECT_EQ(menu.pos.y, -200);
    EXPECT_EQ(menu.window, 1);
    EXPECT_EQ(menu.settingsWinPos, 1480);
    EXPECT_TRUE(menu.hide);
    EXPECT_EQ(menu.timeleft, 0.5f);
}

}  // namespace
