// UTF-16LE encoding and decoding of wide text for the unit's files.
#include "qmr/utf16.h"

namespace qmr {
namespace {

// Converts between wide strings and little-endian UTF-16 bytes, replacing what cannot be
// represented with U+FFFD instead of failing. Both directions walk the input once and use the same
// surrogate tests, so a valid pair is taken as a unit and a lone half becomes one replacement.
constexpr uint32_t kReplacement = 0xFFFD;

bool IsHigh(uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes the low byte first by shifting, so the result does not depend on the host's byte order.
void PutUnit(std::vector<uint8_t>& out, uint32_t unit) {
    out.push_back(static_cast<uint8_t>(unit & 0xFF));
    out.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
}

} // namespace

std::vector<uint8_t> EncodeUtf16Le(std::wstring_view text, Utf16Bom bom) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 2 + 2);
    if (bom == Utf16Bom::With)
        PutUnit(out, 0xFEFF);
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<uint32_t>(text[i]);
        // Wide text may already hold surrogate pairs; they pass through unchanged, and the ++i
        // below consumes the second half.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(static_cast<uint32_t>(text[i + 1]))) {
            PutUnit(out, c);
            PutUnit(out, static_cast<uint32_t>(text[++i]));
        } else if (IsHigh(c) || IsLow(c) || c > 0x10FFFF) {
            PutUnit(out, kReplacement);
        } else if (c > 0xFFFF) {
            // For example, U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and lower ten
            // bits 0x200 give 0xDE00.
            c -= 0x10000;
            PutUnit(out, 0xD800 + (c >> 10));
            PutUnit(out, 0xDC00 + (c & 0x3FF));
        } else {
            PutUnit(out, c);
        }
    }
    return out;
}

std::wstring DecodeUtf16Le(const void* bytes, std::size_t size, Utf16OddByte odd) {
    std::wstring out;
    if (bytes == nullptr)
        return out;
    auto p = static_cast<const uint8_t*>(bytes);
    std::size_t units = size / 2;
    std::size_t i = 0;
    // Building each unit from two bytes means the input needs no alignment.
    auto unitAt = [p](std::size_t k) { return static_cast<uint32_t>(p[2 * k] | (p[2 * k + 1] << 8)); };
    if (units > 0 && unitAt(0) == 0xFEFF)
        i = 1;
    out.reserve(units - i);
    for (; i < units; ++i) {
        uint32_t c = unitAt(i);
        if (IsHigh(c) && i + 1 < units && IsLow(unitAt(i + 1))) {
            // Reverses the split above: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // stored in one wchar_t, which must therefore be wider than 16 bits.
            out.push_back(static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00)));
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            out.push_back(static_cast<wchar_t>(kReplacement));
        } else {
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    // A trailing single byte belongs to no unit, so the loop never sees it; unless the caller
    // asked for Replace, it is dropped.
    if (size % 2 != 0 && odd == Utf16OddByte::Replace)
        out.push_back(static_cast<wchar_t>(kReplacement));
    return out;
}

} // namespace qmr
