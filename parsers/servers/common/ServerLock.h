// Counts of live objects and server locks of one server library, for DllCanUnloadNow.
#pragma once

#include <windows.h>

namespace qmr::parsers {

class ServerLock {
public:
    static void ObjectMade();
    static void ObjectGone();
    static void Lock(BOOL lock);
    static bool CanUnload();
};

} // namespace qmr::parsers
