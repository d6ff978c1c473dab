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
