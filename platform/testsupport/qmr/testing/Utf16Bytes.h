// UTF-16LE bytes of a text for the files tests write: Utf16LeBytes without a byte-order mark (as the unit
// writes its own files), Utf16LeFile with one. Each wide character is one code unit.
#pragma once

#include <string>
#include <string_view>

namespace qmr::testing {

inline std::string Utf16LeBytes(std::wstring_view text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    return bytes;
}

inline std::string Utf16LeFile(std::wstring_view text) {
    return "\xFF\xFE" + Utf16LeBytes(text);
}

} // namespace qmr::testing
