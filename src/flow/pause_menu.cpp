/*
 * Puts the pause window's state in its starting position once, on the first frame, and lists
 * settings and state alike in the field table.
 */
#include "flow/pause_menu.h"

#include "engine/scene/engine.h"
#include "engine/scene/field_table.h"
#include "player/screen_lock.h"

void PauseMenu::onFirstFrame() {
    // The assignments here replace whatever these fields held before, so a value given to them
    // through the field table lasts only until the first frame.
    menuWinPos = -200;
    pos.y = -200;
    window = 1;
    // Starts 200 beyond the screen's width: 2120 on a screen 1920 wide. The width is read once, so
    // a later change of it does not move this.
    settingsWinPos = static_cast<float>(engine().screen().width) + 200;
    inRange = false;
    hide = true;
    timeleft = updateInterval;
    ScreenLocker::ScreenLock::setLockCursor(true);
}

void PauseMenu::fields(eng::FieldTable& t) {
    t.field<&PauseMenu::speed>("speed");
    t.field<&PauseMenu::graphicsQual>("graphicsQual");
    t.field<&PauseMenu::sensitivity>("sensitivity");
    t.field<&PauseMenu::soundVol>("soundVol");
    t.field<&PauseMenu::Fullscreen>("Fullscreen");
    t.field<&PauseMenu::FPS>("FPS");
    t.field<&PauseMenu::FPSstatus>("FPSstatus");
    t.field<&PauseMenu::Aliasing>("Aliasing");
    t.field<&PauseMenu::Anisotropic>("Anisotropic");
    t.field<&PauseMenu::inputField>("inputField");
    t.field<&PauseMenu::value>("value");
    t.field<&PauseMenu::entries>("entries");
    t.field<&PauseMenu::updateInterval>("updateInterval");
    t.field<&PauseMenu::menuWinPos>("menuWinPos");
    t.field<&PauseMenu::pos>("pos");
    t.field<&PauseMenu::window>("window");
    t.field<&PauseMenu::settingsWinPos>("settingsWinPos");
    t.field<&PauseMenu::inRange>("inRange");
    t.field<&PauseMenu::hide>("hide");
    t.field<&PauseMenu::timeleft>("timeleft");
}
