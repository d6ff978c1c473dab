// Host and test access to the window system: update areas and pumping a thread's messages.
#pragma once

#include "winuser.h"

#include <cstdint>

namespace qmr {

// Takes the window's pending update area (client coordinates) and validates it.
// Returns false, with *rect emptied, when nothing was invalidated or the window is gone.
// *erase (optional) tells whether any InvalidateRect since the last take asked for erasing.
bool TakeUpdateRect(HWND hwnd, RECT* rect, bool* erase = nullptr);

// Handles every message that is pending for the calling thread (sent, posted, paint) and every timer due
// by the clock's reading at the call, each timer at most once; never waits. Returns how many it handled.
// A WM_QUIT found on the way is left for GetMessageW.
int PumpMessages();

// On the virtual clock: lets ms of time pass for the calling thread, advancing the clock from one due time of
// its timers to the next and pumping at each, so a periodic timer fires as often as it would in that span,
// in time order. Returns how many messages were handled; -1 (and nothing moves) on the real clock.
int RunFor(uint64_t ms);

} // namespace qmr
