// NKDbgPrintfW and its 8-bit form: format with the target's rules, then one entry in the debug log.
#include "dbgapi.h"
#include "crtwide.h"
#include "qmr/debuglog.h"
#include "qmr/text.h"

#include <string>

// Measures the formatted message, writes it into a string of that size and passes it to the debug
// log; the 8-bit form converts the finished line from UTF-8. A null format is ignored, and one
// that cannot be measured is logged as its raw text.
extern "C" void NKDbgPrintfW(LPCWSTR format, ...) {
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list count;
    // Measuring uses up this copy and leaves args at the first argument for the second pass.
    va_copy(count, args);
    int n = _vscwprintf(format, count);
    va_end(count);
    if (n < 0) {
        va_end(args);
        qmr::debuglog::Write(format);
        return;
    }
    std::wstring line(static_cast<size_t>(n) + 1, L'\0');
    _vsnwprintf(line.data(), line.size(), format, args);
    va_end(args);
    // Drops the extra place reserved for the terminator.
    line.resize(static_cast<size_t>(n));
    qmr::debuglog::Write(line);
}

extern "C" void NKDbgPrintfA(LPCSTR format, ...) {
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    va_list count;
    va_copy(count, args);
    int n = _vscprintf(format, count);
    va_end(count);
    if (n < 0) {
        va_end(args);
        qmr::debuglog::Write(qmr::WideFromUtf8(format));
        return;
    }
    std::string line(static_cast<size_t>(n) + 1, '\0');
    _vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.resize(static_cast<size_t>(n));
    qmr::debuglog::Write(qmr::WideFromUtf8(line));
}
