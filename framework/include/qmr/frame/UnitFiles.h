// Finding and reading the framework's files (skins, layouts, language files) on the unit's file system.
#pragma once

#include <windows.h>

#include <string>

namespace qmr::frame {

// The unit path of a file beside the host program; a name that is already a unit path ("\...") stays.
std::wstring BesideProgram(const WCHAR* name);
// Reads a whole file (unit path, letter case ignored) of at most maxBytes; false with a Win32 error code.
bool ReadUnitFile(const std::wstring& unitPath, std::string& bytes, DWORD& error,
                  size_t maxBytes = 16u << 20);
// UTF-16LE bytes (with or without the FF FE mark) to wide text; bad units become U+FFFD.
std::wstring WideFromUtf16Le(const std::string& bytes);

} // namespace qmr::frame
