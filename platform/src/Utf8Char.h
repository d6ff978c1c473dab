// One UTF-8 character, shared by the text conversions and the host name mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qmr {

// The character of the well-formed UTF-8 sequence at text[at] (shortest form, no surrogate, at most
// U+10FFFF) in c, and the sequence's length; 0 when none begins there.
size_t DecodeUtf8Char(std::string_view text, size_t at, uint32_t& c);

} // namespace qmr
