// Finding and reading the framework's files (skins, layouts, language files) on the unit's file system.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace qmr::frame {

// The unit path of a file beside the host program; a name that is already a unit path ("\...") stays.
std::wstring BesideProgram(const WCHAR* name);
// Reads a whole file (unit path, letter case ignored) of at most maxBytes; false with a Win32 error code.
bool ReadUnitFile(const std::wstring& unitPath, std::string& bytes, DWORD& error,
                  size_t maxBytes = 16u << 20);
// Which file a unit path names on the host, and its size and time: a cached parse of the file holds while
// the stamp is the same.
struct FileStamp {
    std::string hostPath;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// Finds the file (letter case ignored) and reads its stamp; false when there is none. The host path a unit
// path resolved to is remembered while that file is there, so a file read often costs one status call.
bool StampUnitFile(const std::wstring& unitPath, FileStamp& stamp);
// UTF-16LE bytes (with or without the FF FE mark) to wide text; bad units become U+FFFD.
std::wstring WideFromUtf16Le(const std::string& bytes);

} // namespace qmr::frame
