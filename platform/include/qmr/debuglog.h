// The process's debug log: every OutputDebugStringW / NKDbgPrintfW line, readable by tests and the host.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qmr::debuglog {

// Appends one entry as it was printed (with its own line ends) and echoes it with a time stamp.
void Write(std::wstring_view text);
std::vector<std::wstring> Entries();
void Clear();
// Number of entries that contain the fragment.
std::size_t Count(std::wstring_view fragment);
inline bool Contains(std::wstring_view fragment) { return Count(fragment) != 0; }

// Where entries are echoed: standard error by default; QMR_LOG=off or QMR_LOG=<file> change it at start.
void EchoToStderr();
void EchoToFile(const std::string& hostPath);
void EchoOff();

} // namespace qmr::debuglog
