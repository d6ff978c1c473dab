// Code-page conversion (the ANSI code page is UTF-8 here).
#pragma once

#include "windef.h"
#include "winerror.h"

// The ANSI, OEM and thread code pages are all UTF-8 on this build; other code pages are refused.
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#ifdef __cplusplus
extern "C" {
#endif
// Returns CP_UTF8: the ANSI code page of this build.
UINT WINAPI GetACP(void);
UINT WINAPI GetOEMCP(void);

// Length -1 converts through the terminator and counts it; an output size of 0 asks for the size needed.
// A wide character is one code point here, so text above U+FFFF takes one WCHAR. Invalid input becomes
// U+FFFD unless MB_ERR_INVALID_CHARS asks for ERROR_NO_UNICODE_TRANSLATION. Too small an output gives 0
// and ERROR_INSUFFICIENT_BUFFER.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide,
                               int wideCount);
// Surrogate pairs held in two WCHARs are joined; a lone surrogate is invalid. For CP_UTF8 the default
// character arguments must be null (documented rule); through CP_ACP they are accepted, the default
// character replaces what cannot be written and *usedDefaultChar tells whether it was used.
int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte,
                               int multiByteCount, LPCSTR defaultChar, LPBOOL usedDefaultChar);
#ifdef __cplusplus
}
#endif
