// The process's debug log: every OutputDebugStringW / NKDbgPrintfW line, readable by tests and the host.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qmr::debuglog {

// Appends one entry as it was printed (with its own line ends) and echoes it with a time stamp; the oldest
// entry goes when the log holds its limit, so a long run stays the same size.
void Write(std::wstring_view text);
// The entries kept, oldest first.
std::vector<std::wstring> Entries();
// How many entries are kept (kDefaultLimit at start, at least one); older ones go at once.
constexpr std::size_t kDefaultLimit = 10000;
void KeepLast(std::size_t lines);
void Clear();
// Number of entries that contain the fragment.
std::size_t Count(std::wstring_view fragment);
inline bool Contains(std::wstring_view fragment) {
    return Count(fragment) != 0;
}

// Where entries are echoed: standard error by default; QMR_LOG=off or QMR_LOG=<file> change it at start.
void EchoToStderr();
// Appends to the file; false (errno set, echo to standard error) when it can't be opened for writing.
bool EchoToFile(const std::string& hostPath);
void EchoOff();

} // namespace qmr::debuglog
