// StopWindowlessTimer: ends a timer set with no window (SetTimer(nullptr, ...)) and clears its id.
#pragma once

#include <windows.h>

// Kills the timer when one is running (timer not 0); timer is 0 afterwards.
void StopWindowlessTimer(UINT_PTR& timer);
