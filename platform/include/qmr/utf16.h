// UTF-16LE bytes for the unit's file formats (INI-style files, language files, string lists, index cache).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qmr {

enum class Utf16Bom { Without, With };
// What a trailing odd byte becomes: U+FFFD, or nothing (the unit's INI reader ignores it).
enum class Utf16OddByte { Replace, Drop };

// Characters above U+FFFF become surrogate pairs; a pair already held in two wide characters is kept;
// a lone surrogate or a value past U+10FFFF becomes U+FFFD.
std::vector<uint8_t> EncodeUtf16Le(std::wstring_view text, Utf16Bom bom = Utf16Bom::Without);

// A leading byte-order mark FF FE is skipped; pairs are joined; unpaired surrogates become U+FFFD.
// Zero characters are kept: callers that want C text stop at the first one.
std::wstring DecodeUtf16Le(const void* bytes, std::size_t size, Utf16OddByte odd = Utf16OddByte::Replace);

} // namespace qmr
