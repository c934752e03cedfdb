#include "flow/pause_menu.h"

#include "engine/engine.h"
#include "player/screen_lock.h"

void PauseMenu::onFirstFrame() {
    menuWinPos = -200;
    pos.y = -200;
    window = 1;
    settingsWinPos = static_cast<float>(engine().screen().width) + 200;
    inRange = false;
    hide = true;
    timeleft = updateInterval;
    ScreenLocker::ScreenLock::setLockCursor(true);
}
