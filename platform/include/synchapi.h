// Events, waits, critical sections, interlocked operations and Sleep.
#pragma once

#include "windef.h"
#include "winerror.h"

#define INFINITE 0xFFFFFFFF

#ifdef __cplusplus
extern "C" {
#endif
// On the virtual clock (qmr/clock.h) Sleep moves the clock forward instead of waiting.
void WINAPI Sleep(DWORD milliseconds);
#ifdef __cplusplus
}
#endif
