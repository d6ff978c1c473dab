// Tick count and the local and system time.
#pragma once

#include "windef.h"
#include "winerror.h"

#ifdef __cplusplus
extern "C" {
#endif
// Milliseconds since the process started on the platform clock (qmr/clock.h); wraps after 49.7 days.
DWORD WINAPI GetTickCount(void);
// The wall time follows the platform clock; Set* move this process's wall time only, never the host's.
void WINAPI GetSystemTime(LPSYSTEMTIME time);
void WINAPI GetLocalTime(LPSYSTEMTIME time);
BOOL WINAPI SetSystemTime(const SYSTEMTIME* time);
BOOL WINAPI SetLocalTime(const SYSTEMTIME* time);
void WINAPI GetSystemTimeAsFileTime(LPFILETIME time);
BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
#ifdef __cplusplus
}
#endif
