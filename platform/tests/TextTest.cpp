// Host strings convert between UTF-8 and wide text without losing valid text or trusting bad bytes.
#include "qmr/text.h"

#include <gtest/gtest.h>

TEST(HostText, valid_text_survives_a_round_trip) {
    std::wstring text = L"Logo \u00e9\u4e2d\U0001F600";
    EXPECT_EQ(qmr::WideFromUtf8(qmr::Utf8FromWide(text)), text);
    EXPECT_EQ(qmr::Utf8FromWide(L"\u00e9"), "\xc3\xa9");
}

TEST(HostText, malformed_utf8_becomes_replacement_characters) {
    struct Case {
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {"a\xff"
         "b",
         L"a\uFFFDb"},                           // byte that starts nothing
        {"a\xc3", L"a\uFFFD"},                   // truncated at the end
        {"\xe4\xb8", L"\uFFFD"},                 // truncated three-byte form
        {"\xc0\xaf", L"\uFFFD\uFFFD"},           // overlong form
        {"\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(qmr::WideFromUtf8(c.bytes), c.wide) << c.bytes.size();
}

TEST(HostText, characters_outside_unicode_become_replacement_characters) {
    std::wstring bad;
    bad += static_cast<wchar_t>(0xD800);
    bad += static_cast<wchar_t>(0x110000);
    EXPECT_EQ(qmr::Utf8FromWide(bad), "\xef\xbf\xbd\xef\xbf\xbd");
}
