// Helpers shared by the file stand-in tests: reading host files and opening unit files in one line.
#pragma once

#include "qmr/testing/TempDevice.h"
#include "windows.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace filestest {

// HostBytes reads a host path with plain streams, bypassing the calls that Open, WriteAll and
// ReadUpTo go through, so a test can check one side against the other. A host file that cannot be
// opened reads as empty.
inline std::string HostBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes = 0) {
    return CreateFileW(path, access, share, nullptr, disposition, attributes, nullptr);
}

inline bool WriteAll(HANDLE h, const std::string& bytes) {
    // A preset no small write can produce makes an unset count fail the size check.
    DWORD done = 0xdeadbeef;
    return WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
           done == bytes.size();
}

inline std::string ReadUpTo(HANDLE h, DWORD count) {
    std::string buf(count, '\0');
    DWORD done = 0xdeadbeef;
    if (!ReadFile(h, buf.data(), count, &done, nullptr))
        return "<failed>";
    // End of file gives an empty string, distinct from the failure marker.
    buf.resize(done);
    return buf;
}

} // namespace filestest
