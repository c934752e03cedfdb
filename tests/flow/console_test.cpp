// The display's developer console on the armed player: commands typed into
// its fields and submitted, the coloured lines they print (on the console
// and in the log), their effects, the listing, the waiting-line limit, and
// a scripted run that types a command through the input timeline.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "combat/manager_score.h"
#include "engine/core/input_script.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui.h"
#include "flow/console.h"
#include "flow/display.h"
#include "flow/hud_manager.h"
#include "game_content.h"
#include "game_scene.h"
#include "player/health_controller_player.h"
#include "weapons/script_weapon.h"
#include "weapons/throwables.h"
#include "weapons/weapons_player.h"

namespace {

// Seconds per frame. A quarter is exact in binary, so sums of frames can be compared without
// rounding error.
constexpr float kFrame = 0.25f;

// The order counts: the listing numbers the names by their place here.
const std::vector<std::string> kNames{"BulletSpeed", "Exit",      "Fantastic", "Fastest",  "Ammo",
                                      "MaxFPS",      "TimeScale", "Grenades",  "Claymore", "Sticky",
                                      "Cash",        "Suicide",   "Help",      "Health",   "Clear"};

// A floor, the armed player and the game's display with its console: an
// output text and the two fields, "Command_Input" and "Value_Input".
struct ConsoleScene : GameScene {
    flow_test::Display hud;
    HUDManager* manager = nullptr;
    eng::SceneObject* player = nullptr;
    ConsoleInputSubmit* command = nullptr;
    ConsoleInputSubmit* argument = nullptr;
    eng::UiText* output = nullptr;
    // The speed before any command, for the cases that must leave it alone.
    float bulletSpeedAtStart = 0;

    ConsoleScene() : GameScene(kFrame) {
        ground(60);
        player = &engine.spawn(game_content::named("player/armed-player"), {0, 1.02f, 0}, {});
        hud = flow_test::spawnDisplay(engine, player, nullptr);
        manager = hud.manager.get();
        output = manager->OutputText.get();
        // Null if the field is of another type; the first test checks both fields for that.
        command = dynamic_cast<ConsoleInputSubmit*>(manager->Command_Input.get());
        argument = dynamic_cast<ConsoleInputSubmit*>(manager->Value_Input.get());
        frames(2);
        // Drops what was logged while the scene was set up, so the tests find only the lines of
        // their own commands.
        engine.log().clear();
        bulletSpeedAtStart = weapon().bulletSpeed;
    }
    // What a player does: types into both fields and submits.
    void run(const std::string& c, const std::string& a = "") {
        // Both fields are set each time, so an argument left over from an earlier command cannot
        // slip into this one.
        command->text = c;
        argument->text = a;
        // A failure here ends only this helper; the calling test goes on.
        ASSERT_TRUE(command->submit());
    }
    // Looks up the weapon in hand on each call, by the inventory's current index.
    ScriptWeapon& weapon() const {
        const WeaponsPlayer& inventory = *manager->ManagerWeapon;
        return *inventory.weaponsInUse[static_cast<std::size_t>(inventory.currentWeapon)]->weapon;
    }
    HealthControllerPlayer& health() const { return player->requireComponent<HealthControllerPlayer>(); }
};

// The text of one printed line. Empty parts keep their colour tags, and the line break at the end
// is found in the output text but not in the log.
std::string line(const std::string& text, const std::string& text2, const std::string& note) {
    return "<color=green>" + text + "</color><color=yellow>" + text2 + "</color> <color=cyan>" + note + "</color>\n";
}

TEST(ConsoleTest, TheDisplayNamesTheFifteenCommandsAndItsTwoFields) {
    ConsoleScene s;
    EXPECT_EQ(s.manager->variable, kNames);
    ASSERT_TRUE(s.command && s.argument && s.output);
    EXPECT_EQ(s.command->object().name(), "Command_Input");
    EXPECT_EQ(s.argument->object().name(), "Value_Input");
    EXPECT_EQ(s.command->HUD.get(), s.manager) << "each field finds the display";
    EXPECT_EQ(s.argument->HUD.get(), s.manager);
}

TEST(ConsoleTest, AnUnknownCommandPrintsOneLineWithItsNameInGreenAndTheNoteInCyan) {
    ConsoleScene s;
    s.run("Jump", "5");
    EXPECT_EQ(s.output->text, line("Jump", "", " - is not recognized command"));
    EXPECT_EQ(s.engine.log().lines(),
              std::vector<std::string>{
                  "<color=green>Jump</color><color=yellow></color> <color=cyan> - is not recognized command</color>"});
    // The line has moved from the waiting entries to the output by the time submit returns.
    EXPECT_TRUE(s.manager->entries.empty());
}

// Checks that the throwables now hold `kind`, three of them.
std::function<void(ConsoleScene&)> explosives(Exposives kind) {
    // `kind` is captured by value, as the check runs long after this call has returned.
    return [kind](ConsoleScene& s) {
        ASSERT_TRUE(s.manager->Explosives);
        EXPECT_EQ(s.manager->Explosives->explType, kind);
        EXPECT_EQ(s.manager->Explosives->grenadeCount, 3);
    };
}

TEST(ConsoleTest, EachCommandDoesItsPartAndPrintsItsLine) {
    struct Case {
        const char* command;
        const char* argument;
        // What the command adds to the output; empty when it prints nothing.
        std::string printed;
        std::function<void(ConsoleScene&)> check;
    };
    // Arguments are trimmed (" 30 " prints as 30) and fractions cut where a whole number is
    // needed: 7.9 clips become 7, 150.5 cash adds 150 but is printed as typed. An empty MaxFPS
    // gives -1, and "1e" is no number, so health stays at 200.
    const std::vector<Case> cases{
        {"BulletSpeed", "250", line("BulletSpeed", "250", "- speed changed to"),
         [](ConsoleScene& s) { EXPECT_EQ(s.weapon().bulletSpeed, 250); }},
        // Not a number: the command alone, nothing changed.
        {"BulletSpeed", "fast", line("BulletSpeed", "", ""),
         [](ConsoleScene& s) { EXPECT_EQ(s.weapon().bulletSpeed, s.bulletSpeedAtStart); }},
        {"Exit", "", "",
         [](ConsoleScene& s) {
             EXPECT_TRUE(s.engine.quitRequested());
             EXPECT_TRUE(s.engine.log().contains("exit"));
         }},
        {"Fantastic", "", line("Fantastic", "Fantastic", " -  changed to "), nullptr},
        {"Fastest", "", line("Fastest", "Fastest", " -  changed to "), nullptr},
        {"Ammo", "7.9", "", [](ConsoleScene& s) { EXPECT_EQ(s.weapon().numberOfClips, 7); }},
        {"MaxFPS", " 30 ", line("MaxFPS", "30", " - max frame rate set to "),
         [](ConsoleScene& s) { EXPECT_EQ(s.engine.time().targetFrameRate, 30); }},
        {"MaxFPS", "", "", [](ConsoleScene& s) { EXPECT_EQ(s.engine.time().targetFrameRate, -1); }},
        {"Grenades", "", line("Grenades", "Grenades", " - Explosives changed to "), explosives(Exposives::GRENADES)},
        {"Claymore", "", line("Claymore", "Claymore", " - Explosives changed to "), explosives(Exposives::CLAYMORE)},
        {"Sticky", "", line("Sticky", "Sticky", " - Explosives changed to Sticky "), explosives(Exposives::STICKY)},
        {"Cash", "150.5", line("Cash", "150.5", " Cash + "),
         [](ConsoleScene& s) { EXPECT_EQ(s.hud.score->finalScore, 150); }},
        {"Suicide", "", "", [](ConsoleScene& s) { EXPECT_LT(s.health().hitPoints, 200); }},
        {"Health", "999", "",
         [](ConsoleScene& s) {
             // Both the current and the maximum value move from 200 to 999.
             EXPECT_EQ(s.health().hitPoints, 999);
             EXPECT_EQ(s.health().maximumHitPoints, 999);
         }},
        {"Health", "1e", "", [](ConsoleScene& s) { EXPECT_EQ(s.health().maximumHitPoints, 200); }},
        // Names are matched exactly.
        {"timescale", "0.5", line("timescale", "", " - is not recognized command"),
         [](ConsoleScene& s) { EXPECT_EQ(s.engine.time().timeScale, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.argument);
        // A new scene for each case, since a command changes the weapon, the score or the clock
        // for good.
        ConsoleScene s;
        // Text already on the console shows that a command adds to it, and that a silent one
        // leaves it alone.
        s.output->text = "before\n";
        s.run(c.command, c.argument);
        EXPECT_EQ(s.output->text, "before\n" + c.printed);
        if (c.check) c.check(s);
        EXPECT_EQ(s.engine.log().countStartingWith("Fault"), 0u);
    }
}

TEST(ConsoleTest, ClearEmptiesTheOutput) {
    ConsoleScene s;
    s.run("Fantastic");
    // Makes sure there is something to clear; otherwise the last check would pass on its own.
    ASSERT_FALSE(s.output->text.empty());
    s.run("Clear");
    EXPECT_EQ(s.output->text, "");
}

TEST(ConsoleTest, TimeScaleHalvesTheGameSpeedAndClosesTheConsole) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clearTextFromConsole" : "lines kept");
        ConsoleScene s;
        s.manager->clearTextFromConsole = clear;
        s.run("TimeScale", "0.5");
        EXPECT_EQ(s.engine.time().timeScale, 0.5f);
        // An accepted time scale empties both fields of the display, which is how the closed
        // console shows here.
        EXPECT_EQ(s.manager->inputField, "");
        EXPECT_EQ(s.manager->value, "");
        EXPECT_EQ(s.output->text, clear ? "" : line("TimeScale", "0.5", " - TimeScale set to "));
        const double before = s.engine.time().time;
        s.frames(4);
        // Four frames of 0.25 s at half speed: 4 * 0.25 * 0.5 = 0.5.
        EXPECT_DOUBLE_EQ(s.engine.time().time - before, 0.5);
    }
    // Not a time scale: nothing changes, nothing is printed, the console stays open.
    for (const char* bad : {"slow", "-1", "nan"}) {
        SCOPED_TRACE(bad);
        ConsoleScene s;
        s.run("TimeScale", bad);
        EXPECT_EQ(s.engine.time().timeScale, 1);
        EXPECT_EQ(s.output->text, "");
        // The command is still in place, unlike after an accepted value, so the player can correct
        // the number.
        EXPECT_EQ(s.manager->inputField, "TimeScale");
    }
}

// A time scale the frame cannot keep up with is refused with a line, the
// console left open; the largest one is taken.
TEST(ConsoleTest, ATimeScaleAboveTheLargestIsRefusedWithALine) {
    // One far too large, one beyond the range of float, and one just past the limit of 100.
    for (const char* huge : {"1e6", "1e300", "100.5"}) {
        SCOPED_TRACE(huge);
        ConsoleScene s;
        s.run("TimeScale", huge);
        EXPECT_EQ(s.engine.time().timeScale, 1);
        EXPECT_EQ(s.output->text, line("TimeScale", huge, " - is above the largest TimeScale, 100"));
        EXPECT_EQ(s.manager->inputField, "TimeScale");
        s.frames(4);
        // The two clocks agree only if no frame ran at another scale.
        EXPECT_DOUBLE_EQ(s.engine.time().time, s.engine.time().unscaledTime);
    }
    // The limit itself is allowed.
    ConsoleScene s;
    s.run("TimeScale", "100");
    EXPECT_EQ(s.engine.time().timeScale, 100);
    EXPECT_EQ(s.output->text, line("TimeScale", "100", " - TimeScale set to "));
}

// The reserve a player typed past the int range stays at its end through
// the reloads that each add a clip, as gold does.
TEST(ConsoleTest, AmmoBeyondTheIntRangeSaturatesThroughReloads) {
    ConsoleScene s;
    s.run("Ammo", "3e9");
    ScriptWeapon& w = s.weapon();
    // 3e9 is past the int maximum of 2147483647. The reserve stops at 2147483520, the largest
    // float below 2^31, which leaves 127 for the reloads to fill.
    EXPECT_EQ(w.numberOfClips, 2147483520);
    // Each asks for a clip more; the last ones would pass the int range.
    const int reloads = (std::numeric_limits<int>::max() - 2147483520) / w.bulletsPerClip + 2;
    for (int i = 0; i < reloads; ++i) {
        w.startRoutine(w.Reload());
        s.frames(1);
        // Checked after every reload because an overflow would wrap to a negative count.
        EXPECT_GE(w.numberOfClips, 2147483520) << "reload " << i;
    }
    EXPECT_EQ(w.numberOfClips, std::numeric_limits<int>::max());
    EXPECT_EQ(s.engine.log().countStartingWith("Fault"), 0u);
}

TEST(ConsoleTest, TheListingShowsEveryNameButTheLast) {
    // The full list, and one cut to 13 names. The shorter one still holds Help, at index 12, but
    // as its last name, so there Help itself is not shown.
    for (std::size_t count : {std::size_t{15}, std::size_t{13}}) {
        SCOPED_TRACE(count);
        ConsoleScene s;
        s.manager->variable.resize(count);
        s.run("Help");
        std::string expected = line("List of available commands:", "", "");
        // Stops one short of the count, giving 14 or 12 numbered lines. Number and name go into
        // the yellow part, after an empty green one.
        for (std::size_t k = 0; k + 1 < count; ++k) expected += line("", std::to_string(k) + ":  " + kNames[k], "");
        EXPECT_EQ(s.output->text, expected);
    }
}

TEST(ConsoleTest, AtMostFiftyLinesWait) {
    ConsoleScene s;
    s.manager->entries.assign(50, ConsoleEntryFps{"old", "", ""});
    // Marks the oldest entry, so that it can be told which one is dropped.
    s.manager->entries.front().text = "first";
    // Starts the command directly, without the fields. Its line joins the queue at once, making
    // 51, and the next frame brings the queue back to 50.
    s.manager->startRoutine(console::runCommand(*s.manager, "Jump", ""));
    ASSERT_EQ(s.manager->entries.size(), 51u);
    s.frames(1);
    EXPECT_EQ(s.manager->entries.size(), 50u);
    // "first" is gone: the oldest line makes room and the new one stays at the end.
    EXPECT_EQ(s.manager->entries.front().text, "old");
    EXPECT_EQ(s.manager->entries.back().text, "Jump");
}

// The player types the command's configured name and its value into the
// fields and submits, all through the input timeline.
TEST(ConsoleTest, AScriptedRunTypesTimeScaleAndTheGameRunsAtHalfSpeed) {
    ConsoleScene s;
    // The times are in seconds. Both fields are filled at 1.0, before the submit at 1.5, which
    // goes through the value field here and not the command field as in run().
    eng::InputScript script = eng::InputScript::parse(
        "1.0 type Command_Input TimeScale\n"
        "1.0 type Value_Input 0.5\n"
        "1.5 submit Value_Input\n");
    s.engine.input().addSource(script);
    // Six frames add 1.5 s to the half second the constructor already ran, which takes the clock
    // past the submit.
    s.frames(6);
    EXPECT_EQ(s.engine.time().timeScale, 0.5f);
    EXPECT_TRUE(s.engine.log().contains(
        "<color=green>TimeScale</color><color=yellow>0.5</color> <color=cyan> - TimeScale set to </color>"));
    const double before = s.engine.time().time;
    s.frames(8);
    EXPECT_DOUBLE_EQ(s.engine.time().time - before, 1.0) << "two seconds of play, one of game time";
    // The script is declared after the scene and so is destroyed before it; the engine's input
    // must not be left with a source that is gone.
    s.engine.input().removeSource(script);
}

}  // namespace
