// Kernel debug print and the RETAILMSG / DEBUGMSG forms; every line goes to the process's debug log.
#pragma once

#include "windef.h"

#ifdef __cplusplus
extern "C" {
#endif
// Formats with the wide run-time rules (%s wide, %S 8-bit) and writes one debug-log entry.
// A format the formatter refuses is logged as its own text, so the line is not lost.
void NKDbgPrintfW(LPCWSTR format, ...);
// The 8-bit form of the same print (%s 8-bit UTF-8 text, %S wide).
void NKDbgPrintfA(LPCSTR format, ...);
#ifdef __cplusplus
}
#endif

// RETAILMSG(cond, (format, ...)) prints when cond is non-zero. DEBUGMSG does the same in every build
// here (on the unit it prints only in debug builds), so the log is the same whichever preset runs.
#define RETAILMSG(cond, printf_exp) ((void)((cond) ? (NKDbgPrintfW printf_exp, 1) : 0))
#define DEBUGMSG(cond, printf_exp) RETAILMSG(cond, printf_exp)
#define RETAILMSGA(cond, printf_exp) ((void)((cond) ? (NKDbgPrintfA printf_exp, 1) : 0))
