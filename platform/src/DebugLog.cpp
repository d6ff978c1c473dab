// The debug log behind OutputDebugStringW: its latest entries kept in memory, echoed with a time stamp.
#include "qmr/debuglog.h"
#include "qmr/text.h"
#include "debugapi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace qmr::debuglog {
namespace {

enum class Echo { Stderr, File, Off };

struct Log {
    std::mutex mutex;
    std::deque<std::wstring> entries; // the latest `limit`
    std::size_t limit = kDefaultLimit;
    Echo echo = Echo::Stderr;
    FILE* file = nullptr;
    // A steady clock keeps stamps from jumping when the system time is changed. They count from
    // the first use of the log, not from process start.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    // QMR_LOG chooses the echo: unset, empty or "stderr" means stderr, "off" means none, and other
    // text is a file to append to. If that file cannot be opened, output falls back to stderr.
    Log() {
        const char* setting = std::getenv("QMR_LOG");
        if (setting == nullptr || *setting == '\0' || std::strcmp(setting, "stderr") == 0)
            return;
        if (std::strcmp(setting, "off") == 0) {
            echo = Echo::Off;
            return;
        }
        file = std::fopen(setting, "a");
        echo = file != nullptr ? Echo::File : Echo::Stderr;
    }
};

Log& TheLog() {
    static Log* log = new Log; // never destroyed: threads may still print during exit
    return *log;
}

} // namespace

void Write(std::wstring_view text) {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    if (log.entries.size() >= log.limit)
        log.entries.pop_front();
    log.entries.emplace_back(text);
    if (log.echo == Echo::Off)
        return;
    FILE* out = log.echo == Echo::File ? log.file : stderr;
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - log.start)
            .count();
    std::string line = Utf8FromWide(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    std::fprintf(out, "[%8lld.%03lld] %s\n", static_cast<long long>(ms / 1000),
                 static_cast<long long>(ms % 1000), line.c_str());
    std::fflush(out);
}

std::vector<std::wstring> Entries() {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    return std::vector<std::wstring>(log.entries.begin(), log.entries.end());
}

void KeepLast(std::size_t lines) {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.limit = std::max<std::size_t>(lines, 1);
    while (log.entries.size() > log.limit)
        log.entries.pop_front();
}

void Clear() {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.entries.clear();
}

// Counts entries that contain the fragment, not occurrences: two hits in one entry add 1. An empty
// fragment matches each entry.
std::size_t Count(std::wstring_view fragment) {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    std::size_t n = 0;
    for (const auto& e : log.entries)
        if (e.find(fragment) != std::wstring::npos)
            ++n;
    return n;
}

void EchoToStderr() {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.echo = Echo::Stderr;
}

bool EchoToFile(const std::string& hostPath) {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    if (log.file != nullptr)
        std::fclose(log.file);
    log.file = std::fopen(hostPath.c_str(), "a");
    log.echo = log.file != nullptr ? Echo::File : Echo::Stderr;
    return log.file != nullptr;
}

void EchoOff() {
    Log& log = TheLog();
    std::lock_guard lock(log.mutex);
    log.echo = Echo::Off;
}

} // namespace qmr::debuglog

extern "C" void WINAPI OutputDebugStringW(LPCWSTR text) {
    qmr::debuglog::Write(text != nullptr ? text : L"");
}

extern "C" void WINAPI OutputDebugStringA(LPCSTR text) {
    qmr::debuglog::Write(qmr::WideFromUtf8(text != nullptr ? text : ""));
}
