// The calling thread's last-error value.
#pragma once

#include "windef.h"

#ifdef __cplusplus
extern "C" {
#endif
DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD error);
#ifdef __cplusplus
}
#endif
