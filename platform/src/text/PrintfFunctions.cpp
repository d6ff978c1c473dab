// The run-time library's formatting functions over the shared engine, with each one's buffer rules.
#include "crtwide.h"
#include "errhandlingapi.h"
#include "FormatEngine.h"

#include <cerrno>
#include <climits>

using qmr::text::FormatFlavor;
using qmr::text::FormatInto;
using qmr::text::FormatSink;

namespace {

// Runs a format through the shared engine into a sink of fixed capacity, then applies the calling
// function's own buffer rule to the length the sink counted. The variadic entry points start an
// argument list and hand it to their va_list counterparts, which choose the flavor and, through
// the character type, the output width. Because the sink also counts units it had no room for,
// overflow is judged after formatting by comparing that count with the capacity. The run-time
// functions report bad input through errno, the window-library pair through SetLastError.
constexpr size_t kUserLimit = 1024;

// Bounded formatting that may leave the output unterminated when it fills the buffer exactly or overflows.
template <class CharT>
int Counted(CharT* buffer, size_t count, const CharT* format, va_list args, FormatFlavor f) {
    // A null buffer is accepted together with a zero count, which is how a caller asks for the
    // needed size.
    if (format == nullptr || (buffer == nullptr && count != 0)) {
        errno = EINVAL;
        return -1;
    }
    FormatSink sink(buffer, count, sizeof(CharT) != 1);
    va_list copy;
    // The engine takes a pointer to a va_list, and on platforms where va_list is an array type the
    // parameter has decayed to a pointer, so its address would have the wrong type. A local copy
    // has the right type and needs its own va_end.
    va_copy(copy, args);
    bool ok = FormatInto(sink, format, &copy, f);
    va_end(copy);
    if (!ok || sink.Length() > static_cast<size_t>(INT_MAX)) {
        sink.TerminateAt(0);
        errno = EINVAL;
        return -1;
    }
    if (buffer == nullptr)
        return static_cast<int>(sink.Length()); // the size query
    // On overflow the units that did fit stay in the buffer and errno is not set here, unlike the
    // invalid-format path above.
    if (sink.Length() > count)
        return -1;
    sink.TerminateAt(sink.Length()); // only when there is room
    return static_cast<int>(sink.Length());
}

// Strict formatting: the result and its terminator must both fit, or the buffer is emptied and -1
// returned. There is no size query here, since a null buffer or zero size is an error.
template <class CharT>
int Secure(CharT* buffer, size_t size, const CharT* format, va_list args, FormatFlavor f) {
    if (buffer == nullptr || size == 0 || format == nullptr) {
        errno = EINVAL;
        return -1;
    }
    FormatSink sink(buffer, size, sizeof(CharT) != 1);
    va_list copy;
    va_copy(copy, args);
    bool ok = FormatInto(sink, format, &copy, f);
    va_end(copy);
    if (!ok) {
        buffer[0] = 0;
        errno = EINVAL;
        return -1;
    }
    // Equality counts as overflow because the terminator needs a unit too: with size 4, "abc"
    // fits, while "abcd" gives ERANGE and an empty string.
    if (sink.Length() >= size || sink.Length() > static_cast<size_t>(INT_MAX)) {
        buffer[0] = 0;
        errno = ERANGE;
        return -1;
    }
    buffer[sink.Length()] = 0;
    return static_cast<int>(sink.Length());
}

// Measures without storing: the sink has no buffer and zero capacity, so just its count matters.
// The result excludes the terminator, so a caller allocating from it must add one.
template <class CharT> int CountOnly(const CharT* format, va_list args, FormatFlavor f) {
    if (format == nullptr) {
        errno = EINVAL;
        return -1;
    }
    FormatSink sink(nullptr, 0, sizeof(CharT) != 1);
    va_list copy;
    va_copy(copy, args);
    bool ok = FormatInto(sink, format, &copy, f);
    va_end(copy);
    if (!ok || sink.Length() > static_cast<size_t>(INT_MAX)) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(sink.Length());
}

} // namespace

extern "C" int _vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
    return Counted(buffer, count, format, args, FormatFlavor::WideCrt);
}

extern "C" int _snwprintf(wchar_t* buffer, size_t count, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

extern "C" int vswprintf_s(wchar_t* buffer, size_t sizeInWords, const wchar_t* format, va_list args) {
    return Secure(buffer, sizeInWords, format, args, FormatFlavor::WideCrt);
}

extern "C" int swprintf_s(wchar_t* buffer, size_t sizeInWords, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vswprintf_s(buffer, sizeInWords, format, args);
    va_end(args);
    return n;
}

extern "C" int _vscwprintf(const wchar_t* format, va_list args) {
    return CountOnly(format, args, FormatFlavor::WideCrt);
}

extern "C" int _scwprintf(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vscwprintf(format, args);
    va_end(args);
    return n;
}

// Takes no buffer size, so the caller must provide room for kUserLimit wide characters, terminator
// included. Longer output is cut rather than refused, and errors return 0, not -1.
extern "C" int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
    if (buffer == nullptr || format == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // One unit is held back from the sink so that the terminator below has a place even when the
    // text is cut.
    FormatSink sink(buffer, kUserLimit - 1, true);
    va_list copy;
    va_copy(copy, args);
    bool ok = FormatInto(sink, format, &copy, FormatFlavor::WideUser);
    va_end(copy);
    if (!ok) {
        buffer[0] = L'\0';
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Length() is the untruncated length, so it is clamped before use as an index: a 2000-unit
    // result stores and returns 1023, with the terminator at index 1023.
    size_t stored = sink.Length() < kUserLimit - 1 ? sink.Length() : kUserLimit - 1;
    buffer[stored] = L'\0';
    return static_cast<int>(stored);
}

extern "C" int WINAPI wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfW(buffer, format, args);
    va_end(args);
    return n;
}

extern "C" int _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
    return Counted(buffer, count, format, args, FormatFlavor::NarrowCrt);
}

extern "C" int _snprintf(char* buffer, size_t count, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

extern "C" int vsprintf_s(char* buffer, size_t sizeInBytes, const char* format, va_list args) {
    return Secure(buffer, sizeInBytes, format, args, FormatFlavor::NarrowCrt);
}

extern "C" int sprintf_s(char* buffer, size_t sizeInBytes, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsprintf_s(buffer, sizeInBytes, format, args);
    va_end(args);
    return n;
}

extern "C" int _vscprintf(const char* format, va_list args) {
    return CountOnly(format, args, FormatFlavor::NarrowCrt);
}

extern "C" int _scprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vscprintf(format, args);
    va_end(args);
    return n;
}
