// What the window system keeps of a timer.
#pragma once

#include "winuser.h"

#include <cstdint>

namespace qmr::win {

struct TimerRecord {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
    uint64_t seq = 0; // creation order, breaks ties between timers due at the same time
    DWORD threadId = 0;
};

} // namespace qmr::win
