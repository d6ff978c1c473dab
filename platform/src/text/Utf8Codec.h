// Step-by-step UTF-8 decoding and encoding shared by the formatter and the code-page conversions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qmr::text {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t value;    // the character, or U+FFFD for an invalid sequence
    std::size_t bytes; // how many input bytes it used (at least 1)
    bool valid;
};

// Decodes one character from at most `available` bytes (pass SIZE_MAX for zero-terminated text: a zero
// byte is never a continuation byte, so the read stops there). Overlong forms, surrogates and values past
// U+10FFFF are invalid; an invalid sequence uses only its lead byte, or the valid prefix of a truncated one.
inline Decoded DecodeUtf8(const unsigned char* p, std::size_t available) {
    unsigned b = p[0];
    if (b < 0x80)
        return {b, 1, true};
    std::size_t extra;
    char32_t c;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        return {kReplacement, 1, false};
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        if (i >= available || (p[i] & 0xC0) != 0x80)
            return {kReplacement, i, false};
        c = (c << 6) | (p[i] & 0x3F);
        // Reject overlong and out-of-range forms as soon as the second byte shows them.
        if (i == 1) {
            if ((b == 0xE0 && p[1] < 0xA0) || (b == 0xF0 && p[1] < 0x90) || (b == 0xF4 && p[1] > 0x8F) ||
                (b == 0xED && p[1] > 0x9F))
                return {kReplacement, 1, false};
        }
    }
    if (c < min)
        return {kReplacement, 1, false};
    return {c, extra + 1, true};
}

// A character that UTF-8 can carry; others are written as U+FFFD.
inline char32_t Encodable(char32_t c) {
    return (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) ? kReplacement : c;
}

inline std::size_t Utf8Length(char32_t c) {
    c = Encodable(c);
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the character's bytes (Utf8Length of them) to out.
inline std::size_t EncodeUtf8(char32_t c, unsigned char* out) {
    c = Encodable(c);
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

} // namespace qmr::text
