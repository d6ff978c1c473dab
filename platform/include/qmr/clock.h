// The platform clock behind GetTickCount, timers, Sleep and the wall time: real, or virtual for tests.
#pragma once

#include <cstdint>

namespace qmr::clock {

// Milliseconds since the process started, on the current clock; never goes backwards.
uint64_t Now();

// Switches to the virtual clock, which starts at the current reading and moves only by Advance (and by
// Sleep).
void UseVirtual();
// Switches to the virtual clock at a given reading, e.g. close to the 32-bit tick wrap; refused (false)
// when that would move the clock backwards.
bool UseVirtual(uint64_t startMs);
// Back to real time, continuing from the current reading.
void UseReal();
bool IsVirtual();

// Moves the virtual clock forward; due timers fire on their thread's next pump. False on the real clock.
bool Advance(uint64_t ms);

} // namespace qmr::clock
