// The cursor-lock switch the look asks before turning. On the virtual
// controls there is no cursor to free: it always reads locked, and writing
// it changes nothing.
#pragma once

namespace ScreenLocker {

struct ScreenLock {
    static bool lockCursor() { return true; }
    static void setLockCursor(bool) {}
};

}  // namespace ScreenLocker
