// The per-thread last-error value.
#include "errhandlingapi.h"

namespace {
thread_local DWORD t_lastError = 0;
}

extern "C" DWORD WINAPI GetLastError(void) {
    return t_lastError;
}
extern "C" void WINAPI SetLastError(DWORD error) {
    t_lastError = error;
}
