// Loading libraries and finding their exports and module paths.
#pragma once

#include "windef.h"
#include "winerror.h"

// void(*)() rather than INT_PTR(*)(): the compiler accepts a cast from it to any export's type without a
// function-type warning.
typedef void(WINAPI* FARPROC)();

#ifdef __cplusplus
extern "C" {
#endif
// A bare name is looked for beside the host program, then in \Windows; ".dll" is added to a name without
// an extension (a trailing '.' means none). A name with a backslash is a unit path. The same file loaded
// again gives the same handle with one more reference.
HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
BOOL WINAPI FreeLibrary(HMODULE hLibModule);
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName);
// NULL gives the host program's unit path; a library's handle its own unit path.
DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
// NULL gives the host program's handle; a name (with or without folder) finds an already loaded library
// without adding a reference.
HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
#ifdef __cplusplus
}
// The unit's SDK maps GetProcAddress to the wide form; both spellings work here.
inline FARPROC GetProcAddress(HMODULE hModule, LPCWSTR lpProcName) {
    return GetProcAddressW(hModule, lpProcName);
}
#endif

#define LoadLibrary LoadLibraryW
#define GetModuleFileName GetModuleFileNameW
#define GetModuleHandle GetModuleHandleW
