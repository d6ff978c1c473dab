// Closing kernel object handles: files, searches, change notifications, events and threads.
#pragma once

#include "windef.h"

#ifdef __cplusplus
extern "C" {
#endif
// Closes any kernel object handle; FALSE with ERROR_INVALID_HANDLE for a handle that is not open.
BOOL WINAPI CloseHandle(HANDLE object);
#ifdef __cplusplus
}
#endif
