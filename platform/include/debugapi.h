// Debug output: every line goes to the process's one debug log (see qmr/debuglog.h).
#pragma once

#include "windef.h"

#ifdef __cplusplus
extern "C" {
#endif
void WINAPI OutputDebugStringW(LPCWSTR text);
void WINAPI OutputDebugStringA(LPCSTR text);
#ifdef __cplusplus
}
#endif
#define OutputDebugString OutputDebugStringW
