// The dump's "files" and "registry" entries: what a unit file or registry key holds, as JSON.
#pragma once

#include <windows.h>

#include <string>

namespace qmr::host {

// Files up to this size that read as text carry their decoded text.
constexpr DWORD kDumpTextLimit = 64 * 1024;

// {"path", "exists", "folder"?, "size"?, "encoding"?, "text"?} for a unit path: UTF-16LE text (with a
// byte-order mark, or without one when it decodes to printable text) and UTF-8 text are decoded.
std::string FileJson(const std::wstring& unitPath);
// A registry key by its root's name or short name ("HKLM\Software\...", "HKEY_CURRENT_USER\..."); false
// for an unknown root.
bool SplitRegistryKey(const std::wstring& key, HKEY& root, std::wstring& subKey);
// {"key", "exists", "values": [{"name", "type", "data"}], "subkeys": [...]}: texts as text, numbers as
// numbers, multi-texts as arrays, other data as hex.
std::string RegistryKeyJson(const std::wstring& key);

} // namespace qmr::host
