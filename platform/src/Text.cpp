// UTF-8 <-> wide conversions for host strings.
#include "qmr/text.h"
#include "Utf8Char.h"

namespace qmr {

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

size_t DecodeUtf8Char(std::string_view text, size_t at, uint32_t& c) {
    const auto b = static_cast<unsigned char>(text[at]);
    size_t extra = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    }
    if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07;
        extra = 3;
    } else {
        return 0;
    }
    if (text.size() - at <= extra)
        return 0;
    for (size_t k = 1; k <= extra; ++k) {
        const auto cb = static_cast<unsigned char>(text[at + k]);
        if ((cb & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (cb & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return extra + 1;
}

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        uint32_t c = 0;
        const size_t length = DecodeUtf8Char(text, i, c);
        if (length != 0) {
            out += static_cast<wchar_t>(c);
            i += length;
            continue;
        }
        out += L'\xFFFD';
        // A sequence cut short by the end of the text is one replacement; a bad byte elsewhere is one each.
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
        if (extra != 0 && i + extra >= text.size())
            break;
        ++i;
    }
    return out;
}

} // namespace qmr
