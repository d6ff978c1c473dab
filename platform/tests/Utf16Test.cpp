// UTF-16LE file text: byte order, surrogate pairs, byte-order marks and damaged input.
#include "qmr/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qmr::DecodeUtf16Le;
using qmr::EncodeUtf16Le;

// Checks the conversion between wide text, where one wchar_t can hold a whole code point, and
// UTF-16LE bytes. Fixed examples pin the byte order, surrogate pairs, the byte-order mark and the
// replacement character U+FFFD. A loop over pseudo-random bytes then checks the general rules:
// decoded text holds no surrogates, and undamaged text encodes back to the same bytes.
TEST(Utf16, text_encodes_little_endian_with_pairs_above_the_basic_plane) {
    // U+1F600 becomes a pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give 0xD83D and
    // lower ten 0xDE00, written as 3D D8 00 DE.
    std::vector<uint8_t> expected = {'[',  0, 'S',  0,    ']',  0,    '\r', 0,
                                     '\n', 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(EncodeUtf16Le(L"[S]\r\n\u20ac\U0001F600"), expected);
    EXPECT_EQ(EncodeUtf16Le(L"A", qmr::Utf16Bom::With), (std::vector<uint8_t>{0xFF, 0xFE, 'A', 0}));
    EXPECT_TRUE(EncodeUtf16Le(L"").empty());

    // A pair already split in the wide text passes through. The lone low surrogate and the value
    // above 0x10FFFF each become U+FFFD, written as FD FF.
    const wchar_t kept[] = {0xD83D, 0xDE00, 0xDC00, 0x110000};
    EXPECT_EQ(EncodeUtf16Le(std::wstring_view(kept, 4)),
              (std::vector<uint8_t>{0x3D, 0xD8, 0x00, 0xDE, 0xFD, 0xFF, 0xFD, 0xFF}));
}

TEST(Utf16, decoding_round_trips_and_skips_a_byte_order_mark) {
    std::wstring text = L"KEY=Wert \u00e4\u4e2d\U0001F600\r\n";
    auto bytes = EncodeUtf16Le(text);
    EXPECT_EQ(DecodeUtf16Le(bytes.data(), bytes.size()), text);
    auto marked = EncodeUtf16Le(text, qmr::Utf16Bom::With);
    EXPECT_EQ(DecodeUtf16Le(marked.data(), marked.size()), text);
    EXPECT_EQ(DecodeUtf16Le(nullptr, 0), L"");
}

TEST(Utf16, damaged_input_becomes_replacement_characters) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::wstring want;
    } cases[] = {
        {"odd trailing byte", {'a', 0, 'b'}, L"a\uFFFD"},
        {"lone high surrogate at the end", {'a', 0, 0x3D, 0xD8}, L"a\uFFFD"},
        {"high surrogate before a plain unit", {0x3D, 0xD8, 'b', 0}, L"\uFFFDb"},
        {"lone low surrogate", {0x00, 0xDE, 'c', 0}, L"\uFFFDc"},
        {"embedded zero is kept", {'a', 0, 0, 0, 'b', 0}, std::wstring(L"a\0b", 3)},
        {"single byte", {0x41}, L"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeUtf16Le(c.bytes.data(), c.bytes.size()), c.want);
    }
    // Same bytes as the first case, but Drop discards the half unit without a replacement
    // character.
    const uint8_t odd[] = {'a', 0, 'b'};
    EXPECT_EQ(DecodeUtf16Le(odd, 3, qmr::Utf16OddByte::Drop), L"a");
}

TEST(Utf16, any_byte_sequence_decodes_to_valid_characters_and_valid_text_round_trips) {
    // The fixed seed gives the same byte sequences on each run, so a failing round can be
    // repeated.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int pairsSeen = 0;
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(next() % 24);
        for (auto& b : bytes) // bias towards surrogate high bytes to hit pairing
            b = static_cast<uint8_t>((next() >> 8) % 4 == 0 ? 0xD8 + (next() >> 16) % 8 : (next() >> 16));
        std::wstring text = DecodeUtf16Le(bytes.data(), bytes.size());
        for (wchar_t c : text) {
            auto u = static_cast<uint32_t>(c);
            pairsSeen += u > 0xFFFF;
            ASSERT_FALSE(u >= 0xD800 && u <= 0xDFFF) << "round " << round;
            ASSERT_LE(u, 0x10FFFFu);
        }
        // Text from decoding re-encodes to the same bytes when nothing was replaced.
        if (text.find(L'\uFFFD') == std::wstring::npos &&
            (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)) {
            // A leading FF FE is excluded because decoding skips it and plain encoding does not
            // write it back.
            ASSERT_EQ(EncodeUtf16Le(text), bytes) << "round " << round;
        }
    }
    EXPECT_GT(pairsSeen, 0); // some rounds held valid surrogate pairs
}
