// Wide-text and safe-memory helpers of the compiler's run-time library, with the target's formatting rules.
#pragma once

#include "windef.h"
#include "winerror.h"

#include <stdarg.h>

// Formatting follows the target run-time, not glibc: in the wide functions %s, %ls and %ws are wide text,
// %S and %hs 8-bit (UTF-8) text, %c a wide character and %C / %hc an 8-bit one; in the 8-bit functions
// plain %s / %c are 8-bit and %S / %C wide. 'l' means 32 bits as on the target, I64 / ll 64 bits,
// I pointer-sized, L on floats means double. %n is refused (the call fails) so no format writes through
// an argument; an unknown conversion fails the call as well.
#ifdef __cplusplus
extern "C" {
#endif

// Writes at most count characters. Returns the length when it fits (terminated when there is room for
// the terminator); when it does not fit, count characters are written WITHOUT a terminator and -1 is
// returned. A null buffer with count 0 returns the length the output needs.
int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args);
int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...);
// Always terminates; when the output and its terminator do not fit, the buffer is emptied, errno is
// ERANGE and -1 is returned (the process goes on).
int vswprintf_s(wchar_t* buffer, size_t sizeInWords, const wchar_t* format, va_list args);
int swprintf_s(wchar_t* buffer, size_t sizeInWords, const wchar_t* format, ...);
// Number of characters the formatting produces, without the terminator; -1 for an invalid format.
int _vscwprintf(const wchar_t* format, va_list args);
int _scwprintf(const wchar_t* format, ...);

// The window library's formatter: at most 1024 characters with the terminator, no floating point.
// Returns the number of characters stored; 0 and ERROR_INVALID_PARAMETER for an invalid format.
int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
int WINAPI wsprintfW(LPWSTR buffer, LPCWSTR format, ...);

// 8-bit forms with the same rules for their own character kind.
int _vsnprintf(char* buffer, size_t count, const char* format, va_list args);
int _snprintf(char* buffer, size_t count, const char* format, ...);
int vsprintf_s(char* buffer, size_t sizeInBytes, const char* format, va_list args);
int sprintf_s(char* buffer, size_t sizeInBytes, const char* format, ...);
int _vscprintf(const char* format, va_list args);
int _scprintf(const char* format, ...);

#ifdef __cplusplus
}

// The unbounded forms exist only for arrays, whose size bounds the output (as swprintf_s does).
template <size_t N> inline int swprintf_s(wchar_t (&buffer)[N], const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vswprintf_s(buffer, N, format, args);
    va_end(args);
    return n;
}
template <size_t N> inline int _swprintf(wchar_t (&buffer)[N], const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vswprintf_s(buffer, N, format, args);
    va_end(args);
    return n;
}
template <size_t N> inline int sprintf_s(char (&buffer)[N], const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsprintf_s(buffer, N, format, args);
    va_end(args);
    return n;
}
#endif

#define wsprintf wsprintfW
#define wvsprintf wvsprintfW
#define _stprintf _swprintf
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf

// String helpers. Case rules are those of the "C" locale: only A-Z and a-z change case.
// Null arguments are invalid parameters: errno EINVAL and the documented error result, never a crash.
typedef int errno_t;
#define _NLSCMPERROR 2147483647
#define _TRUNCATE ((size_t)-1)
#define STRUNCATE 80

#ifdef __cplusplus
extern "C" {
#endif

int _wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
// Allocated with malloc; release with free.
wchar_t* _wcsdup(const wchar_t* text);
char* _strdup(const char* text);
wchar_t* _wcslwr(wchar_t* text);
wchar_t* _wcsupr(wchar_t* text);

// Decimal after optional white space and sign; out-of-range values clamp (errno ERANGE). LONG is 32 bits.
int _wtoi(const wchar_t* text);
LONG _wtol(const wchar_t* text);
__int64 _wtoi64(const wchar_t* text);
double _wtof(const wchar_t* text);

// Radix 2 to 36; only radix 10 writes a minus sign. The buffer must hold 33 characters (65 for 64 bits).
wchar_t* _itow(int value, wchar_t* buffer, int radix);
wchar_t* _ltow(LONG value, wchar_t* buffer, int radix);
wchar_t* _ultow(ULONG value, wchar_t* buffer, int radix);
wchar_t* _i64tow(__int64 value, wchar_t* buffer, int radix);
wchar_t* _ui64tow(ULONGLONG value, wchar_t* buffer, int radix);
errno_t _itow_s(int value, wchar_t* buffer, size_t sizeInWords, int radix);

// Bounded copies: 0 on success; on failure the destination (when usable) is emptied and EINVAL / ERANGE
// returned. wcsncpy_s with _TRUNCATE copies what fits and returns STRUNCATE when it cut the text.
errno_t wcscpy_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src);
errno_t wcsncpy_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src, size_t count);
errno_t wcscat_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src);
errno_t wcsncat_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src, size_t count);
errno_t strcpy_s(char* dest, size_t sizeInBytes, const char* src);
// memcpy_s clears the destination when the source is null or does not fit; memmove_s leaves it.
errno_t memcpy_s(void* dest, size_t destSize, const void* src, size_t count);
errno_t memmove_s(void* dest, size_t destSize, const void* src, size_t count);

#ifdef __cplusplus
}

template <size_t N> inline errno_t wcscpy_s(wchar_t (&dest)[N], const wchar_t* src) {
    return wcscpy_s(dest, N, src);
}
template <size_t N> inline errno_t wcsncpy_s(wchar_t (&dest)[N], const wchar_t* src, size_t count) {
    return wcsncpy_s(dest, N, src, count);
}
template <size_t N> inline errno_t wcscat_s(wchar_t (&dest)[N], const wchar_t* src) {
    return wcscat_s(dest, N, src);
}
template <size_t N> inline errno_t strcpy_s(char (&dest)[N], const char* src) {
    return strcpy_s(dest, N, src);
}
#endif

#define wcsicmp _wcsicmp
#define wcsnicmp _wcsnicmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _ttoi _wtoi
#define _ttol _wtol
#define _tcscpy_s wcscpy_s
#define _tcscat_s wcscat_s
