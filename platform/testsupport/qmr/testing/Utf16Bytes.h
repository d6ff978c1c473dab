// UTF-16LE file bytes of a text, as the string a TempDevice writes: Utf16LeBytes without a byte-order mark
// (as the unit writes its own files), Utf16LeFile with one. The encoding is qmr::EncodeUtf16Le's.
#pragma once

#include "qmr/utf16.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qmr::testing {

inline std::string Utf16LeBytes(std::wstring_view text, qmr::Utf16Bom bom = qmr::Utf16Bom::Without) {
    const std::vector<uint8_t> bytes = qmr::EncodeUtf16Le(text, bom);
    return std::string(bytes.begin(), bytes.end());
}

inline std::string Utf16LeFile(std::wstring_view text) {
    return Utf16LeBytes(text, qmr::Utf16Bom::With);
}

} // namespace qmr::testing
