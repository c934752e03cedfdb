// One run over the movement course, as a player would play it: vault onto
// the box, walk on to the ladder, climb, turn and jump off, land with the
// weapon drawn again, and toggle slow motion with its on-screen control.
// Each step writes what it saw into the log, and the run is read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "course.h"
#include "flow/on_screen_controls.h"

namespace course {
namespace {

const eng::Name kMouseX{"Mouse X"};

std::string fixed(float v) { return eng::formatFixed(v, 1); }

TEST(CourseRun, VaultClimbJumpOffAndSlowMotion) {
    Course c(kBeforeBox);
    auto& slowButton = c.engine.createObject("Slow Motion Button").addComponent<OnScreenControl>();
    slowButton.key = eng::Key::Mouse2;
    auto note = [&](const std::string& line) { c.engine.log("course: " + line); };
    const ScriptWeapon& rifle = *c.heldEntry().weapon;

    // Vault onto the box.
    c.hold(eng::Key::Space);
    const int vaultStarts = c.framesUntil([&] { return c.parkour->climbing; }, 5);
    c.hold(eng::Key::Space, false);
    note("vault starts after " + std::to_string(vaultStarts) +
         " frame, rifle put away: " + (c.inventory->switching ? "yes" : "no"));
    c.framesUntil([&] { return !c.parkour->climbing; });
    c.framesUntil([&] { return c.heldEntry().selected && c.motor->state == 0; });
    c.seconds(0.5f);
    note("on the box: feet at " + fixed(c.feet().y) + " m, z " + fixed(c.position().z) +
         ", rifle drawn: " + (c.heldEntry().selected ? "yes" : "no"));

    // Walk off the back of the box and on to the ladder.
    c.axes(0, 1);
    c.framesUntil([&] { return c.motor->onLadder; });
    c.frames(2);
    note("latched at z " + fixed(c.position().z) + ", ladder state " + std::to_string(c.motor->ladderState) +
         ", weapon away: " + (rifle.knifeOrGrenade ? "yes" : "no"));
    c.seconds(0.3f);
    c.axes(0, 0);
    note("climbed to feet at " + fixed(c.feet().y) + " m");

    // Turn right (4° a frame) and jump off sideways.
    c.engine.input().setAxis(kMouseX, 1);
    c.frames(20);
    c.engine.input().setAxis(kMouseX, 0);
    c.frames(1);
    c.press(kJump);
    note("turned to " + fixed(c.yawLook->rotationX) + "°, on the ladder: " + (c.motor->onLadder ? "yes" : "no") +
         ", jump sounds: " + std::to_string(c.oneShots("LadderJump").size()));
    c.framesUntil([&] { return c.motor->grounded; });
    c.frames(1);  // the motor measures the fall in the frame after the touch-down
    note("landed at x " + fixed(c.position().x) + " after a fall of " + fixed(c.motor->fallDistance) + " m");
    c.framesUntil([&] { return !rifle.knifeOrGrenade; });
    note("ladder state " + std::to_string(c.motor->ladderState) +
         ", weapon back: " + (rifle.knifeOrGrenade ? "no" : "yes"));

    // Slow motion and back, with the on-screen control.
    auto pitches = [&] {
        std::size_t matching = 0, all = 0;
        for (eng::SoundEmitter* s : c.engine.findComponents<eng::SoundEmitter>()) {
            ++all;
            matching += s->pitch == c.engine.time().timeScale || s->clip == c.slowMotion->slowMoIn ||
                        s->clip == c.slowMotion->slowMoOut;
        }
        return matching == all ? std::string("every sound at the time scale") : std::string("sounds off pitch");
    };
    slowButton.tap();
    c.frames(2);
    note("slow motion: time scale " + eng::formatFloat(c.engine.time().timeScale) + ", " + pitches());
    c.axes(0, 1);
    const float from = c.position().x;
    c.seconds(1);
    note("one real second walks " + fixed(c.position().x - from) + " m");
    c.axes(0, 0);
    slowButton.tap();
    c.frames(2);
    note("normal time: time scale " + eng::formatFloat(c.engine.time().timeScale) + ", physics step " +
         eng::formatFloat(c.engine.time().fixedDeltaTime) + ", " + pitches());

    std::vector<std::string> run;
    for (const std::string& line : c.engine.log().lines())
        if (line.rfind("course: ", 0) == 0) run.push_back(line.substr(8));
    const std::vector<std::string> expected = {
        "vault starts after 1 frame, rifle put away: yes",
        "on the box: feet at 1.0 m, z 5.3, rifle drawn: yes",
        "latched at z 11.6, ladder state 3, weapon away: yes",
        "climbed to feet at 2.2 m",
        "turned to 80.0°, on the ladder: no, jump sounds: 1",
        "landed at x 2.4 after a fall of 2.2 m",
        "ladder state 0, weapon back: yes",
        "slow motion: time scale 0.3, every sound at the time scale",
        "one real second walks 1.2 m",
        "normal time: time scale 1, physics step 0.02, every sound at the time scale",
    };
    EXPECT_EQ(run, expected);
}

// The firing range's own course, as the range scene places it: a vault onto
// its box with the jump key, then on to its ladder and up it.
TEST(CourseRun, TheFiringRangesCourseVaultsOntoTheBoxAndClimbsTheLadder) {
    GameScene s(kFrame);
    game_content::content().buildScene(s.engine, "Firing range");
    s.engine.createObject("HUD").addComponent<LookSensitivity>();
    s.engine.store().setInt("SelectedWeapon", 2);
    const Vec3 start = game_content::at(s.engine, "Movement course/Course start").transform().position();
    eng::SceneObject& player = s.engine.spawn(game_content::named("player/armed-player"), start, eng::Quat::identity());
    const auto& motor = *player.getComponent<PlayerController>();
    const auto& parkour = *player.getComponent<ParkourControllerNew>();
    auto feet = [&] { return player.transform().position().y - 1; };
    ASSERT_GT(s.framesUntil([&] { return motor.grounded; }), 0);

    s.engine.input().setKey(eng::Key::Space, true);
    ASSERT_GT(s.framesUntil([&] { return parkour.climbing; }), 0);
    s.engine.input().setKey(eng::Key::Space, false);
    ASSERT_GT(s.framesUntil([&] { return !parkour.climbing && motor.state == 0 && motor.grounded; }), 0);
    EXPECT_NEAR(feet(), 1, 0.1f);

    s.axes(0, 1);
    ASSERT_GT(s.framesUntil([&] { return motor.onLadder; }), 0);
    s.framesUntil([&] { return feet() > 2.5f; });
    EXPECT_TRUE(motor.onLadder);
    EXPECT_GT(feet(), 2.5f);
    EXPECT_EQ(s.engine.log().countStartingWith("Fault in"), 0u);
}

}  // namespace
}  // namespace course
